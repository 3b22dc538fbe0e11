#include "client/dialogs/maps/UIQuestion.h"

#include <cstdlib>

#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/net/CKelGameClient.h"
#include "ui/core/wsWndMgr.h"

UIQuestion::UIQuestion() = default;

UIQuestion::~UIQuestion() = default;

int UIQuestion::Init(CKelGameClient* client) {
    m_Calls.StandIn("Init");
    m_Client = ekRef<CKelGameClient>::Share(client);
    return 1;
}

void UIQuestion::OnQuestion(const uint8_t*, size_t length) {
    m_Calls.StandIn("OnQuestion", {static_cast<long long>(length)});
}

void UIQuestion::Reset() { m_Calls.StandIn("Reset"); }

void UIQuestion::RandomPlace(uint32_t r, int width, int height, int* x, int* y) {
    // A desktop too small for the range would divide by zero or less.
    const int64_t xRange = int64_t(width) - 375, yRange = int64_t(height) - 299;
    *x = 50 + (xRange > 0 ? int(r % uint64_t(xRange)) : 0);
    *y = 61 + (yRange > 0 ? int(r % uint64_t(yRange)) : 0);
}

void UIQuestion::Show(UIQuestion* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    if (show && dialog->m_pManager) {
        const ekRect& desk = dialog->m_pManager->GetDesktopRect();
        int x = 0, y = 0;
        RandomPlace(uint32_t(std::rand()), desk.right - desk.left, desk.bottom - desk.top, &x, &y);
        dialog->m_pManager->MoveWindow(dialog, x, y, kWidth, kHeight, -1);
    }
    ShowDialogWindow(dialog, show);
}

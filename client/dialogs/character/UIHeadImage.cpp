#include "client/dialogs/character/UIHeadImage.h"

#include "ui/controls/wsAlertButton.h"

UIHeadImage::~UIHeadImage() { ResetControls(); }

int UIHeadImage::Create(int screenWidth, int screenHeight) {
    m_nScreenWidth = screenWidth;
    m_nScreenHeight = screenHeight;
    m_Calls.StandIn("Create", {screenWidth, screenHeight});
    return 1;
}

void UIHeadImage::Refresh() { m_Calls.StandIn("Refresh"); }
void UIHeadImage::RefreshPKState() { m_Calls.StandIn("RefreshPKState"); }
void UIHeadImage::RefreshRobDartMode() { m_Calls.StandIn("RefreshRobDartMode"); }
void UIHeadImage::ResetControls() {
    m_Calls.StandIn("ResetControls");
    m_pPortrait = nullptr;
    m_pMessageButton = nullptr;
}

int UIHeadImage::SetPortraitTip(const char* text) {
    if (!m_pPortrait)
        return 0;
    m_pPortrait->SetTipText(text);
    return 1;
}

void UIHeadImage::SetMessageAlert(int on) {
    m_Calls.StandIn("SetMessageAlert", {on});
    if (m_pMessageButton)
        m_pMessageButton->SetAlert(on);
}

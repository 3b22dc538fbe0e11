// The anti-bot question "Question": the server's question with three to
// five picture answers, shown at a random place so that a script cannot
// click where it expects. The operations other than showing note their
// calls and succeed until the dialog's own work comes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;

class UIQuestion : public wsDialogBase {
public:
    enum { kWidth = 315, kHeight = 218 };

    UIQuestion();
    ~UIQuestion() override;

    // Keeps a reference on the client.
    int Init(CKelGameClient* client);
    void OnQuestion(const uint8_t* record, size_t length);
    void Reset();
    using wsDialogBase::Show;
    // Showing moves it to a random place inside the desktop first; null
    // dialog: nothing.
    static void Show(UIQuestion* dialog, int show);
    // The place for a random number r on a desktop of width x height: x =
    // 50 + r % (width - 375), y = 61 + r % (height - 299), with a range of
    // 0 or less giving 50 and 61.
    static void RandomPlace(uint32_t r, int width, int height, int* x, int* y);

    CKelGameClient* GetClient() const { return m_Client.get(); }

    DialogCalls m_Calls{"UIQuestion"};

private:
    ekRef<CKelGameClient> m_Client;
};

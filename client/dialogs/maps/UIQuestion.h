// The anti-bot question "Question": the server's question with three to
// five picture answers, shown at a random place so that a script cannot
// click where it expects. The player picks a picture (mouse, Left, Right)
// and confirms with Ok or Enter; the picture's index goes back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ekRef.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class FramedCellList;
class wsButton;

// The question's text: it only shows, so no selection, links or wheel.
class QuestionTipOutput : public wsChatOutput {
public:
    int OnEvent(uint32_t, uint32_t, uint32_t) override { return 0; }
};

class UIQuestion : public wsDialogBase {
public:
    enum { kWidth = 315, kHeight = 218, kOkId = 1770, kAnswersId = 1771, kMinAnswers = 3, kMaxAnswers = 5 };

    UIQuestion();
    ~UIQuestion() override;

    // Keeps a reference on the client.
    int Init(CKelGameClient* client);
    int OnCreate() override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    int OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    // A new question replaces an unanswered one; one with fewer than three
    // or more than five answers, or cut short, is dropped.
    void OnQuestion(const uint8_t* record, size_t length);
    void Reset();
    // Sends the chosen index; without a client the question stays pending.
    void SendAnswer();
    using wsDialogBase::Show;
    // Hiding keeps a question pending. Showing does nothing without one,
    // else moves the window to a random place inside the desktop first;
    // null dialog: nothing.
    static void Show(UIQuestion* dialog, int show);
    // The place for a random number r on a desktop of width x height: x =
    // 50 + r % (width - 375), y = 61 + r % (height - 299), with a range of
    // 0 or less giving 50 and 61.
    static void RandomPlace(uint32_t r, int width, int height, int* x, int* y);
    // The picture of an answer; empty for a category without a folder.
    static std::string AnswerImagePath(int category, int picture);

    CKelGameClient* GetClient() const { return m_Client.get(); }
    int GetAnswerCount() const { return m_nAnswerCount; }
    int GetChosen() const { return m_nChosen; }
    int IsPending() const { return m_bPending; }
    FramedCellList* GetAnswers() const { return m_pAnswers; }

private:
    void Choose(int index);
    void Confirm();

    ekRef<CKelGameClient> m_Client;
    wsButton* m_pOk = nullptr;
    QuestionTipOutput* m_pTip = nullptr;
    FramedCellList* m_pAnswers = nullptr;
    int m_nAnswerCount = 0;
    int m_nChosen = -1;
    int m_bPending = 0;
};

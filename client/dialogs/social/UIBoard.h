// The notice board "Board" (the text of "Message.txt", whose web links
// open in the browser) and the letter window "Letter" (a text the server
// sends: a title line and a scrolling body).
#pragma once
#include <string>

#include "ui/core/wsDialogBase.h"

class wsButton;
class wsChatOutput;
class wsLabel;
class wsScrollBar;

namespace platform {
class Launcher;
}

class UIBoard : public wsDialogBase {
public:
    void AddPictureKey(ekPictureKey& key) override { AddDialogKeyAs(this, key); }
    enum { kCloseId = 1601, kTextId = 1602, kLinkClicked = 1 };

    // Build, then the text loaded; 0 when Build fails.
    int Init();
    // The background and the three controls; 0 (with two log lines) when
    // one is missing.
    int Build();
    // Reads "Message.txt" into the text; loaded stays 0 when it is missing,
    // empty or unreadable.
    void LoadText();
    int IsLoaded() const { return m_bLoaded; }
    // Where clicked links go (the system's launcher unless set).
    void SetLauncher(platform::Launcher* launcher) { m_pLauncher = launcher; }
    using wsDialogBase::Show;
    // The text scrolled to the top, then shown or hidden; null dialog:
    // nothing.
    static void Show(UIBoard* dialog, int show);
    // The close-window key hides it.
    int CloseByKey() override;
    void Update(unsigned ms) override { wsDialogBase::Update(ms); }
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    wsButton* m_pClose = nullptr;
    wsChatOutput* m_pText = nullptr;
    wsScrollBar* m_pScroll = nullptr;

private:
    void OpenLink();

    platform::Launcher* m_pLauncher = nullptr;
    int m_bLoaded = 0;
};

// A letter's title and body.
struct LetterText {
    std::string title;
    std::string body;
};

// The text before its first "$" is the title, the rest the body; without
// one, all of it is the title.
LetterText SplitLetter(const char* text, size_t length);

class UILetter : public wsDialogBase {
public:
    enum { kCloseId = 1950 };

    int OnCreate() override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // The text of that length (it need not end in a zero byte).
    void SetContent(const char* text, size_t length);

    wsLabel* m_pTitle = nullptr;
    wsChatOutput* m_pContent = nullptr;
};

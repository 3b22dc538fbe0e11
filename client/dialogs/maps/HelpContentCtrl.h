// The help browser's text view: a rich-text view that draws whole lines
// only, so the last line the bottom would cut waits until the view
// scrolls. The browser and the newbie help's pages fill their views and
// move them with a slider the same way: the helpers below.
#pragma once
#include <string>

#include "ui/controls/wsRtfWnd.h"

class wsSlider;

class HelpContentCtrl : public wsRtfWnd {
public:
    void RenderBuffer() override { RenderRows(true); }
};

// The help text's runs into row 0 of the view: its colours and sizes, and
// its pictures from the folder.
void RenderHelpContent(wsRtfWnd* view, const std::string& content, const char* pictureFolder);

// A help text view with its slider beside it; either may be missing, and
// then nothing scrolls.
class HelpContentScroll {
public:
    HelpContentScroll(wsRtfWnd* view, wsSlider* slider) : m_pView(view), m_pSlider(slider) {}

    // The slider's parts for a slider of that height, and its pictures.
    static void SetupSlider(wsSlider* slider, int height);
    // After a fill: the first line shown, the range over the lines (none
    // for an empty text).
    void Restart(bool hasText);
    // The view's wheel (codes 7 up, 8 down) and the slider's reports; the
    // view's top line and the slider's position move together.
    void OnView(int code);
    void OnSlider(int code);
    void To(int line);
    int LastLine() const;

private:
    wsRtfWnd* m_pView;
    wsSlider* m_pSlider;
};

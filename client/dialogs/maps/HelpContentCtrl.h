// The help browser's text view: a rich-text view that draws whole lines
// only, so the last line the bottom would cut waits until the view
// scrolls.
#pragma once
#include "ui/controls/wsRtfWnd.h"

class HelpContentCtrl : public wsRtfWnd {
public:
    void RenderBuffer() override { RenderRows(true); }
};

/*
 * Fills a rich-text view with parsed help text and keeps the view and its slider on the same line.
 * Call Restart after a fill, since it takes the slider's range from the view's line count. Wheel
 * and slider reports then both end in To, which limits the line and moves the two together.
 */
#include "client/dialogs/maps/HelpContentCtrl.h"

#include <algorithm>

#include "ui/controls/wsSlider.h"
#include "ui/text/wsColorText.h"

void RenderHelpContent(wsRtfWnd* view, const std::string& content, const char* pictureFolder) {
    if (!view)
        return;
    wsColorText runs;
    runs.Parse(content);
    for (const SColorTextRun& run : runs.runs()) {
        // Runs are half-open offsets into content: in a text of 10 characters, 4 to 10 yields six,
        // while 4 to 11 is skipped.
        if (run.start < 0 || run.end < run.start || size_t(run.end) > content.size())
            continue;
        const std::string text = content.substr(size_t(run.start), size_t(run.end - run.start));
        if (run.picture) {
            SRtfCellData* none = nullptr;
            // A picture run's text is the file name, joined to the folder without a separator.
            view->InsertImage(0, (pictureFolder + text).c_str(), 0, &none, 0);
        } else if (run.plain) {
            view->InsertText(0, text.c_str(), int(text.size()), 0, run.color, run.size);
        } else {
            view->AppendText(0, text.c_str(), int(text.size()), 0, run.color, run.size);
        }
    }
}

void HelpContentScroll::SetupSlider(wsSlider* slider, int height) {
    if (!slider)
        return;
    // For a height of 200 the track spans 15 to 185, between two arrows of 15 pixels each.
    const ekRect up{0, 0, 15, 15}, down{0, height - 15, 15, height}, thumb{0, 15, 15, 36},
        track{0, 15, 15, height - 15};
    slider->SetPartRects(&up, &down, &thumb, &track);
    const char* bar = "UIGame\\UITask\\scrollbar.mgff";
    slider->SetThumbImages(bar, bar, bar, bar);
    const char* const arrows[8] = {"UIGame\\UITask\\scrollbarupbt.mgff",       "UIGame\\UITask\\scrollbarupbt.mgff",
                                   "UIGame\\UITask\\scrollbarupbtdown.mgff",   "UIGame\\UITask\\scrollbarupbt.mgff",
                                   "UIGame\\UITask\\scrollbardownbt.mgff",     "UIGame\\UITask\\scrollbardownbt.mgff",
                                   "UIGame\\UITask\\scrollbardownbtdown.mgff", "UIGame\\UITask\\scrollbardownbt.mgff"};
    slider->SetArrowImages(arrows);
}

// Never negative, even without a view or lines, so the limits To passes to std::clamp stay in
// order.
int HelpContentScroll::LastLine() const {
    const int lines = m_pView ? m_pView->GetLineCount() : 0;
    return lines > 0 ? lines - 1 : 0;
}

void HelpContentScroll::Restart(bool hasText) {
    if (m_pSlider) {
        m_pSlider->SetRange(0, hasText ? LastLine() : 0);
        m_pSlider->SetPos(0);
    }
    if (m_pView)
        m_pView->SetTopLine(0);
}

void HelpContentScroll::To(int line) {
    if (!m_pView || !m_pSlider)
        return;
    line = std::clamp(line, 0, LastLine());
    m_pView->SetTopLine(line);
    m_pSlider->SetPos(line);
}

void HelpContentScroll::OnView(int code) {
    if (!m_pView || !m_pSlider)
        return;
    if (code == 7)
        To(m_pView->GetTopLine() - 1);
    else if (code == 8)
        To(m_pView->GetTopLine() + 1);
}

void HelpContentScroll::OnSlider(int code) {
    if (!m_pView || !m_pSlider)
        return;
    const int line = m_pSlider->LineAfter(code, m_pView->GetTopLine(), LastLine());
    // A negative line means that the report moves nothing.
    if (line >= 0)
        To(line);
}

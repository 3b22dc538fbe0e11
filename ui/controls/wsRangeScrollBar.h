// A simple vertical image scroll bar: up arrow, track, thumb and down arrow
// with four state images each. It tells its dialog which step was asked
// for (the kNotify codes); the dialog moves its list and sets the position
// back with SetPos.
#pragma once
#include "ui/core/wsControl.h"

class wsRangeScrollBar : public wsControl {
public:
    enum {
        kNotifyTop = 1,
        kNotifyLineUp = 2,
        kNotifyLineDown = 3,
        kNotifyPageUp = 4,
        kNotifyPageDown = 5,
        kNotifyDragUp = 6,
        kNotifyDragDown = 7,
        kNotifyBottom = 8,
    };
    // Parts, each with its images in the order normal, hover, pressed,
    // disabled; part states use the same numbers.
    enum { kUpArrow, kThumb, kTrack, kDownArrow, kPartCount };
    enum { kStateNormal, kStateHover, kStatePressed, kStateDisabled, kStateCount };

    ~wsRangeScrollBar() override;

    int CanFocus() override { return 1; }
    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // Rectangles relative to the control. A page below 1 or no rectangle
    // at all frees the images and fails; otherwise all four are needed.
    int SetPartRects(int page, const ekRect* up, const ekRect* track, const ekRect* thumb, const ekRect* down);
    // Up arrow, track, thumb, down arrow, four states each; null paths
    // leave a state without an image.
    void SetImages(const char* const paths[16]);
    void FreeImages();
    void SetRange(int a, int b);
    // Ignored outside the range.
    void SetPos(int pos);
    // The position the thumb was dragged to.
    int GetPos() const { return m_nDragPos; }
    // Where the thumb stands for a position.
    ekRect ThumbRect(int pos) const;

    int m_nPage = 0;
    int m_nTrackLength = 0;
    int m_nImages[kPartCount][kStateCount] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}};
    int m_nStates[kPartCount] = {0, 0, 0, 0};
    ekRect m_tUp{0, 0, 0, 0};
    ekRect m_tTrack{0, 0, 0, 0};
    ekRect m_tThumbStart{0, 0, 0, 0};
    ekRect m_tDown{0, 0, 0, 0};
    ekRect m_tThumb{0, 0, 0, 0};
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nPos = 0;
    int m_nDragPos = 0;
    int m_bShowThumb = 0;  // set by the owner when the content exceeds a page
    int m_nMouseX = 0;
    int m_nMouseY = 0;
    int m_nGrabX = 0;
    int m_nGrabY = 0;
    int m_bDragging = 0;

private:
    // The part under a point relative to the control, or -1.
    int PartAt(int x, int y) const;
    void Drag(int y);
};

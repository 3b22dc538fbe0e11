// The image scroll bar placed beside lists and texts: two arrows and a
// thumb on a track, each with state images. It scrolls nothing itself: it
// reports scroll commands (the codes of Scroll) to its dialog, which applies
// them with Scroll and moves its content.
#pragma once
#include "ui/core/wsControl.h"

struct wsSliderInfo {
    int min = 0;
    int max = 0;
    int page = 1;
    int pos = 0;
    int trackPos = 0;
};

class wsSlider : public wsControl {
public:
    // Scroll commands, also the codes the slider reports.
    enum {
        kLineUp = 0,
        kLineDown = 1,
        kPageUp = 2,
        kPageDown = 3,
        kThumbTrack = 5,
        kTop = 6,
        kBottom = 7,
        kLineUpAlt = 4224,
        kLineDownAlt = 4225,
    };
    enum { kVertical = 2, kHorizontal = 1 };
    enum { kRepeatMs = 400 };
    // Image slots: the background, then track, thumb, up and down arrow,
    // each as normal, hover, pressed, disabled.
    enum { kImageNormal, kImageHover, kImagePressed, kImageDisabled };
    enum { kBackground = 0, kTrack = 1, kThumb = 5, kUpArrow = 9, kDownArrow = 13, kImageCount = 17 };
    // Part states.
    enum { kStateNormal, kStateHover, kStatePressed };

    ~wsSlider() override;

    int CanFocus() override { return 1; }
    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    // Repeats a held arrow or track press every kRepeatMs.
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // Rectangles relative to the control's top-left; all four are needed.
    // Resets the range, position and track position to 0 and the page to 1.
    int SetPartRects(const ekRect* up, const ekRect* down, const ekRect* thumb, const ekRect* track);
    void SetThumbImages(const char* normal, const char* hover, const char* pressed, const char* disabled);
    // Up normal, hover, pressed, disabled, then the same for down.
    void SetArrowImages(const char* const paths[8]);
    // The ends in either order; the positions are pulled into the range.
    void SetRange(int a, int b);
    void SetPos(int pos);
    int GetPos() const { return m_tInfo.pos; }
    int GetScrollInfo(wsSliderInfo* out) const;
    // Applies a scroll command; answers the new position.
    int Scroll(int command);
    // The first line a list shows after the command, from its current one:
    // one up or down, the thumb's track position, 0 or the last; pulled
    // into 0..last. -1 for a code that is no scroll command; the Alt line
    // codes count only where the list takes them.
    int LineAfter(int command, int current, int last, bool altLines = false) const;
    void SetOrientation(int value) { m_nOrientation = value; }

    // The background and the track images have no setter: owners that
    // want them set these slots.
    int m_nImages[kImageCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int m_nTrackState = 0;
    int m_nUpState = 0;
    int m_nDownState = 0;
    int m_nThumbState = 0;
    wsSliderInfo m_tInfo;
    int m_bMousePressed = 0;
    int m_nMouseX = 0;  // relative to the control
    int m_nMouseY = 0;
    int m_bDragging = 0;
    int m_nOrientation = kVertical;
    ekRect m_tTrack{0, 0, 0, 0};
    ekRect m_tThumb{0, 0, 0, 0};
    ekRect m_tUp{0, 0, 0, 0};
    ekRect m_tDown{0, 0, 0, 0};
    int m_nGrabX = 0;
    int m_nGrabY = 0;
    unsigned m_dwRepeatMs = kRepeatMs;
    unsigned m_dwRepeatTimer = 0;

private:
    bool Vertical() const { return m_nOrientation != kHorizontal; }
    void PlaceThumb();
    // 1 above (3 left of) the thumb, 2 below (4 right of) it, else 0.
    int TrackHit(int x, int y) const;
    void DrawPart(int image, int state, const ekRect& at, ekPixelBuffer* surface);
    int LineUpCode() const { return m_tInfo.pos > m_tInfo.min ? kLineUp : kTop; }
};

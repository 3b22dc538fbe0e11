// What a scroll bar drives: a control with a scroll position from 0 to a
// maximum, a page step, and the control itself (where the wheel scrolls it).
#pragma once

class wsControl;

class IScrollTarget {
public:
    // 0 or less: nothing to scroll.
    virtual int GetMaxScrollPos() = 0;
    // The step of a click on the track.
    virtual int GetPageLines() = 0;
    virtual void SetScrollPos(int pos) = 0;
    virtual int GetScrollPos() = 0;
    virtual wsControl* GetOwnerControl() = 0;

protected:
    ~IScrollTarget() = default;
};

// A two-part stepper: a previous part and a next part, each with its own
// rectangle and four state images, stepping a value inside 0 .. maximum.
// Mode 1 wraps around at both ends, mode 2 stops there, any other mode
// leaves the value unbounded. It reports 1 after every step.
#pragma once
#include "ui/core/wsControl.h"

class wsTwinButton : public wsControl {
public:
    enum { kNotifyStep = 1 };
    enum { kModeWrap = 1, kModeClamp = 2 };
    enum { kStateNormal, kStateHover, kStatePressed, kStateDisabled };

    struct Part {
        int state = kStateNormal;
        ekRect rect{0, 0, 0, 0};  // relative to the control's top-left
        int images[4] = {-1, -1, -1, -1};  // normal, hover, pressed, disabled
    };

    ~wsTwinButton() override;

    // Both parts normal when enabled, disabled otherwise.
    int Enable(int flag) override;
    int CanFocus() override { return 1; }
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // A maximum below 1 frees the images instead and keeps the range.
    virtual int SetRange(int max, int mode);
    virtual void FreeImages();

    // part 1 (previous) or 2 (next); other numbers are ignored.
    void SetPartRect(int part, const ekRect& rect);
    void SetPartImages(int part, const char* normal, const char* hover, const char* pressed, const char* disabled);
    int GetValue() const { return m_nValue; }
    // Null for a part number other than 1 and 2.
    const Part* GetPart(int part) const { return part == 1 || part == 2 ? &m_parts[part - 1] : nullptr; }

    int m_nMax = 0;
    int m_nValue = 0;  // owners and subclasses assign it
    int m_nMode = 0;

protected:
    // What wsTwinButton::Draw reads.
    void AddTwinKey(ekPictureKey& key);

private:
    bool InPart(int index, int x, int y) const;
    // The first part under the point: 0 or 1, or -1.
    int PartAt(int x, int y) const;

    Part m_parts[2];
};

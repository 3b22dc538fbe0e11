// A button with five state images whose fifth, the alert, animates until
// the button is clicked (waiting messenger messages), with a caption
// centred for 12 characters. It reports 1 when clicked.
#pragma once
#include <string>

#include "ui/core/wsControl.h"

class wsAlertButton : public wsControl {
public:
    enum { kNotifyClick = 1 };
    enum { kStateNormal = 1, kStateHover, kStatePressed, kStateDisabled, kStateAlert, kStateCount = 5 };

    ~wsAlertButton() override;

    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    // Plays the alert image, one frame per 100 ms, while alerting.
    void Update(unsigned ms) override;
    // A press shows the pressed image; the release inside ends an alert and
    // reports the click. Moves change the look only while not alerting.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // Called by the owner right after creation; returns 1.
    int Init();
    // Null paths leave a state without an image.
    void SetImages(const char* normal, const char* hover, const char* pressed, const char* disabled,
                   const char* alert);
    void SetAlert(int flag);
    void SetCaption(const char* text);
    void FreeImages();

    int GetState() const { return m_nState; }
    int GetCaptionOffset() const { return m_nCaptionX; }

    int m_nState = kStateNormal;
    int m_nAlertFrames = 0;
    int m_nAlertFrame = 0;
    unsigned m_dwFrameTimer = 0;
    int m_nImages[kStateCount] = {-1, -1, -1, -1, -1};
    std::string m_strCaption;
    int m_nCaptionX = 0;
};

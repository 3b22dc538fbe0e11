// A text on a plate that stretches with it: a left cap, a middle part
// repeated as often as the text needs, and a right cap (name plates). It
// handles no input.
#pragma once
#include "ui/core/wsControl.h"

class wsNameTag : public wsControl {
public:
    enum { kTextSize = 256 };

    ~wsNameTag() override;

    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned) override {}

    // Drops the font it holds and queries "IWinFont" again; true when found.
    bool AttachFont();
    // All three are needed; the old images are released first.
    void SetImages(const char* leftCap, const char* middle, const char* rightCap);
    // Texts of 127 bytes or less; a longer one leaves text and length as
    // they were.
    void SetText(const char* text);
    void SetTextOffset(int x, int y);
    void FreeImages();

    const char* GetText() const { return m_szText; }
    int GetTextLength() const { return m_nTextLength; }
    // How many middle parts the current text takes; 0 without a middle part.
    int MiddleTiles() const;

    char m_szText[kTextSize] = {};
    int m_nTextLength = 0;
    int m_nLeftImage = -1;
    int m_nRightImage = -1;
    int m_nMiddleImage = -1;
    int m_nTextX = 0;
    int m_nTextY = 0;
};

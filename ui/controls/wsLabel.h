// Static multi-line text: lines drawn through "IWinFont" in the window's
// text mode, size and colour, aligned in the rectangle. The name given at
// creation is the first line. Each byte is measured as half the font size.
#pragma once
#include <string>
#include <vector>

#include "ui/core/wsControl.h"

class wsLabel : public wsControl {
public:
    // Alignment flags: both vertical bits centre the block, kAlignBottom
    // alone puts it at the bottom; both horizontal bits centre each line,
    // kAlignRight alone aligns it right.
    enum {
        kAlignVCentre = 1,
        kAlignHCentre = 2,
        kAlignRight = 4,
        kAlignBottom = 8,
    };

    wsLabel();
    ~wsLabel() override;

    // The whole text becomes this one line.
    void SetName(const char* text) override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    // Recomputes the rows and columns that fit while the layout flag is set.
    void Update(unsigned ms) override;
    virtual void GetTextOffset(int* vertical, int* horizontal);
    virtual void SetTextOffset(int vertical, int horizontal);
    virtual void AddLine(const char* text);
    // Also resets both offsets.
    virtual void Clear();
    virtual void SetAlign(int flags) { m_nAlign = flags; }

    // What wsLabel::Draw reads.
    void AddLabelKey(ekPictureKey& key) const;

    std::vector<std::string> m_vecLines;
    int m_nTextOffsetV = 0;
    int m_nTextOffsetH = 0;
    int m_bLayout = 1;
    int m_nLongest = 0;
    int m_nLineCount = 0;
    int m_nRows = 0;
    int m_nCols = 0;
    int m_nAlign = 0;
};

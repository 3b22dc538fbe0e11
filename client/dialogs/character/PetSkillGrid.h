// The skill tree of a pet detail window: one cell per skill the branch
// offers, each at its own place in the control (not on a matrix), keyed
// by skill id. Hover, press and selection values are skill ids; the
// mouse rules, reports and tips are those of the item grids (129 hover
// changed, 2048 left click released, 2049 right click released, 2050
// mouse left). A cell shows the skill's picture and its learned level in
// digit images; a skill whose requirements are not met is covered by the
// disabled frame.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "ui/controls/CellGrid.h"
#include "ui/controls/wsCellItem.h"

class PetSkillCell : public wsCellItem {
public:
    PetSkillCell();

    void SetText(const char* text) override { m_strText = text ? text : ""; }
    const char* GetText() override { return m_strText.c_str(); }
    // Not held: the window's image cache owns it.
    void SetImageId(int id) override { m_nImage = id; }
    int GetImage() override { return m_nImage; }
    void SetFont(int size, uint16_t colour) override;
    void GetFont(int* size, uint16_t* colour) override;
    // digits: the ten image ids of "0".."9" (not held; null: no text).
    void SetDigits(const int32_t* digits) { m_pDigits = digits; }
    void Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont* font, wsImageSource* source) override;

    int32_t m_bMeetsRequirements = 1;

private:
    int32_t m_nImage = -1;
    std::string m_strText;
    int m_nFontSize;
    uint16_t m_wColour = 0xFFFF;
    const int32_t* m_pDigits = nullptr;
};

class PetSkillGridBase : public CellGrid {
public:
    struct Entry {
        int32_t skillId = 0;
        int32_t x = 0, y = 0;  // relative to the control
        PetSkillCell cell;
    };

    int CanFocus() override { return 1; }
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    virtual void DrawOverlay(ekPixelBuffer*) {}
    // Draws image at the cell's rectangle moved by inset; nothing for an
    // id without a cell.
    void DrawCellImage(int image, int skillId, int inset, ekPixelBuffer* surface);

    // The cell of the skill (made when missing) moved to (x, y).
    PetSkillCell* AddCell(int skillId, int x, int y);
    void RemoveAllCells();
    PetSkillCell* GetCell(int skillId);
    void SetCellSize(int width, int height);
    // The skill id of the first cell in id order holding the point
    // relative to the control; -1 when none.
    int HitTest(int x, int y) const;
    bool IsValid(int skillId) const { return m_cells.count(skillId) != 0; }
    // The cell's rectangle on the surface; false without the cell.
    bool GetCellRect(int skillId, ekRect* out) const;

    std::map<int32_t, Entry> m_cells;
    int32_t m_nCellWidth = 40;
    int32_t m_nCellHeight = 40;
    int32_t m_nScrollX = 0;
    int32_t m_nScrollY = 0;

private:
    bool UpdateHover(int x, int y);
    int Release(int* selection, int* pressing, int code);
};

class PetSkillGridCtrl : public PetSkillGridBase {
public:
    enum { kFrameInset = 3, kTipInset = 8 };
    enum Frame { kHoverFrame, kPressedFrame, kSelectedFrame, kRightFrame, kDisabledFrame, kFrames };

    ~PetSkillGridCtrl() override;

    // Releases the frames it replaces; a null path leaves that frame out.
    void SetFrameImages(const char* hover, const char* pressed, const char* selected, const char* rightSelected);
    // Drawn over every cell whose requirements are not met.
    void SetDisabledFrame(const char* path);

    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void DrawOverlay(ekPixelBuffer* surface) override;
    void GetTipAnchor(int* x, int* y) override;

    int m_nFrames[kFrames] = {-1, -1, -1, -1, -1};
    void* m_pOwnerTag = nullptr;  // the dialog's own; never read here
};

// The font object behind "IWinFont": GBK text drawn from per-size caches
// of packed 1-bit glyphs. No lock: the client's main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "base/ekObjectImpl.h"
#include "include/IWinFont.h"
#include "plugins/glyphora/GlyphSource.h"
#include "plugins/glyphora/LinePictures.h"
#include "plugins/glyphora/ekFontCell.h"

// Holds the drawing state, which takes effect at the next DrawText; the setters paint nothing. The
// font owns its cells but borrows the target and the factory.
class ekFont final : public ekObjectImpl<ekFont, IWinFont> {
public:
    static constexpr const char* kInterfaceName = "IWinFont";
    static constexpr int kVersion = 2;
    enum { kFaceNameSize = 260 };

    // The factory makes every cell; it must outlive the font.
    explicit ekFont(GlyphSourceFactory& factory = ekDefaultGlyphSourceFactory());
    ~ekFont();

    int CreateFont(int charset, int weight, const char* face) override;
    // The surface is not owned: it must stay alive until ReleaseTarget or another SetTarget.
    void SetTarget(ekPixelBuffer* target) override { m_target = target; }
    void ReleaseTarget() override { m_target = nullptr; }
    // Stored as 0 or 1, so that equal settings give equal line keys whatever nonzero value was
    // passed.
    int SetTransparent(int transparent) override { return m_transparent = transparent != 0; }
    int IsTransparent() override { return m_transparent; }
    void SetTextColor(int color) override { m_textColor = color; }
    int GetTextColor() override { return m_textColor; }
    void SetBkColor(int color) override { m_bkColor = color; }
    int GetBkColor() override { return m_bkColor; }
    int SetFontSize(int size) override;
    void DrawText(int x, int y, const char* text, int codePage) override;
    // The full glyph box; single-byte characters advance by half the size, rounded down.
    int GetCharWidth() override { return m_fontSize; }
    int GetCharHeight() override { return m_fontSize; }
    int GetCharset() override { return m_charset; }
    int GetCodePage() override { return m_codePage; }
    void SetCodePage(int codePage) override { m_codePage = codePage; }
    void AddStyle(int bits) override { m_style |= bits; }
    void RemoveStyle(int bits) override { m_style &= ~bits; }
    void SetStyleParam(int kind, int a, int b) override;
    void SetOption(int kind, int value) override;

    // For tests: the cells in list order and the current one.
    const std::vector<std::unique_ptr<ekFontCell>>& cells() const { return m_cells; }
    const ekFontCell* currentCell() const { return m_current; }
    const char* faceName() const { return m_faceName; }
    const LinePictures& linePictures() const { return m_lines; }

private:
    int CreateFontCell(int charset, int size, int weight, const char* face);
    void PaintLine(const ekPixelBuffer& target, int x, int y, const char* text, int codePage, uint32_t now);
    ekFontCell* FindCell(int size) const;

    GlyphSourceFactory& m_factory;
    // Always terminated; an empty name is passed to the factory as null.
    char m_faceName[kFaceNameSize] = {};
    // Only the low 16 bits are drawn, so -1 gives 0xFFFF, which is white in RGB565.
    int32_t m_textColor = -1;
    int32_t m_bkColor = 0;
    int32_t m_fontSize = 12;
    int32_t m_style = 0;
    uint8_t m_alpha = 255;
    uint8_t m_sides = 255;
    uint16_t m_outlineColor = 0;
    int32_t m_weight = 700;
    int32_t m_transparent = 1;
    int32_t m_charset = 1;
    int32_t m_codePage = 0;
    // In ascending size. The unique_ptr keeps each cell at its address when the vector grows or is
    // sorted, which m_current relies on.
    std::vector<std::unique_ptr<ekFontCell>> m_cells;
    ekFontCell* m_current = nullptr;
    ekPixelBuffer* m_target = nullptr;
    // Shared by the cells: a purge in one holds off purges in the others until kPurgeAge has
    // passed again.
    uint32_t m_lastPurge = 0;
    int32_t m_option = 0;
    bool m_keepLines = true;
    LinePictures m_lines;
    // Kept between calls for its buffer only; DrawText rewrites it before use.
    std::string m_lineKey;
};

// The ANSI code page of a GDI charset; 0 when it has none (DEFAULT_CHARSET).
int ekCodePageOfCharset(int charset);

IEngineObject* ekFontFactory(int);

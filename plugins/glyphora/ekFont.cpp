/*
 * Turns a text string into glyph drawings on the current target. DrawText checks the target, then
 * either paints the line directly or hands it to the line pictures with PaintLine as the painter.
 * PaintLine walks the bytes, fetches packed glyphs from the current cell and passes them to
 * ekPaintGlyph. SetFontSize makes cells on demand, and they are kept for the font's life.
 * CreateFont or SetFontSize must have succeeded first, since nothing is drawn without a current
 * cell.
 */
#include "plugins/glyphora/ekFont.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "base/ekClock.h"
#include "base/ekReport.h"
#include "plugins/glyphora/GlyphPainter.h"

namespace {
const int kGb2312Charset = 134;
const char kSongFace[] = "宋体";
}  // namespace

int ekCodePageOfCharset(int charset) {
    static const struct {
        int charset, codePage;
    } kTable[] = {
        {0, 1252},   {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},  {161, 1253},
        {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
        {238, 1250},
    };
    for (const auto& row : kTable)
        if (row.charset == charset)
            return row.codePage;
    return 0;
}

ekFont::ekFont(GlyphSourceFactory& factory) : m_factory(factory) {}

ekFont::~ekFont() {
    if (GetRefCount() > 0)
        ekReport(kLevelWarning, "ekFont:Delete object before Release!");
    m_current = nullptr;
    m_target = nullptr;
    m_cells.clear();
}

// A charset of -1 becomes 1, which has no row in the code page table, so the code page is then 0.
// With no face given, charset 134 gets the built-in name and other charsets keep the name already
// held. The 12-pixel cell is made here; 0 comes back when the factory cannot make it.
int ekFont::CreateFont(int charset, int weight, const char* face) {
    if (charset == -1)
        charset = 1;
    m_charset = charset;
    m_codePage = ekCodePageOfCharset(charset);
    m_weight = weight;
    if (face) {
        std::strncpy(m_faceName, face, kFaceNameSize - 1);
        m_faceName[kFaceNameSize - 1] = '\0';
    } else if (charset == kGb2312Charset) {
        std::strncpy(m_faceName, kSongFace, kFaceNameSize - 1);
    }
    return CreateFontCell(m_charset, 12, m_weight, m_faceName[0] ? m_faceName : nullptr);
}

int ekFont::CreateFontCell(int charset, int size, int weight, const char* face) {
    std::unique_ptr<GlyphSource> source = m_factory.Create(charset, size, weight, face);
    if (!source)
        return 0;
    m_cells.push_back(std::make_unique<ekFontCell>(size, weight, std::move(source)));
    std::stable_sort(m_cells.begin(), m_cells.end(),
                     [](const auto& a, const auto& b) { return a->size() < b->size(); });
    // After the sort the last cell is the largest, which need not be the one just added;
    // SetFontSize sets m_current itself afterwards.
    m_current = m_cells.back().get();
    return 1;
}

ekFontCell* ekFont::FindCell(int size) const {
    for (const auto& cell : m_cells)
        if (cell->size() == size)
            return cell.get();
    return nullptr;
}

int ekFont::SetFontSize(int size) {
    ekFontCell* cell = FindCell(size);
    if (!cell) {
        ekFontCell* previous = m_current;
        // On failure m_current and m_fontSize are unchanged, so drawing goes on at the old size.
        if (!CreateFontCell(m_charset, size, m_weight, m_faceName[0] ? m_faceName : nullptr))
            return 0;
        cell = FindCell(size);
        if (!cell) {
            m_current = previous;
            return 0;
        }
    }
    m_fontSize = size;
    m_current = cell;
    return 1;
}

void ekFont::SetStyleParam(int kind, int a, int b) {
    if (kind == kFontParamOutline) {
        m_sides = static_cast<uint8_t>(a & 0xFF);
        m_outlineColor = static_cast<uint16_t>(b & 0xFFFF);
    } else if (kind == kFontParamAlpha) {
        m_alpha = static_cast<uint8_t>(a & 0xFF);
    }
}

void ekFont::SetOption(int kind, int value) {
    if (kind == 1)
        m_option = value;
    if (kind == kFontOptionKeepLines) {
        m_keepLines = value != 0;
        if (!m_keepLines)
            m_lines.Clear();
    }
}

void ekFont::DrawText(int x, int y, const char* text, int codePage) {
    const ekPixelBuffer* target = m_target;
    if (!text || !m_current || !target || !target->rows || target->width <= 0 || target->height <= 0 ||
        target->pitch < 2 * target->width)
        return;
    if (codePage == 0)
        codePage = m_codePage;
    const uint32_t now = ekGetTime();
    // Blending reads what lies below, and other even styles draw nothing:
    // such lines are painted every time.
    const bool fixed = m_style == 0 || (m_style & 3) == 1;
    const size_t length = std::strlen(text);
    if (!m_keepLines || !fixed || length == 0 || length > 255) {
        PaintLine(*target, x, y, text, codePage, now);
        return;
    }
    const int size = m_current->size();
    // This split into one- and two-byte characters must match PaintLine's, or the picture would be
    // cut off or too wide. At size 16, one ASCII letter and one two-byte character give 8 + 16 =
    // 24.
    int width = 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        const bool wide = *p >= 0x80 && p[1];
        width += wide ? size : size / 2;
        p += wide ? 2 : 1;
    }
    // The text and every setting that decides the line's pixels.
    const int32_t settings[] = {codePage, size, m_textColor & 0xFFFF, m_bkColor & 0xFFFF, m_outlineColor,
                                m_style, m_sides, m_transparent};
    // Built in place each time: a line drawn again allocates nothing.
    m_lineKey.assign(text, length);
    // The text holds no zero byte, so this one marks its end and two different lines cannot share
    // a key. Alpha is left out because blended lines do not get this far.
    m_lineKey.push_back('\0');
    m_lineKey.append(reinterpret_cast<const char*>(settings), sizeof settings);
    struct Line {
        ekFont* font;
        const char* text;
        int codePage;
        uint32_t now;
    } const line{this, text, codePage, now};
    // The struct lives on this stack frame, which is enough because Draw calls the painter only
    // before it returns and does not keep it.
    const Line* l = &line;  // small enough for the function object to hold in place
    m_lines.Draw(m_lineKey, width, size, *target, x, y, now, [l](const ekPixelBuffer& surface, int px, int py) {
        l->font->PaintLine(surface, px, py, l->text, l->codePage, l->now);
    });
}

void ekFont::PaintLine(const ekPixelBuffer& surface, int x, int y, const char* text, int codePage, uint32_t now) {
    const ekPixelBuffer* target = &surface;
    GlyphPaint paint;
    paint.text = static_cast<uint16_t>(m_textColor);
    paint.background = static_cast<uint16_t>(m_bkColor);
    paint.outline = m_outlineColor;
    paint.style = m_style;
    paint.alpha = m_alpha;
    paint.sides = m_sides;
    paint.transparent = m_transparent != 0;
    // Any other even style draws nothing, but the walk still runs.
    const bool draws = m_style == 0 || m_style == 2 || (m_style & 1);
    const int size = m_current->size();
    const auto walk = [&](int layers) {
        // 64 bits wide, so that adding spans to an x near the int limit cannot overflow.
        int64_t pen = x;
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        while (*p) {
            uint16_t code;
            int span;
            // A high byte just before the terminator counts as a single byte, so p never steps
            // over the end of the text.
            if (*p >= 0x80 && p[1]) {
                code = static_cast<uint16_t>(p[0] << 8 | p[1]);
                span = size;
                p += 2;
            } else {
                code = static_cast<uint16_t>(p[0] << 8);
                span = size / 2;
                p += 1;
            }
            // Nothing further right can reach the surface.
            if (pen >= target->width)
                break;
            // Glyphs wholly left of the surface are skipped but still move the pen: at size 16 and
            // x = -20 the first wide glyph ends at -4 and is skipped, while the second starts
            // there and is drawn clipped.
            if (draws && span > 0 && pen + span > 0) {
                // The pointer is used at once because a later GetGlyph may purge the cache and
                // free it.
                const uint32_t* glyph = m_current->GetGlyph(codePage, code, now, m_lastPurge);
                if (glyph)
                    ekPaintGlyph(*target, glyph, m_current->wordsPerRow(), size, span, static_cast<int>(pen), y,
                                 paint, layers);
            }
            pen += span;
        }
    };
    if (m_style & 1) {
        // An outline spills one pixel into the neighbouring glyphs' boxes:
        // the whole line's backgrounds go first and its strokes last.
        if (!m_transparent)
            walk(kGlyphBackground);
        walk(kGlyphOutline);
        walk(kGlyphText);
    } else {
        walk(kGlyphAll);
    }
}

// Null when memory for the object runs out.
IEngineObject* ekFontFactory(int) { return new (std::nothrow) ekFont; }

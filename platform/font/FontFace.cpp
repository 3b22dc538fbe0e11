/*
 * Turns a face name, a cell height and a weight into a loaded FreeType face, and draws its glyphs
 * as 1-bit pixels. FindFont asks fontconfig for a file in widening steps; Open loads that file,
 * fixes the pixel size, and works out the baseline and whether bold has to be faked. DrawGlyph
 * relies on all three. The fontconfig searches share one process-wide lock, while each FontFace
 * has a FreeType library of its own.
 */
#include "platform/font/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace platform {
namespace {

// Song/Ming faces that stand in for "宋体" and its kin, best first.
const char* const kSongFaces[] = {
    "SimSun",           "NSimSun",           "AR PL UMing CN",     "AR PL UMing TW",
    "AR PL UMing HK",   "AR PL New Sung",    "Noto Serif CJK SC",  "Source Han Serif SC",
    "Noto Serif CJK TC", "WenQuanYi Bitmap Song",
};

const FcChar32 kChineseProbe = 0x5B8B;  // 宋

std::mutex& FontconfigLock() {
    static std::mutex lock;
    return lock;
}

// The configuration and font list, loaded once and freed at exit (the
// library's default one is never freed).
class Fontconfig {
public:
    static FcConfig* Get() {
        static Fontconfig instance;
        return instance.m_config;
    }
    ~Fontconfig() {
        if (m_config)
            FcConfigDestroy(m_config);
    }

private:
    Fontconfig() : m_config(FcInitLoadConfigAndFonts()) {}
    FcConfig* m_config;
};

// A font can list several family names, for instance one per language, so each is compared,
// ignoring case, until index i has no value. The check is needed because fontconfig answers with
// the nearest font even when the requested family is not installed.
bool FamilyIs(FcPattern* font, const char* name) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(family), name) == 0)
            return true;
    return false;
}

// A font that reports no character set counts as having no Chinese.
bool HasChinese(FcPattern* font) {
    FcCharSet* set = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &set) == FcResultMatch &&
           FcCharSetHasChar(set, kChineseProbe);
}

// The best match for a pattern, or null; the caller destroys it.
FcPattern* Match(FcPattern* pattern) {
    FcConfig* config = Fontconfig::Get();
    // Both substitutions must precede the match: the first applies the configuration's rules, such
    // as aliases, and the second fills in properties the pattern left open.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* font = FcFontMatch(config, pattern, &result);
    // The request pattern is used up here, so callers pass a fresh one and must not touch it
    // afterwards.
    FcPatternDestroy(pattern);
    return font;
}

// Fontconfig has its own weight scale, so the value is brought into range and converted: 0 becomes
// 400, 700 stays 700, and 1200 is cut to 1000 first.
FcPattern* FamilyPattern(const char* family, int weight) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // GDI weight 0 means "any": ask for a regular face.
    FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(weight <= 0 ? 400 : std::min(weight, 1000)));
    return p;
}

bool Fill(FcPattern* font, FontLocation& out) {
    FcChar8* file = nullptr;
    if (!font || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        return false;
    // The strings belong to the pattern, which the caller destroys soon after, so they are copied
    // into out.
    out.file = reinterpret_cast<const char*>(file);
    // Picks the face inside a collection file; when the pattern has no index, out.index keeps its
    // 0.
    FcPatternGetInteger(font, FC_INDEX, 0, &out.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
        out.family = reinterpret_cast<const char*>(family);
    return true;
}

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary() { FT_Init_FreeType(&library); }
    ~FreeTypeLibrary() {
        if (library)
            FT_Done_FreeType(library);
    }
};

}  // namespace

FontLocation FindFont(const std::string& utf8Name, int weight) {
    std::lock_guard<std::mutex> guard(FontconfigLock());
    FontLocation out;
    if (!Fontconfig::Get())
        return out;
    // Ends one attempt: fills out if the match is accepted, and destroys the match either way. The
    // accept argument is worked out before the call, while the font is still alive.
    auto take = [&](FcPattern* font, bool accept) {
        bool ok = font && accept && Fill(font, out);
        if (font)
            FcPatternDestroy(font);
        return ok;
    };
    if (!utf8Name.empty()) {
        FcPattern* font = Match(FamilyPattern(utf8Name.c_str(), weight));
        if (take(font, font && FamilyIs(font, utf8Name.c_str())))
            return out;
    }
    for (const char* song : kSongFaces) {
        FcPattern* font = Match(FamilyPattern(song, weight));
        if (take(font, font && FamilyIs(font, song) && HasChinese(font)))
            return out;
    }
    FcPattern* chinese = FcPatternCreate();
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(chinese, FC_LANG, langs);
    // The pattern holds its own copy of the language set, so this one can go before the match.
    FcLangSetDestroy(langs);
    FcPattern* font = Match(chinese);
    if (take(font, font && HasChinese(font)))
        return out;
    // An empty pattern accepts any font. If even this finds none, out.file stays empty, which Open
    // treats as failure.
    take(Match(FcPatternCreate()), true);
    return out;
}

struct FontFace::Impl {
    FreeTypeLibrary ft;
    FT_Face face = nullptr;
    // This body runs before the members are destroyed, so the face is released while its library
    // still exists. Closing the library first would free the face, and FT_Done_Face would then
    // work on freed memory.
    ~Impl() {
        if (face)
            FT_Done_Face(face);
    }
};

std::unique_ptr<FontFace> FontFace::Open(const std::string& utf8Name, int cellHeight, int weight) {
    if (cellHeight <= 0)
        return nullptr;
    FontLocation where = FindFont(utf8Name, weight);
    if (where.file.empty())
        return nullptr;
    std::unique_ptr<FontFace> self(new FontFace);
    self->m_impl = std::make_unique<Impl>();
    FT_Library library = self->m_impl->ft.library;
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, where.file.c_str(), where.index, &face) != 0)
        return nullptr;
    // From here Impl owns the face, so the early returns below release it.
    self->m_impl->face = face;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);

    // A bitmap strike of exactly the cell height is what the face's
    // designers drew for that size: use it. Otherwise scale the outlines
    // so that ascent plus descent fill the cell, as a GDI cell height does.
    bool strike = false;
    // y_ppem is in 1/64 pixel, so a 16-pixel cell looks for 1024.
    for (int i = 0; i < face->num_fixed_sizes; ++i)
        if (face->available_sizes[i].y_ppem == cellHeight * 64 &&
            FT_Select_Size(face, i) == 0) {
            strike = true;
            break;
        }
    if (!strike) {
        if (!FT_IS_SCALABLE(face))
            return nullptr;
        // REAL_DIM fits ascender minus descender to the height, again in 1/64 pixel. Width stays
        // 0, so the horizontal scale follows the vertical one.
        FT_Size_RequestRec request = {};
        request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
        request.height = cellHeight * 64;
        if (FT_Request_Size(face, &request) != 0)
            return nullptr;
    }
    // FreeType's descender is normally negative, hence the sign change. With ascender 880,
    // descender -120 and a cell of 16, the baseline is 16 * 880 / 1000 = 14.08, rounded to 14. A
    // face without these metrics gets 7/8 of the cell, also 14 here.
    int ascent = face->ascender, descent = -face->descender;
    if (ascent + descent > 0)
        self->m_baseline = static_cast<int>(std::lround(double(cellHeight) * ascent / (ascent + descent)));
    else
        self->m_baseline = cellHeight * 7 / 8;
    self->m_height = cellHeight;
    self->m_family = where.family;
    // GDI makes bold from a regular face by drawing each glyph a second
    // time one pixel to the right; so do we.
    bool faceIsBold = face->style_flags & FT_STYLE_FLAG_BOLD;
    // A face may state its boldness only as a weight in this table. Fonts without the table are
    // judged by the style flag alone.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
        faceIsBold = faceIsBold || os2->usWeightClass >= 600;
    self->m_overstrike = weight >= 600 && !faceIsBold;
    return self;
}

// Defined here because destroying m_impl needs the complete Impl type, which the header only
// declares.
FontFace::~FontFace() = default;

uint32_t FontFace::GlyphIndex(char32_t ch) const {
    return FT_Get_Char_Index(m_impl->face, ch);
}

void FontFace::DrawGlyph(uint32_t glyphIndex, uint8_t* bits, int stride, int width, int height) const {
    FT_Face face = m_impl->face;
    // A row must have room for width pixels: a stride of 2 holds 16, so a width of 17 draws
    // nothing.
    if (!bits || width <= 0 || height <= 0 || stride * 8 < width)
        return;
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_TARGET_MONO) != 0)
        return;
    // A glyph from a bitmap strike is already a bitmap and passes through unchanged.
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
        return;
    const FT_Bitmap& bm = face->glyph->bitmap;
    // A blank glyph such as a space can come without a buffer.
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO || !bm.buffer)
        return;
    const int left = face->glyph->bitmap_left;
    // bitmap_top counts upward from the baseline to the first row: baseline 14 and top 12 start
    // the glyph at row 2.
    const int top = m_baseline - face->glyph->bitmap_top;
    for (unsigned r = 0; r < bm.rows; ++r) {
        const int y = top + static_cast<int>(r);
        if (y < 0 || y >= height)
            continue;
        // The pitch may be negative, so the row is made signed before multiplying.
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        uint8_t* dst = bits + static_cast<ptrdiff_t>(y) * stride;
        for (unsigned c = 0; c < bm.width; ++c) {
            // The leftmost pixel is the high bit: column 10 is byte 1, mask 0x20.
            if (!(src[c >> 3] & (0x80 >> (c & 7))))
                continue;
            // Overstriking also sets the pixel to the right; each of the two is clipped on its
            // own.
            for (int x = left + static_cast<int>(c), end = x + (m_overstrike ? 2 : 1); x < end; ++x)
                if (x >= 0 && x < width)
                    dst[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        }
    }
}

}  // namespace platform

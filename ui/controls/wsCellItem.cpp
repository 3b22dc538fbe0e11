/*
 * Draws the kinds of cell content, each aligned inside its cell, and adds what was drawn to a
 * picture key. Images go through DrawImageIn and text through wsTextCell::DrawText, and the
 * offsets come from wsCellAlignOffset. A plain image cell draws with the source passed in, while
 * the own-image and image-text cells use the source held by their wsCellImage. An AddCellKey that
 * answers for its kind has to list what that kind's Draw reads.
 */
#include "ui/controls/wsCellItem.h"

#include "engine/raster/ekPixelBufferOps.h"
#include "include/IWinFont.h"
#include "ui/core/wsImageSource.h"
#include "ui/core/wsObject.h"

namespace {

int CellWidth(const ekRect& r) { return r.right - r.left; }
int CellHeight(const ekRect& r) { return r.bottom - r.top; }

// 0 when there is no image or it does not fit the cell.
int DrawImageIn(ekPixelBuffer* surface, const ekRect& cell, wsImageSource* source, int id, int hAlign, int vAlign) {
    if (!source || id < 1)
        return 0;
    // Starting at -1 makes the check below reject the image if the source leaves the sizes unset.
    int w = -1, h = -1;
    source->GetFrameSize(id, &w, &h);
    if (w < 0 || h < 0 || w > CellWidth(cell) || h > CellHeight(cell))
        return 0;
    source->DrawImage(id, cell.left + wsCellAlignOffset(hAlign, CellWidth(cell), w),
                      cell.top + wsCellAlignOffset(vAlign, CellHeight(cell), h), surface);
    return 1;
}

}  // namespace

// For a size of 30 in a cell of 100 the offsets are 0 at the start, 70 at the end and 35 centred.
// Any mode outside the enum centres.
int wsCellAlignOffset(int mode, int cell, int size) {
    switch (mode) {
    case kAlignStart:
        return 0;
    case kAlignEnd:
        return cell - size;
    default:
        return (cell - size) / 2;
    }
}

std::unique_ptr<wsCellItem> wsCellItem::Create(int kind) {
    switch (kind) {
    case kText:
        return std::make_unique<wsTextCell>();
    case kBuffer:
        return std::make_unique<wsBufferCell>();
    case kImage:
        return std::make_unique<wsImageCell>();
    case kOwnImage:
        return std::make_unique<wsOwnImageCell>();
    case kImageText:
        return std::make_unique<wsImageTextCell>();
    default:
        return nullptr;
    }
}

// Either pointer may be null when the caller wants only the other value.
void wsCellItem::GetProvider(wsCellBufferProvider** provider, int* index) {
    if (provider)
        *provider = nullptr;
    if (index)
        *index = -1;
}

void wsCellItem::GetFont(int* size, uint16_t* colour) {
    if (size)
        *size = 0;
    if (colour)
        *colour = 0;
}

wsTextCell::wsTextCell() : m_nFontSize(wsGetDefaultFontSize()) {}

void wsTextCell::SetFont(int size, uint16_t colour) {
    m_nFontSize = size;
    m_wColour = colour;
}

void wsTextCell::GetFont(int* size, uint16_t* colour) {
    if (size)
        *size = m_nFontSize;
    if (colour)
        *colour = m_wColour;
}

void wsTextCell::DrawText(const ekRect& cell, IWinFont* font, bool fitOnly) {
    if (!font || m_strText.empty())
        return;
    // Measured at the cell's own size, not at whatever size the font was left in.
    font->SetFontSize(m_nFontSize);
    font->SetTextColor(m_wColour);
    // The width is an estimate that counts each byte as half of GetCharWidth: 10 bytes at a
    // character width of 12 give 60. Multiplying before halving avoids losing half a pixel per
    // byte at odd widths.
    const int w = font->GetCharWidth() * int(m_strText.size()) / 2, h = font->GetCharHeight();
    int x = 0, y = 0;
    if (w <= CellWidth(cell) && h <= CellHeight(cell)) {
        x = wsCellAlignOffset(m_nHAlign, CellWidth(cell), w);
        y = wsCellAlignOffset(m_nVAlign, CellHeight(cell), h);
    } else if (fitOnly) {
        return;
    }
    font->DrawText(cell.left + x, cell.top + y, m_strText.c_str(), 0);
}

void wsTextCell::Draw(ekPixelBuffer*, const ekRect& cell, IWinFont* font, wsImageSource*) { DrawText(cell, font, false); }

// Only the pointer is kept and the cell never deletes it, so the provider has to stay alive while
// it is set here.
void wsBufferCell::SetProvider(wsCellBufferProvider* provider, int index) {
    m_pProvider = provider;
    m_nIndex = index;
}

void wsBufferCell::GetProvider(wsCellBufferProvider** provider, int* index) {
    if (provider)
        *provider = m_pProvider;
    if (index)
        *index = m_nIndex;
}

void wsBufferCell::Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont*, wsImageSource* source) {
    if (!m_pProvider)
        return;
    const ekPixelBuffer* picture = m_pProvider->GetCellBuffer(m_nIndex);
    // A picture larger than the cell is left out whole, not clipped.
    if (!picture || picture->width > CellWidth(cell) || picture->height > CellHeight(cell))
        return;
    int alpha = source ? source->GetAlpha() : 255;
    // An alpha outside 0 to 255 means opaque. The check has to come before the cast to uint8_t,
    // which would turn -1 into 255 but 256 into 0.
    if (alpha < 0 || alpha > 255)
        alpha = 255;
    ekBltPixelBuffer(surface, cell.left + wsCellAlignOffset(m_nHAlign, CellWidth(cell), picture->width),
                     cell.top + wsCellAlignOffset(m_nVAlign, CellHeight(cell), picture->height), picture,
                     uint8_t(alpha));
}

void wsImageCell::Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont*, wsImageSource* source) {
    DrawImageIn(surface, cell, source, m_nImage, m_nHAlign, m_nVAlign);
}

int wsCellImage::Draw(ekPixelBuffer* surface, const ekRect& cell, int hAlign, int vAlign) const {
    return DrawImageIn(surface, cell, Source(), Id(), hAlign, vAlign);
}

void wsOwnImageCell::Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont*, wsImageSource*) {
    m_image.Draw(surface, cell, m_nHAlign, m_nVAlign);
}

void wsImageTextCell::Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont* font, wsImageSource*) {
    // The image goes first so that the text lies on top of it. Both follow the same alignment, and
    // the text is dropped if it does not fit.
    m_image.Draw(surface, cell, m_nHAlign, m_nVAlign);
    DrawText(cell, font, true);
}

// Unknown is the default, so a new kind is not taken for unchanged before it lists what it draws.
void wsCellItem::AddCellKey(ekPictureKey& key, wsImageSource*) { key.MarkUnknown(); }

void wsTextCell::AddCellKey(ekPictureKey& key, wsImageSource*) {
    // Only the exact type is answered for: a derived kind that inherits this method may draw more
    // than is listed here.
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    key.AddText(m_strText);
    key.Add(m_nFontSize);
    key.Add(m_wColour);
    key.Add(m_nHAlign);
    key.Add(m_nVAlign);
}

// The provider's picture is not the cell's to see.
void wsBufferCell::AddCellKey(ekPictureKey& key, wsImageSource*) { key.MarkUnknown(); }

void wsImageCell::AddCellKey(ekPictureKey& key, wsImageSource* source) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    // The id belongs to the source the list draws with, so both go into the key.
    wsAddImageKey(key, source, m_nImage);
    key.Add(m_nHAlign);
    key.Add(m_nVAlign);
}

void wsOwnImageCell::AddCellKey(ekPictureKey& key, wsImageSource*) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    // This source is the cell's own and can differ from the list's, so it is added here and the
    // parameter is ignored.
    key.Add(m_image.Source());
    wsAddImageKey(key, m_image.Source(), m_image.Id());
    key.Add(m_nHAlign);
    key.Add(m_nVAlign);
}

// Lists the text fields again instead of calling wsTextCell::AddCellKey, whose type check would
// mark this class unknown. A field added to the text's drawing has to be added in both places.
void wsImageTextCell::AddCellKey(ekPictureKey& key, wsImageSource*) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    key.Add(m_image.Source());
    wsAddImageKey(key, m_image.Source(), m_image.Id());
    key.AddText(m_strText);
    key.Add(m_nFontSize);
    key.Add(m_wColour);
    key.Add(m_nHAlign);
    key.Add(m_nVAlign);
}

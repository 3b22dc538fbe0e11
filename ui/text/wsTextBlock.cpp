/*
 * Breaks coded text into lines of run, colour and size items and draws them. AddCodedText walks
 * the codes in order, gives the plain text between them to LayoutRange for wrapping and then
 * renews the extent. Run items point into the plain string instead of copying it, so the
 * wsCodedText must stay alive and unchanged while the lines are held. Draw replays the items in
 * order, each colour or size item setting the font for the runs after it.
 */
#include "ui/text/wsTextBlock.h"

#include <algorithm>

#include "ui/core/wsObject.h"

void wsTextRunItem::Draw(STextDrawContext& context) const {
    if (!m_source || m_offset < 0 || static_cast<size_t>(m_offset) >= m_source->size())
        return;
    // A copy, not a NUL written into the source: the text stays const.
    const size_t n = std::min<size_t>(m_length, m_source->size() - m_offset);
    char small[128];
    std::string large;
    char* run = small;
    // The buffer takes runs of up to 127 bytes, as DrawText needs a NUL after them; longer ones go
    // to the heap.
    if (n >= sizeof small) {
        large.assign(*m_source, m_offset, n);
        run = large.data();
    } else {
        m_source->copy(small, n, m_offset);
        small[n] = 0;
    }
    context.font->DrawText(context.x, context.y, run, 0);
}

void wsTextLine::Add(std::unique_ptr<wsTextItem> item) {
    // The item is measured before the move, which leaves the pointer null.
    height = std::max(height, item->GetHeight());
    width += item->GetWidth();
    items.push_back(std::move(item));
}

wsTextBlock::wsTextBlock() : fontSize(wsGetDefaultFontSize()) {}

void wsTextBlock::Reset() {
    m_lines.clear();
    width = height = 0;
    fontSize = wsGetDefaultFontSize();
    color = 0xFFFF;
}

void wsTextBlock::AddCodedText(const wsCodedText& text) {
    const int32_t S = fontSize;
    // Beyond this check even a double-byte character fits on an empty line, so the room left after
    // a wrap stays above zero.
    if (wrapWidth <= S)
        return;
    if (m_lines.empty()) {
        m_lines.emplace_back();
        // The first line sets colour and size itself, so drawing does not depend on what the font
        // was last used for.
        m_lines.back().Add(std::make_unique<wsTextColorItem>(color));
        m_lines.back().Add(std::make_unique<wsFontSizeItem>(fontSize));
    }
    const std::string& plain = text.plain;
    wsWordLetterCounter letters(plain);
    size_t b = 0;
    for (const STextCode& code : text.codes) {
        // A position outside the text is pulled to its nearest end.
        const size_t at = std::min<size_t>(std::max<int32_t>(code.position, 0), plain.size());
        // b may lie one past at when a double-byte character straddled the
        // code; its trail byte is laid out already.
        if (at > b)
            b = LayoutRange(plain, b, at - b, letters);
        b = std::max(b, at);
        if (code.kind == STextCode::kColor) {
            color = code.value;
            m_lines.back().Add(std::make_unique<wsTextColorItem>(code.value));
        } else if (code.kind == STextCode::kBreaks) {
            for (int32_t i = 0; i < code.value; ++i) {
                m_lines.emplace_back();
                // Given a height at once, so a line left empty still takes up space: three breaks
                // in a row make two blank lines.
                m_lines.back().height = S;
            }
        }
    }
    if (b < plain.size())
        LayoutRange(plain, b, plain.size() - b, letters);
    UpdateExtent();
}

size_t wsTextBlock::LayoutRange(const std::string& plain, size_t start, size_t count,
                                wsWordLetterCounter& letters) {
    const int32_t W = wrapWidth, S = fontSize, half = S / 2;
    // Continues on the last line with the room it has left, so a colour change does not start a
    // new line. From d on the bytes are not yet in an item.
    int32_t r = W - m_lines.back().width;
    size_t d = start, i = start;
    const size_t end = start + count;
    auto run = [&](size_t from, size_t to) {
        if (to > from)
            m_lines.back().Add(std::make_unique<wsTextRunItem>(S, &plain, static_cast<int32_t>(from),
                                                               static_cast<int32_t>(to - from)));
    };
    while (i < end) {
        if (static_cast<unsigned char>(plain[i]) >= 0x80) {
            if (r < S) {
                run(d, i);
                m_lines.emplace_back();
                d = i;
                r = W - S;
            } else {
                r -= S;
            }
            i += 2;
        } else if (r < half) {
            run(d, i);
            m_lines.emplace_back();
            d = i;
            r = W - half;
            i += 1;
        } else {
            // The counter sees the whole plain text, not just this range, so a word with a colour
            // change inside is measured in full. With half 6 and 20 pixels left, a space before a
            // three-letter word needs 24: the space stays here and the word moves down.
            const int k = letters.At(i + 1);
            if (k > 0 && r < half * (k + 1)) {
                // The word after this byte does not fit: it starts the next line.
                run(d, i + 1);
                m_lines.emplace_back();
                d = i + 1;
                r = W;
            } else {
                r -= half;
            }
            i += 1;
        }
    }
    // A lead byte that ends the text has no trail to take along.
    i = std::min(i, plain.size());
    run(d, i);
    return i;
}

void wsTextBlock::UpdateExtent() {
    height = 0;
    width = 0;
    for (const wsTextLine& line : m_lines) {
        // The gap is counted for the last line too: three lines of 12 with gap 2 make 42. Draw
        // puts half a gap above the first line.
        height += lineGap + line.height;
        width = std::max(width, line.width);
    }
}

void wsTextBlock::Draw(STextDrawContext& context) const {
    if (!context.font)
        return;
    int32_t y = context.y + lineGap / 2;
    for (const wsTextLine& line : m_lines) {
        // A context of its own, so the caller's x and y stay as they were.
        STextDrawContext at{context.font, context.x, 0};
        for (const auto& item : line.items) {
            at.y = y + line.height - item->GetHeight();
            item->Draw(at);
            at.x += item->GetWidth();
        }
        y += line.height + lineGap;
    }
}

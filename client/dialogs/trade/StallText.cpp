/*
 * Supplies the stall's price colours, converted colour codes and item tooltips. The conversion
 * writes into a buffer of fixed size; its string overload only provides a buffer large enough and
 * trims the result. The tooltip is read from a raw goods record in field order, and the output
 * stays empty if a check on the record or the item fails.
 */
#include "client/dialogs/trade/StallText.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "client/data/CIDParseTool.h"
#include "client/data/ItemTooltip.h"
#include "client/data/SItemPropWire.h"
#include "client/shell/net/PacketReader.h"

const char* GetPriceColour(int price) {
    if (price < 1000)
        return "#ffffff#";
    if (price < 10000)
        return "#00ffff#";
    if (price < 100000)
        return "#00ff00#";
    return "#ffff00#";
}

void ConvertDecimalColourCodes(const char* source, char* destination, size_t size) {
    if (!destination || size == 0)
        return;
    size_t out = 0;
    const char* at = source ? source : "";
    while (*at && out + 1 < size) {
        if (*at != '#') {
            destination[out++] = *at++;
            continue;
        }
        size_t digits = 0;
        long value = 0;
        while (digits < 5 && std::isdigit(static_cast<unsigned char>(at[1 + digits]))) {
            value = value * 10 + (at[1 + digits] - '0');
            ++digits;
        }
        // At most five digits: a sixth one stays as ordinary text.
        const bool colour = digits >= 1 && value <= 65536 && size - out > 8;
        if (colour) {
            const unsigned v = static_cast<unsigned>(value);
            // Widens RGB565 to eight bits a channel and leaves the low bits zero: 63488 is 0xF800
            // and gives "#f80000#", 65535 gives "#f8fcf8#".
            std::snprintf(destination + out, size - out, "#%02x%02x%02x#", (v >> 8) & 0xF8, (v >> 3) & 0xFC,
                          (v << 3) & 0xFF);
            out += 8;
            at += 1 + digits;
        } else {
            // Drops only the "#": the digits after it are copied on the next rounds, so "#70000"
            // leaves "70000".
            ++at;
        }
    }
    destination[out] = 0;
}

std::string ConvertDecimalColourCodes(const std::string& source) {
    // Each code grows from at least two bytes to eight.
    std::string out(source.size() * 4 + 16, '\0');
    ConvertDecimalColourCodes(source.c_str(), &out[0], out.size());
    out.resize(std::strlen(out.c_str()));
    return out;
}

void BuildStallItemTip(ItemTooltip* tooltip, const unsigned char* record, size_t length, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return;
    buffer[0] = 0;
    PacketReader r(record, length);
    uint32_t id = 0, value = 0;
    uint8_t count = 0;
    SItemPropList props;
    r.U32(&id);
    r.U32(&value);
    // Passes over price, key and two more bytes: 4 + 4 + 2.
    r.Skip(10);
    r.U8(&count);
    r.Skip(1);
    if (!r.Ok() || !tooltip || !tooltip->GetTables() || !tooltip->GetTables()->GetItemInfo(int32_t(id)) ||
        !ReadItemPropWires(r, count, &props))
        return;
    tooltip->Reset();
    tooltip->Build(int32_t(id), int32_t(value), props);
    std::snprintf(buffer, size, "%s", tooltip->GetText().c_str());
}

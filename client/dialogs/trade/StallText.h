// The text helpers of the stall: the colour of a price, the decimal
// colour codes of tooltips turned into the rich text's hexadecimal ones,
// and the tooltip of a stall goods record.
#pragma once
#include <cstddef>
#include <string>

class ItemTooltip;

// "#ffffff#" below 1000, "#00ffff#" below 10000, "#00ff00#" below 100000,
// else "#ffff00#".
const char* GetPriceColour(int price);

// Copies source into destination (size bytes with the ending zero). A "#"
// followed by one to five decimal digits of at most 65536 becomes the
// RGB565 colour as "#rrggbb#" while more than 8 bytes of room remain;
// any other "#" is dropped and the text after it is copied as it is.
void ConvertDecimalColourCodes(const char* source, char* destination, size_t size);
std::string ConvertDecimalColourCodes(const std::string& source);

// The item tooltip of a stall goods record (item id, item value, price,
// key, two bytes, property count, one byte, the properties); at most size
// bytes with the ending zero. Empty for an item the tables lack or a
// record shorter than it says.
void BuildStallItemTip(ItemTooltip* tooltip, const unsigned char* record, size_t length, char* buffer, size_t size);

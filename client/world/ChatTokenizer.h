// Splits a chat text into its pieces: single-byte text, double-byte (GBK)
// runs, face numbers ("$5"), face names ("#Tongue"), colour codes
// ("#00FF00#") and the escapes "$$" and "##". One pattern for the whole
// process, compiled on first use; faces named later are not recognised.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ChatToken {
    enum Kind { kText = 0, kFaceNumber = 1, kFaceName = 3, kDbcsText = 4, kColour = 16 };
    int kind = kText;
    std::string text;
};

class ChatTokenizer {
public:
    static void Tokenize(const std::string& text, std::vector<ChatToken>& out);
    // RGB565; 0xFFFF for anything that is not a colour.
    static uint16_t ParseColour(const std::string& text);
    // The pattern the tokenizer compiles (for measuring it alone).
    static std::string BuildPattern();
};

// Empties a vector of string-bearing records and gives its storage back.
template <class T>
void DestroyTokenVector(std::vector<T>& tokens) {
    std::vector<T>().swap(tokens);
}

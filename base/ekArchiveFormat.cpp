/*
 * Converts the archive's header, hash entries, file records and block headers between structs and
 * their little-endian bytes, and hashes entry names into the pair of numbers that finds them.
 * Going field by field keeps the stored layout free of struct padding and of the machine's byte
 * order. A name can be normalised and then hashed, or hashed directly in one pass; both ways must
 * give the same pair, or entries stored by one could not be found by the other.
 */
#include "base/ekArchiveFormat.h"

#include <cstring>

const char kArchiveMagic[4] = {'E', 'K', 'A', 'C'};
const char kArchiveFileList[] = "(filelist)";

namespace {

// One generator fills the table, five rows for each column in turn, so the order of the loops is
// part of the result: swapping them would change the hashes of all names. Each word takes two
// steps, high half first. The first seed steps to 2446790 and then 1062626, whose low halves
// 0x55C6 and 0x36E2 make the first word 0x55C636E2.
struct CryptTable {
    uint32_t words[5 * 256];
    CryptTable() {
        uint32_t seed = 0x00100001;
        for (int c = 0; c < 256; ++c) {
            for (int r = 0; r < 5; ++r) {
                seed = (seed * 125 + 3) % 0x2AAAAB;
                uint32_t high = seed & 0xFFFF;
                seed = (seed * 125 + 3) % 0x2AAAAB;
                uint32_t low = seed & 0xFFFF;
                words[r * 256 + c] = high << 16 | low;
            }
        }
    }
};

}  // namespace

// Takes 40 bytes and checks none of them; Mount judges the values afterwards.
void ekArchiveHeader::Read(const uint8_t* in) {
    headerSize = ekGetLE32(in);
    memcpy(magic, in + 4, 4);
    version = ekGetLE32(in + 8);
    flag = ekGetLE32(in + 12);
    archiveSize = ekGetLE32(in + 16);
    hashTableOffset = ekGetLE32(in + 20);
    fileTableOffset = ekGetLE32(in + 24);
    hashCount = ekGetLE32(in + 28);
    fileCount = ekGetLE32(in + 32);
    reserved = ekGetLE32(in + 36);
}

// The offsets must stay the same as in Read, or archives already written could not be read.
void ekArchiveHeader::Write(uint8_t* out) const {
    ekPutLE32(out, headerSize);
    memcpy(out + 4, magic, 4);
    ekPutLE32(out + 8, version);
    ekPutLE32(out + 12, flag);
    ekPutLE32(out + 16, archiveSize);
    ekPutLE32(out + 20, hashTableOffset);
    ekPutLE32(out + 24, fileTableOffset);
    ekPutLE32(out + 28, hashCount);
    ekPutLE32(out + 32, fileCount);
    ekPutLE32(out + 36, reserved);
}

bool ekArchiveHeader::HasMagic() const { return memcmp(magic, kArchiveMagic, 4) == 0; }

void ekArchiveHashEntry::Read(const uint8_t* in) {
    hash1 = ekGetLE32(in);
    hash2 = ekGetLE32(in + 4);
    used = ekGetLE32(in + 8);
    recordOffset = ekGetLE32(in + 12);
}

void ekArchiveHashEntry::Write(uint8_t* out) const {
    ekPutLE32(out, hash1);
    ekPutLE32(out + 4, hash2);
    ekPutLE32(out + 8, used);
    ekPutLE32(out + 12, recordOffset);
}

void ekArchiveFileRecord::Read(const uint8_t* in) {
    used = ekGetLE32(in);
    size = ekGetLE32(in + 4);
    blockCount = ekGetLE32(in + 8);
    firstBlock = ekGetLE32(in + 12);
    memcpy(md5, in + 16, 16);
    // The time is eight 16-bit fields in the order of the Windows SYSTEMTIME, with the day of the
    // week between month and day.
    const uint8_t* t = in + 32;
    time.year = ekGetLE16(t);
    time.month = ekGetLE16(t + 2);
    time.dayOfWeek = ekGetLE16(t + 4);
    time.day = ekGetLE16(t + 6);
    time.hour = ekGetLE16(t + 8);
    time.minute = ekGetLE16(t + 10);
    time.second = ekGetLE16(t + 12);
    time.milliseconds = ekGetLE16(t + 14);
}

void ekArchiveFileRecord::Write(uint8_t* out) const {
    ekPutLE32(out, used);
    ekPutLE32(out + 4, size);
    ekPutLE32(out + 8, blockCount);
    ekPutLE32(out + 12, firstBlock);
    memcpy(out + 16, md5, 16);
    uint8_t* t = out + 32;
    ekPutLE16(t, time.year);
    ekPutLE16(t + 2, time.month);
    ekPutLE16(t + 4, time.dayOfWeek);
    ekPutLE16(t + 6, time.day);
    ekPutLE16(t + 8, time.hour);
    ekPutLE16(t + 10, time.minute);
    ekPutLE16(t + 12, time.second);
    ekPutLE16(t + 14, time.milliseconds);
}

// next is an offset from the archive's start, and CopyEntry writes 0 there for an entry's last
// block.
void ekArchiveBlockHeader::Read(const uint8_t* in) {
    flags = ekGetLE32(in);
    rawSize = ekGetLE32(in + 4);
    storedSize = ekGetLE32(in + 8);
    next = ekGetLE32(in + 12);
}

void ekArchiveBlockHeader::Write(uint8_t* out) const {
    ekPutLE32(out, flags);
    ekPutLE32(out + 4, rawSize);
    ekPutLE32(out + 8, storedSize);
    ekPutLE32(out + 12, next);
}

const uint32_t* ekArchiveCryptTable() {
    // Built on the first call; the language makes that safe when several threads arrive at once.
    static const CryptTable table;
    return table.words;
}

uint32_t ekArchiveHashName(const char* name, int type) {
    const uint32_t* table = ekArchiveCryptTable();
    uint32_t s1 = 0x7FED7FED, s2 = 0xEEEEEEEE;
    for (const char* p = name; *p; ++p) {
        // Bytes are signed: 0x80..0xFF index the row before and add b - 256,
        // as every archive already written expects.
        int32_t v = int8_t(*p);
        // Only the ASCII letters are folded, so the hash does not depend on a locale.
        if (v >= 'a' && v <= 'z')
            v -= 'a' - 'A';
        // For type 1, 'a' becomes 65 and picks word 321, while byte 0xE9 is -23 and picks word
        // 233, in row 0.
        s1 = table[type * 256 + v] ^ (s1 + s2);
        s2 = uint32_t(v) + s1 + s2 + (s2 << 5) + 3;
    }
    return s1;
}

namespace {

// Per byte: both hash rows already picked by the byte's signed, upper-cased
// value, and that value plus the 3 the second word adds.
struct PairTable {
    uint32_t row1[256], row2[256], add[256];
    PairTable() {
        const uint32_t* t = ekArchiveCryptTable();
        for (int b = 0; b < 256; ++b) {
            int32_t v = int8_t(b);
            if (v >= 'a' && v <= 'z')
                v -= 'a' - 'A';
            // Rows 1 and 2 make the two results equal to ekArchiveHashName with types 1 and 2.
            row1[b] = t[256 + v];
            row2[b] = t[512 + v];
            // A negative value wraps as intended: byte 0xE9 gives -20, stored as 0xFFFFFFEC, and
            // the unsigned sums come out the same.
            add[b] = uint32_t(v) + 3;
        }
    }
};

}  // namespace

void ekArchiveHashNames(const char* name, uint32_t* hash1, uint32_t* hash2) {
    static const PairTable table;
    // Both chains in one loop: they are independent, so they run side by side.
    uint32_t a1 = 0x7FED7FED, a2 = 0xEEEEEEEE, b1 = 0x7FED7FED, b2 = 0xEEEEEEEE;
    for (const char* p = name; *p; ++p) {
        const uint8_t b = uint8_t(*p);
        const uint32_t k = table.add[b];
        // Both first words need the old second words, and each second word needs the new first
        // word, so the four updates must keep this order.
        a1 = table.row1[b] ^ (a1 + a2);
        b1 = table.row2[b] ^ (b1 + b2);
        // s2 x 33 + v + 3 does not wait for the new s1.
        a2 = a1 + ((a2 << 5) + a2 + k);
        b2 = b1 + ((b2 << 5) + b2 + k);
    }
    *hash1 = a1;
    *hash2 = b1;
}

// Gives the pair that ekArchiveNormalizeName followed by ekArchiveHashNames would give, without
// making the copy. The skipped prefix, the length limit and the wildcard test must therefore match
// that function. The outputs are not set when it returns false.
bool ekArchiveHashLookupName(const char* name, uint32_t* hash1, uint32_t* hash2) {
    static const PairTable table;
    if (!name)
        return false;
    while (*name == '.' || *name == '/' || *name == '\\')
        ++name;
    // The table folds the case as the normalised copy would.
    uint32_t a1 = 0x7FED7FED, a2 = 0xEEEEEEEE, b1 = 0x7FED7FED, b2 = 0xEEEEEEEE;
    for (size_t n = 0; name[n] && n < kArchiveMaxName; ++n) {
        const uint8_t b = uint8_t(name[n]);
        if (b == '*' || b == '?')
            return false;
        const uint32_t k = table.add[b];
        a1 = table.row1[b] ^ (a1 + a2);
        b1 = table.row2[b] ^ (b1 + b2);
        a2 = a1 + ((a2 << 5) + a2 + k);
        b2 = b1 + ((b2 << 5) + b2 + k);
    }
    *hash1 = a1;
    *hash2 = b1;
    return true;
}

// out needs room for kArchiveMaxName characters and the final zero; longer names are cut. Leading
// dots and slashes go, so "..\data\a.txt" becomes "data\a.txt" before any change of case, while
// later ones stay. A name made only of them gives an empty string and still returns true, which is
// why CopyEntry tests for an empty key.
bool ekArchiveNormalizeName(const char* name, char* out, bool upperCase) {
    out[0] = 0;
    if (!name)
        return false;
    while (*name == '.' || *name == '/' || *name == '\\')
        ++name;
    size_t n = 0;
    bool wild = false;
    for (; name[n] && n < kArchiveMaxName; ++n) {
        char c = name[n];
        // A wildcard does not stop the copy: out is filled in full and only the result tells of
        // it.
        if (c == '*' || c == '?')
            wild = true;
        out[n] = upperCase && c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c;
    }
    out[n] = 0;
    return !wild;
}

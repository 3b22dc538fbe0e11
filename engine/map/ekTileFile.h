// Reader of tile files ("tile\tiled.tad", "tile\carved.tad"): a 20-byte
// header {tag, version 1, tile width, tile height, record count}, then
// records of {unused, frame count, byte length of the rest} and their
// frames, back to back. Little-endian.
//
// 'TILD' frames: {width, height, unused, unused} and width x height RGB565
// pixels. 'TILC' frames: the first 36 bytes of a sprite header, a table of
// height row offsets for every plane of non-zero size, then those planes'
// bytes; offsets count from the start of the sprite block in memory.
#pragma once
#include <cstdint>

#include "base/ekFile.h"
#include "engine/raster/ekFrameSlots.h"
#include "engine/raster/ekRecolor.h"

enum : uint32_t {
    kTiledTileTag = 0x54494C44,   // 'TILD'
    kCarvedTileTag = 0x54494C43,  // 'TILC'
    kTileFileVersion = 1,
    kTileFileHeaderSize = 20,
    kTileRecordHeaderSize = 12,
    kTiledFrameHeaderSize = 16,
    kCarvedFrameHeaderSize = 36,
    kCarvedFrameTagBit = 0x10000000,
};

struct ekTileFileHeader {
    uint32_t tag;
    uint32_t version;
    int32_t tileWidth;
    int32_t tileHeight;
    int32_t recordCount;
};

class ekTileFile {
public:
    ekTileFile() = default;
    virtual ~ekTileFile();
    ekTileFile(const ekTileFile&) = delete;
    ekTileFile& operator=(const ekTileFile&) = delete;

    // 1 when the header was read whole, carries a known tag and version 1,
    // and names a positive tile size. Record counts are checked against the
    // file as records are sought.
    int Open(const char* path);
    void Close();
    // 1 with the file at the start of record index.
    int SeekTile(int index);
    // The frames of record index, recoloured when key is given and not all
    // zero; owned by the reader until the next LoadTile, Close or
    // destruction, unless the caller takes a slot's block and empties the
    // slot. Null when the record is malformed: a frame that does
    // not match the tile size in force, a carved frame without the tag bit
    // or one that is not a sound sprite, or counts the record cannot hold.
    ekFrameSlots* LoadTile(int index, const ekRecolorKey* key);

    uint32_t GetTag() const { return m_header.tag; }
    int GetTileWidth() const { return m_header.tileWidth; }
    int GetTileHeight() const { return m_header.tileHeight; }
    int GetTileCount() const { return m_header.recordCount; }
    int IsOpen() const { return m_bOpen; }
    int GetCurrentTile() const { return m_nCurrent; }

private:
    int ReadBytes(void* out, int64_t n);
    int Skip(int64_t n);
    int LoadTiledFrames(uint32_t frames, const ekRecolorKey* key);
    int LoadCarvedFrames(int index, uint32_t frames, const ekRecolorKey* key);

    int m_bOpen = 0;
    ekFile m_file;
    ekFrameSlots m_slots;
    ekTileFileHeader m_header = {};
    int m_nCurrent = -1;
    int64_t m_nFileSize = 0;
    int64_t m_nPos = 0;     // where the next read starts
    int64_t m_nLimit = 0;   // end of the record being read
    // While frames are taken: the record's bytes, from file offset
    // m_nRecordStart.
    const uint8_t* m_pRecord = nullptr;
    int64_t m_nRecordStart = 0;
    bool m_bInRecord = false;
    // From Open, whose header read left the file at the first record,
    // until the first walk.
    bool m_bAtFirstRecord = false;
};

// Every pixel through ekRecolorPixel (mode 0) of its 8-bit channels.
void ekRecolorPixelBuffer(ekPixelBuffer* buffer, const ekRecolorKey& key);

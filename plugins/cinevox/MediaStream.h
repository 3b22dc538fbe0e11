// The stream base of the music path: a position, a size, an optional read
// buffer (and a write buffer for streams that cannot seek), a fill byte
// for short reads, end-hit and error flags, a tee that receives a copy of
// every byte read, and the chain (every operation goes to the last stream
// of the chain). Classes fill in the raw operations; readers and writers
// call Read, Peek, Write, Seek and Control.
//
// A stream is closed (flags 0) until its class's Open succeeds; Close
// returns it there, and destroying a stream closes it first. Streams have
// no locks: each is used by one thread.
#pragma once
#include <cstdint>
#include <memory>

enum MediaStreamFlag {
    kStreamOpen = 1,
    kStreamReadable = 2,
    kStreamWritable = 4,
    kStreamSeekable = 8,
    kStreamCuttable = 16,  // may be cut at close (FileStream)
};

// Control codes of the base, and the classes' own.
enum MediaStreamControl {
    kCtlPosition = 0,
    kCtlCount = 1,        // seekable: position; else bytes written
    kCtlInputEnd = 2,     // 1 when not readable, or nothing buffered and kCtlAtEnd
    kCtlOutputEnd = 3,    // 1 when not writable; seekable: at the size and not cuttable; else kCtlClassOutputEnd
    kCtlSize = 4,
    kCtlEndHit = 9,       // a read came up short
    kCtlTakeEndHit = 10,  // the same, cleared
    kCtlError = 11,       // a write came up short
    kCtlTakeError = 12,   // the same, cleared
    kCtlLeft = 13,        // size - position (14 the same)
    kCtlSetReadBuffer = 15,  // value: capacity in bytes
    kCtlReadBuffer = 16,
    kCtlBuffered = 17,       // unread bytes in the read buffer
    kCtlSetWriteBuffer = 18, // not seekable; seekable streams: as 15
    kCtlWriteBuffer = 19,
    kCtlReadOffset = 20,
    kCtlSetFillByte = 21,    // value 0..255 or -1 (none); returns the old
    kCtlFillByte = 22,
    kCtlSetReadBitOrder = 23,  // 0 high bit first, 1 low bit first; 24 get
    kCtlSetWriteBitOrder = 25, // 26 get
    kCtlSetBitFill = 27,       // the bit pending bit writes are padded with; 28 get
    kCtlFlushWrite = 29,       // 30 drops the write buffer instead
    kCtlFlushRead = 31,        // gives back read-ahead; 32 drops it
    kCtlFlushBoth = 33,        // 34 drops both
    kCtlSetCut = 36,           // FileStream: cut the file at close; 37 get
    kCtlSetBlocking = 38,      // WaveOutStream: wait for a free block; 39 get
    kCtlSetDrain = 40,         // WaveOutStream: negative = play queued blocks at close; 41 get
    kCtlFinishReading = 42,
    kCtlFinishWriting = 43,
    kCtlFlushBits = 44,
    kCtlAtEnd = 49,           // position = size (classes may answer otherwise)
    kCtlClassOutputEnd = 50,
    kCtlSetTee = 51,          // pointer: the stream that gets a copy of reads
};

class MediaStream {
public:
    MediaStream();
    virtual ~MediaStream();

    // Flushes the buffers (written-back data and pending bits) and returns
    // the stream to closed; 0 or -1 when the flush fell short.
    virtual int Close();
    // The code's result; see MediaStreamControl. Goes to the chain's last.
    int64_t Control(int code, void* pointer = nullptr, int64_t value = 0);

    int Flags() const { return m_nFlags; }
    bool IsOpen() const { return m_nFlags & kStreamOpen; }
    int64_t Position() const { return m_nPos; }
    int64_t Size() const { return m_nSize; }

    // Bytes read (readable streams, n >= 1); a null buffer skips n bytes.
    // A short read sets the end-hit flag and, with a fill byte, fills the
    // rest of the buffer.
    int64_t Read(void* buffer, int64_t n);
    // The next bytes without consuming them.
    int64_t Peek(void* buffer, int64_t n);
    // Bytes written (writable streams); a short write sets the error flag.
    int64_t Write(const void* data, int64_t n);
    // Seekable streams; a negative position counts as 0. The new position.
    int64_t Seek(int64_t position);
    int64_t SeekRelative(int64_t offset);  // from the position
    int64_t SeekFromEnd(int64_t offset);   // from the size: -128 is 128 before the end

    // The value, or -1 when the stream ended before it.
    int64_t ReadByte();
    int64_t ReadBE16();
    int64_t ReadBE32();
    int64_t ReadLE32();
    int64_t PeekByte();
    int64_t PeekBE16();
    int64_t PeekBE32();
    int64_t PeekLE32();

    // Bit access over the byte operations.
    void SkipBits(int64_t count);
    void AlignBits();  // drops the rest of a partly read byte
    void WriteBits(uint32_t value, int count);
    void FlushBits();  // pads a partly written byte with the bit fill

    // Operations go on to next (and Close closes it, deleting it when
    // owned). Null ends the chain.
    void Chain(MediaStream* next, bool owned);

    MediaStream(const MediaStream&) = delete;
    MediaStream& operator=(const MediaStream&) = delete;

protected:
    // The class's Open: the stream is open with these flags and size, at
    // position 0, its buffers empty.
    void SetOpen(int flags, int64_t size);
    // Flushes the write buffer and pending bits; false when short. Classes
    // call it in their Close before they let go of what they write to.
    bool FlushOutput();
    // The state of a closed stream; buffers freed, chain closed.
    void ResetClosed();
    // Peek goes to RawPeek even when the stream seeks (instead of a read
    // and a seek back), for classes whose seeks are costly.
    void SetPeekThrough(bool on) { m_bPeekThrough = on; }

    // The class's slots; the base reads and writes nothing.
    virtual int64_t RawRead(void* buffer, int64_t n);
    virtual int64_t RawPeek(void* buffer, int64_t n);
    virtual int64_t RawWrite(const void* data, int64_t n);
    virtual int64_t RawSeek(int64_t position);
    virtual int64_t DoControl(int code, void* pointer, int64_t value);

private:
    MediaStream* Last();
    // The stream position of the raw stream (past the read-ahead).
    int64_t RawPosition() const { return m_nBufFill ? m_nBufStart + m_nBufFill : m_nPos; }
    // Puts the raw stream back at the position and empties the buffer.
    void GiveBackReadAhead();
    bool SetReadCapacity(int64_t capacity);
    bool SetWriteCapacity(int64_t capacity);
    bool FlushWriteBuffer();
    int64_t ReadValue(int bytes, bool bigEndian, bool peek);
    void Fill(uint8_t* out, int64_t got, int64_t n);

    // Read buffer.
    uint8_t m_inline[8] = {};
    std::unique_ptr<uint8_t[]> m_pHeap;
    uint8_t* m_pBuf = nullptr;
    int64_t m_nBufCap = 0;
    int64_t m_nBufFill = 0;
    int64_t m_nBufOff = 0;
    int64_t m_nBufStart = 0;  // stream position of the buffer's first byte
    // Write buffer (streams that cannot seek).
    uint8_t m_writeInline[8] = {};
    std::unique_ptr<uint8_t[]> m_pWriteHeap;
    uint8_t* m_pWriteBuf = nullptr;
    int64_t m_nWriteCap = 0;
    int64_t m_nWriteFill = 0;
    // Bits.
    int m_nReadBitOrder = 0;
    int m_nWriteBitOrder = 0;
    int m_nBitFill = 0;
    int m_nReadBitsLeft = 0;
    uint32_t m_nWriteBits = 0;
    int m_nWriteBitCount = 0;

    int m_nFillByte = -1;
    bool m_bPeekThrough = false;
    bool m_bEndHit = false;
    bool m_bError = false;
    int64_t m_nPos = 0;
    int64_t m_nSize = 0;
    MediaStream* m_pNext = nullptr;
    bool m_bOwnNext = false;
    MediaStream* m_pTee = nullptr;
    int m_nFlags = 0;
};

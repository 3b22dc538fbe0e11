// The stream family's base operations, the file stream's modes and cut,
// and the range stream's limits.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "plugins/cinevox/FileStream.h"
#include "plugins/cinevox/RangeStream.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Collects what is left from the current position until Read gives 0 or less. The step must not
// exceed the 64 bytes of the buffer; small steps make reads cross buffer and range borders.
std::string ReadAll(MediaStream& s, int64_t step = 4) {
    std::string out;
    char buffer[64];
    for (int64_t got; (got = s.Read(buffer, step)) > 0;)
        out.append(buffer, size_t(got));
    return out;
}

class Streams : public ::testing::Test {
protected:
    // The streams open bare names while dir.file gives full paths, so both must lead to this same
    // folder.
    ektest::TempDir dir{true};
};

TEST_F(Streams, FileModes) {
    const int r = kStreamOpen | kStreamReadable;
    const int rs = r | kStreamSeekable;
    const struct {
        int mode;
        bool exists;
        int result;
        int flags;
        int64_t size;
        const char* after;  // the file once "de" is written (when writable)
    } cases[] = {
        {kFileRead, true, 0, r, 3, "abc"},
        {kFileRead, false, -1, 0, 0, nullptr},
        {kFileRead | kFileCreate, false, 0, r, 0, ""},
        {kFileWrite, true, 0, kStreamOpen | kStreamWritable, 0, "abcde"},
        {kFileReadSeek, true, 0, rs, 3, "abc"},
        {kFileReadWrite, true, 0, rs | kStreamWritable | kStreamCuttable, 3, "dec"},
        {kFileReadWrite | kFileTruncate, true, 0, rs | kStreamWritable | kStreamCuttable, 0, "de"},
        {kFileReadWrite | kFileCreateNew, true, -1, 0, 0, "abc"},
        {kFileReadWrite | kFileCreateNew, false, 0, rs | kStreamWritable | kStreamCuttable, 0, "de"},
    };
    // The rows differ in where writing starts. Plain kFileWrite appends, so "abc" becomes "abcde"
    // although the stream reports size 0; kFileReadWrite starts at the front and leaves "dec";
    // with kFileTruncate only "de" remains.
    for (const auto& c : cases) {
        // The last digit of the trace tells whether the file existed, the digits before it give
        // the mode.
        SCOPED_TRACE(c.mode * 10 + c.exists);
        ::unlink(dir.file("f.bin").c_str());
        // The file of the row before has just been removed, so a row without exists starts from no
        // file at all.
        if (c.exists)
            dir.write("f.bin", "abc");
        FileStream f;
        ASSERT_EQ(c.result, f.Open("f.bin", c.mode));
        EXPECT_EQ(c.flags, f.Flags());
        EXPECT_EQ(c.size, f.Control(kCtlSize));
        // A refused open leaves the flags at 0, so those rows skip the writing.
        if (f.Flags() & kStreamWritable) {
            EXPECT_EQ(2, f.Write("de", 2));
            // The count is what this stream wrote: 2 in the append row too, where the file then
            // holds 5 bytes.
            EXPECT_EQ(2, f.Control(kCtlCount));
        }
        f.Close();
        EXPECT_EQ(0, f.Flags());
        if (c.after) {
            EXPECT_EQ(c.after, dir.read("f.bin"));
        }
    }
    struct stat st;
    ASSERT_EQ(0, stat(dir.file("f.bin").c_str(), &st));
    // The last row of the table created this file itself, so these are the permissions the stream
    // gives a new file: read and write for the owner alone. Reordering the rows could change what
    // is tested here.
    EXPECT_EQ(0600u, st.st_mode & 0777);
    // Names that leave the folder never open.
    ektest::ReportCapture report;
    FileStream f;
    // The backslashes must count as separators for this name to be seen as leaving the folder.
    EXPECT_EQ(-1, f.Open("..\\..\\etc\\hostname", kFileRead));
    EXPECT_TRUE(report.has("the name leaves the client folder"));
}

TEST_F(Streams, ReadWriteFileIsCutAtCloseWhenAsked) {
    for (const bool cut : {false, true}) {
        dir.write("f.bin", "0123456789");
        FileStream f;
        ASSERT_EQ(0, f.Open("f.bin", kFileReadWrite));
        EXPECT_EQ(0, f.Control(kCtlSetCut, nullptr, cut));
        // Control(37) reads the flag back.
        EXPECT_EQ(cut, f.Control(37) != 0);
        EXPECT_EQ(4, f.Seek(4));
        EXPECT_EQ(0, f.Close());
        // The position at Close decides the cut: after Seek(4) the bytes 0 to 3 stay. Without the
        // flag the position has no effect on the length.
        EXPECT_EQ(cut ? "0123" : "0123456789", dir.read("f.bin"));
    }
    // Only a stream that may be cut takes the flag.
    FileStream f;
    ASSERT_EQ(0, f.Open("f.bin", kFileReadSeek));
    f.Control(kCtlSetCut, nullptr, 1);
    EXPECT_EQ(0, f.Control(37));
}

TEST_F(Streams, ReadPeekSeekAndTheBaseControls) {
    dir.write("f.bin", "abcdefghij");
    // The results must be the same without a buffer, with one smaller than the file, and with one
    // larger than its 10 bytes.
    for (const int64_t buffer : {0, 4, 16}) {
        SCOPED_TRACE(buffer);
        FileStream f;
        ASSERT_EQ(0, f.Open("f.bin", kFileReadSeek));
        f.Control(kCtlSetReadBuffer, nullptr, buffer);
        EXPECT_EQ(buffer, f.Control(kCtlReadBuffer));
        char b[12] = {};
        EXPECT_EQ(3, f.Peek(b, 3));
        EXPECT_EQ("abc", std::string(b, 3));
        EXPECT_EQ(0, f.Position());
        EXPECT_EQ(2, f.Read(b, 2));
        EXPECT_EQ("ab", std::string(b, 2));
        // After 2 bytes are read, a buffer of 4 still holds 2. A buffer of 16 could take only the
        // 10 bytes of the file and holds 8.
        EXPECT_EQ(buffer ? std::min<int64_t>(buffer, 10) - 2 : 0, f.Control(kCtlBuffered));
        EXPECT_EQ(buffer ? 2 : 0, f.Control(kCtlReadOffset));
        EXPECT_EQ(3, f.Read(nullptr, 3));  // skipped
        // The null target still moves the position, from 2 to 5, which leaves 5 of 10.
        EXPECT_EQ(5, f.Control(kCtlLeft));
        EXPECT_EQ(10, f.Control(kCtlSize));
        EXPECT_EQ(0, f.Control(kCtlInputEnd));
        EXPECT_EQ(0, f.Control(kCtlAtEnd));
        // A short read: the fill byte fills the rest and the end is hit.
        EXPECT_EQ(-1, f.Control(kCtlSetFillByte, nullptr, '*'));
        // The result counts the 5 bytes that came from the file, not the 3 that were filled in.
        EXPECT_EQ(5, f.Read(b, 8));
        EXPECT_EQ("fghij***", std::string(b, 8));
        // Taking the mark also clears it, so kCtlEndHit reads 0 next, while kCtlAtEnd follows the
        // position and stays 1.
        EXPECT_EQ(1, f.Control(kCtlTakeEndHit));
        EXPECT_EQ(0, f.Control(kCtlEndHit));
        EXPECT_EQ(1, f.Control(kCtlAtEnd));
        EXPECT_EQ(1, f.Control(kCtlInputEnd));
        EXPECT_EQ(0, f.Control(kCtlLeft));
        // Setting the fill byte returns the one before: -1 at first, now '*'. Passing -1 turns
        // filling off again.
        EXPECT_EQ('*', f.Control(kCtlSetFillByte, nullptr, -1));
        // Seeking back, from the end and before the start.
        EXPECT_EQ(7, f.SeekFromEnd(-3));
        EXPECT_EQ("hij", ReadAll(f));
        // A target before the start is limited to 0.
        EXPECT_EQ(0, f.Seek(-5));
        EXPECT_EQ(0x61626364, f.PeekBE32());
        // The peek took nothing, so this reads the same four bytes "abcd", now with 'a' as the
        // lowest byte.
        EXPECT_EQ(0x64636261, f.ReadLE32());
        EXPECT_EQ(0x6566, f.ReadBE16());
        EXPECT_EQ('g', f.ReadByte());
        // Reads of 4, 2 and 1 bytes end at 7, and 2 more make 9. One byte is left, too few for the
        // 16-bit read below, which gives -1.
        EXPECT_EQ(9, f.SeekRelative(2));
        EXPECT_EQ(-1, f.ReadBE16());
    }
    // A stream that cannot seek stays where it is; one not readable reads
    // nothing.
    FileStream once;
    ASSERT_EQ(0, once.Open("f.bin", kFileRead));
    EXPECT_EQ(2, once.Read(nullptr, 2));
    // Seek returns the position really reached, so a caller can tell from the 2 that it did not
    // move.
    EXPECT_EQ(2, once.Seek(0));
    EXPECT_EQ("cdefghij", ReadAll(once));
    FileStream closed;
    char b[4];
    EXPECT_EQ(0, closed.Read(b, 4));
    EXPECT_EQ(1, closed.Control(kCtlInputEnd));
    EXPECT_EQ(0, closed.Write("x", 1));
}

TEST_F(Streams, OneWayStreamPeeksThroughItsBuffer) {
    dir.write("f.bin", "abcdefghij");
    FileStream f;
    ASSERT_EQ(0, f.Open("f.bin", kFileRead));
    f.Control(kCtlSetReadBuffer, nullptr, 4);
    char b[8];
    EXPECT_EQ(1, f.Read(b, 1));
    // One byte of the four buffered is used up, so "bcde" needs a byte not yet fetched. The unread
    // "bcd" must be kept while it comes in, as this stream cannot go back.
    EXPECT_EQ(4, f.Peek(b, 4));
    EXPECT_EQ("bcde", std::string(b, 4));
    // Growing the buffer keeps what is unread.
    f.Control(kCtlSetReadBuffer, nullptr, 16);
    EXPECT_EQ("bcdefghij", ReadAll(f, 3));
}

TEST_F(Streams, TeeGetsEveryByteReadAndChainsDelegate) {
    dir.write("f.bin", "abcdef");
    FileStream in, copy;
    ASSERT_EQ(0, in.Open("f.bin", kFileReadSeek));
    ASSERT_EQ(0, copy.Open("copy.bin", kFileWrite | kFileTruncate));
    in.Control(kCtlSetTee, &copy);
    char b[4];
    in.Peek(b, 4);  // peeking is not reading
    // If the peek had fed the tee, the copy would begin with "abcd" twice.
    EXPECT_EQ("abcdef", ReadAll(in));
    copy.Close();
    EXPECT_EQ("abcdef", dir.read("copy.bin"));

    // The file is made with new because Chain takes it over below; it must not be deleted here.
    auto* file = new FileStream;
    ASSERT_EQ(0, file->Open("f.bin", kFileReadSeek));
    RangeStream front;  // never opened: everything goes to the chain's end
    front.Chain(file, true);
    EXPECT_EQ(6, front.Control(kCtlSize));
    EXPECT_EQ(2, front.Seek(2));
    EXPECT_EQ("cdef", ReadAll(front));
    EXPECT_EQ(0, front.Close());  // closes and frees the file
}

TEST_F(Streams, RangeLimitsAndReadsEndAtItsLength) {
    std::string bytes;
    for (int i = 0; i < 100; ++i)
        bytes += char('A' + i % 26);
    dir.write("f.bin", bytes);
    FileStream f;
    ASSERT_EQ(0, f.Open("f.bin", kFileReadWrite));
    // Start and length are limited one after the other: a start of 90 leaves 10 of 100 bytes, 200
    // becomes 100 with nothing left, and -3 becomes 0 without shortening the length of 4. A
    // negative length becomes 0.
    const struct {
        int64_t start, length, wantStart, wantLength;
    } cases[] = {{10, 25, 10, 25}, {90, 50, 90, 10}, {200, 5, 100, 0}, {-3, 4, 0, 4}, {5, -1, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        RangeStream range;
        ASSERT_EQ(0, range.Open(&f, c.start, c.length));
        EXPECT_EQ(c.wantStart, range.Start());
        EXPECT_EQ(c.wantLength, range.Control(kCtlSize));
        // The file below may be cut, but the range does not pass kStreamCuttable on.
        EXPECT_EQ(kStreamOpen | kStreamReadable | kStreamWritable | kStreamSeekable, range.Flags());
        EXPECT_EQ(bytes.substr(size_t(c.wantStart), size_t(c.wantLength)), ReadAll(range, 4));
        EXPECT_EQ(1, range.Control(kCtlAtEnd));
        // Positions count from the start of the range, so a seek too far stops at its length.
        EXPECT_EQ(c.wantLength, range.Seek(1000));
    }
    // Writes land inside the range, no further.
    RangeStream range;
    ASSERT_EQ(0, range.Open(&f, 10, 3));
    // The range covers the letters K, L and M at 10 to 12. The fourth byte is dropped, so the J
    // before and the N after stay as they were.
    EXPECT_EQ(3, range.Write("xyzw", 4));
    f.Seek(9);
    char b[5];
    f.Read(b, 5);
    EXPECT_EQ("JxyzN", std::string(b, 5));
    FileStream closed;
    EXPECT_EQ(-1, range.Open(&closed, 0, 1));
}

TEST_F(Streams, RangeOverAOneWayStreamStartsWhereItStands) {
    dir.write("f.bin", "0123456789");
    FileStream f;
    ASSERT_EQ(0, f.Open("f.bin", kFileRead));
    EXPECT_EQ(3, f.Read(nullptr, 3));
    RangeStream range;
    // Three bytes are gone and the file cannot seek back, so a range from 0 is refused; one from 3
    // fits the current position.
    EXPECT_EQ(-1, range.Open(&f, 0, 4));
    ASSERT_EQ(0, range.Open(&f, 3, 4));
    EXPECT_EQ(kStreamOpen | kStreamReadable, range.Flags());
    char b[2];
    EXPECT_EQ(2, range.Peek(b, 2));
    EXPECT_EQ("3456", ReadAll(range, 3));
    // The range must take no more than its 4 bytes from the file, even when asked for 3 at a time:
    // 3 skipped and 4 read leave "789".
    EXPECT_EQ("789", ReadAll(f));
}

}  // namespace

// Screenshots: the pixel conversion, the numbering of the files, the JPEG
// they hold (read back with libjpeg), the chat line and the error beep.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/ekRegistry.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/core/ScreenShots.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "tests/engine/EngineFakes.h"
#include "tests/support/TempDir.h"

namespace {

// Kept outside the fixture because the hook is a plain function with no object to reach. SetUp
// empties the list, so each fixture test counts from zero.
std::vector<int>& Beeps() {
    static std::vector<int> beeps;
    return beeps;
}
void RecordBeep(int type) { Beeps().push_back(type); }

// A render buffer of any size; once presented, the buffer is the screen's
// again and gets drawn over.
class FrameVideo final : public ektest::Counted<IVideo> {
public:
    // The pixels are one block and each row pointer leads into it, row y starting at y * w. The
    // block is never resized, so the pointers hold.
    FrameVideo(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h)), rows(size_t(h)) {
        for (int y = 0; y < h; ++y)
            rows[size_t(y)] = pixels.data() + size_t(y) * size_t(w);
    }
    int Init(platform::Window*, int, int, int) override { return 1; }
    int UpdateScreenRect() override { return 1; }
    int Clear(int) override { return 1; }
    void SetBrightness(int) override {}
    int GetBrightness() override { return 100; }
    platform::Window* GetHwnd() override { return nullptr; }
    int IsWindowed() override { return 1; }
    void SetWindowed(int) override {}
    int SetSize(int, int) override { return 1; }
    void GetSize(int* w, int* h) override { *w = width, *h = height; }
    int SetBitDepth(int) override { return 1; }
    int GetBitDepth() override { return 16; }
    ekPixelFormat* GetPixelFormat(ekPixelFormat*) override { return nullptr; }
    int GetPitch() override { return width * 2; }
    // The call is logged before the failure check, so a refused lock shows in the log as well. The
    // buffer handed out points at the live pixels, not at a copy.
    ekPixelBuffer* Lock() override {
        log.push_back("lock");
        if (failLock)
            return nullptr;
        buffer = ekPixelBuffer{width, height, width * 2, rows.data()};
        return &buffer;
    }
    int Present() override {
        // Overwriting every pixel here exposes a writer that reads the frame after presenting it:
        // its file would hold this one colour.
        log.push_back("present");
        for (uint16_t& p : pixels)
            p = 0x1234;
        return 1;
    }

    int width, height;
    std::vector<uint16_t> pixels;
    std::vector<uint16_t*> rows;
    ekPixelBuffer buffer{};
    bool failLock = false;
    std::vector<std::string> log;
};

class ChatLines final : public IChatChannels {
public:
    void AddChannelMessage(const char* text, int channel) override { lines.push_back({text, channel}); }
    std::vector<std::pair<std::string, int>> lines;
};

// A smooth picture over a frame of width w, which JPEG keeps close.
uint16_t Smooth(int x, int y, int w) {
    // Needs w above 1 because of the division by w - 1. For w 802, the pixel at x 801, y 4 gets r
    // 31, g 50 + 8 = 58 and b 0, while x 0 gets r 0 and b 31. The minimum keeps green within its
    // six bits.
    const int r = x * 31 / (w - 1), g = std::min(63, x * 50 / (w - 1) + y * 2), b = 31 - r;
    return uint16_t(r << 11 | g << 5 | b);
}

struct Decoded {
    bool progressive = true;
    int width = 0, height = 0, components = 0;
    std::vector<int> quant;  // the first luminance table, natural order
    std::vector<uint8_t> rgb;
};

// Reads a whole JPEG from memory with libjpeg's standard error handler, which ends the process on
// a fatal error, so damaged bytes stop the test program rather than fail one expectation.
Decoded Decode(const std::string& bytes) {
    Decoded out;
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    out.progressive = info.progressive_mode != 0;
    if (info.quant_tbl_ptrs[0])
        for (int i = 0; i < DCTSIZE2; ++i)
            out.quant.push_back(info.quant_tbl_ptrs[0]->quantval[i]);
    // Has to stand between reading the header, which sets a default output colour space, and
    // starting the decompression, which uses it. The buffer below counts on three bytes a pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    out.components = info.output_components;
    out.rgb.resize(size_t(out.width) * size_t(out.height) * 3);
    // libjpeg advances output_scanline with each row it reads, so it serves both as the loop
    // counter and as the position in the packed buffer.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgb.data() + size_t(info.output_scanline) * size_t(out.width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

class ScreenShots : public ::testing::Test {
protected:
    void SetUp() override {
        Beeps().clear();
        // The former hook is kept and put back by TearDown, so beeps in later tests do not land in
        // this list. The string file written next supplies the text of the chat line.
        m_previousBeep = platform::setBeepHook(&RecordBeep);
        dir.write("ResLib/gamestring.txt", "STR_SCREENSHOT_SAVED=截图 %d 已保存\r\n");
    }
    void TearDown() override { platform::setBeepHook(m_previousBeep); }

    bool Exists(int number) const {
        char name[64];
        std::snprintf(name, sizeof name, "ScreenShots/Screen%04d.jpg", number);
        return platform::fileExists(name);
    }

    ektest::TempDir dir{true};
    platform::BeepHook m_previousBeep = nullptr;
};

}  // namespace

TEST(ScreenShotPixels, EveryPixelBecomesItsRgbBytesRowByRow) {
    struct Row {
        uint16_t pixel;
        uint8_t r, g, b;
    };
    // Each channel is shifted up with its low bits left zero, so full white gives 31 * 8 = 248 and
    // 63 * 4 = 252 rather than 255. 0x8410 holds 16, 32 and 16, which all come to 128.
    for (const Row& c : {Row{0xFFFF, 248, 252, 248}, Row{0xF800, 248, 0, 0}, Row{0x07E0, 0, 252, 0},
                         Row{0x001F, 0, 0, 248}, Row{0x0000, 0, 0, 0}, Row{0x8410, 128, 128, 128}}) {
        uint16_t p = c.pixel;
        uint16_t* rows[] = {&p};
        const ekPixelBuffer one{1, 1, 2, rows};
        uint8_t rgb[3] = {};
        ConvertRgb565ToRgb24(rgb, &one);
        EXPECT_EQ(c.r, rgb[0]) << std::hex << c.pixel;
        EXPECT_EQ(c.g, rgb[1]) << std::hex << c.pixel;
        EXPECT_EQ(c.b, rgb[2]) << std::hex << c.pixel;
    }

    // Rows top to bottom, each packed; the row pointers need not be evenly spaced.
    uint16_t top[3] = {0xF800, 0x07E0, 0x001F};
    uint16_t bottom[3] = {0xFFFF, 0x0000, 0xF800};
    uint16_t* rows[] = {top, bottom};
    const ekPixelBuffer frame{3, 2, 6, rows};
    // Two rows of three pixels at three bytes each make 18. The filler 7 is not among the expected
    // values, so a byte left unwritten would show.
    std::vector<uint8_t> rgb(18, 7);
    ConvertRgb565ToRgb24(rgb.data(), &frame);
    EXPECT_EQ((std::vector<uint8_t>{248, 0, 0, 0, 252, 0, 0, 0, 248, 248, 252, 248, 0, 0, 0, 248, 0, 0}), rgb);

    // Nothing for no destination, no rows or no height.
    std::vector<uint8_t> untouched(18, 7);
    ConvertRgb565ToRgb24(nullptr, &frame);
    const ekPixelBuffer noRows{3, 2, 6, nullptr};
    ConvertRgb565ToRgb24(untouched.data(), &noRows);
    const ekPixelBuffer flat{3, 0, 6, rows};
    ConvertRgb565ToRgb24(untouched.data(), &flat);
    EXPECT_EQ(std::vector<uint8_t>(18, 7), untouched);
}

TEST_F(ScreenShots, NumbersContinueAfterTheFilesThereAndOnlyGrow) {
    for (int n = 0; n <= 4; ++n)
        dir.write("ScreenShots/Screen000" + std::to_string(n) + ".jpg", "old");
    FrameVideo video(8, 8);
    ScreenShotWriter writer;
    // Files 0 to 4 are there, so a writer with no start number has to pass them all and take 5,
    // leaving the old ones untouched.
    ASSERT_EQ(1, writer.Save(&video, nullptr));
    EXPECT_TRUE(Exists(5));
    EXPECT_EQ("old", dir.read("ScreenShots/Screen0004.jpg"));
    // Removing the newest file opens a gap at 5, and the same writer must still go on to 6.
    ASSERT_TRUE(platform::removeFile("ScreenShots\\Screen0005.jpg"));
    ASSERT_EQ(1, writer.Save(&video, nullptr));
    EXPECT_TRUE(Exists(6)) << "the counter only grows";
    EXPECT_FALSE(Exists(5));

    // Four digits are a minimum width, not a limit, so the number is written out whole.
    ScreenShotWriter late(10000);
    ASSERT_EQ(1, late.Save(&video, nullptr));
    EXPECT_TRUE(platform::fileExists("ScreenShots/Screen10000.jpg")) << "five digits from 10000";
    EXPECT_TRUE(Beeps().empty());
}

TEST_F(ScreenShots, TheFileIsABaselineJpegOfTheFrameAtQuality90) {
    // 802 is no multiple of 4: the rows are packed in the copy and in the
    // writer alike.
    FrameVideo video(802, 5);
    for (int y = 0; y < video.height; ++y)
        for (int x = 0; x < video.width; ++x)
            video.rows[size_t(y)][x] = Smooth(x, y, video.width);
    std::vector<uint8_t> expected(size_t(video.width) * size_t(video.height) * 3);
    ekPixelBuffer original{video.width, video.height, video.width * 2, video.rows.data()};
    // The expected bytes are made before Save, because Present draws over the pixels.
    ConvertRgb565ToRgb24(expected.data(), &original);

    ChatLines chat;
    ScreenShotWriter writer(7);
    ASSERT_EQ(1, writer.Save(&video, &chat));
    // The lock is paired with exactly one Present, and comes before it.
    EXPECT_EQ((std::vector<std::string>{"lock", "present"}), video.log);
    ASSERT_EQ(1u, chat.lines.size());
    EXPECT_EQ("截图 7 已保存", chat.lines[0].first);
    EXPECT_EQ(9, chat.lines[0].second);

    const std::string bytes = dir.read("ScreenShots/Screen0007.jpg");
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_NE(std::string::npos, bytes.find("\xFF\xC0", 0, 2)) << "a baseline frame header";
    const Decoded d = Decode(bytes);
    EXPECT_FALSE(d.progressive);
    ASSERT_EQ(802, d.width);
    ASSERT_EQ(5, d.height);
    ASSERT_EQ(3, d.components);
    // Quality 90 scales the standard luminance table by 20%.
    const int standard[8] = {16, 11, 10, 16, 24, 40, 51, 61};
    ASSERT_EQ(64u, d.quant.size());
    // Worked through for the first entry: (16 * 20 + 50) / 100 = 3, and for the last one (61 * 20
    // + 50) / 100 = 12. Only the first row of the table is compared.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(std::max(1, (standard[i] * 20 + 50) / 100), d.quant[size_t(i)]) << i;
    // The frame as it was when locked, within what JPEG loses.
    long total = 0;
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const int e = std::abs(int(d.rgb[i]) - int(expected[i]));
        total += e;
        worst = std::max(worst, e);
    }
    // The mean bounds the general loss, and the worst value catches a few badly wrong pixels that
    // a mean would hide. A frame read after Present would be 16, 68, 160 throughout and break both
    // limits.
    EXPECT_LT(double(total) / double(expected.size()), 3.0);
    EXPECT_LT(worst, 32);
}

// Save can fail at three stages: no video object, no buffer, no file. Each must return 0, beep
// once and leave the chat alone.
TEST_F(ScreenShots, AFailureBeepsAndLeavesNoFile) {
    ChatLines chat;
    ScreenShotWriter writer;
    EXPECT_EQ(0, writer.Save(nullptr, &chat)) << "no video object";
    FrameVideo video(4, 4);
    video.failLock = true;
    EXPECT_EQ(0, writer.Save(&video, &chat)) << "no render buffer";
    EXPECT_EQ((std::vector<std::string>{"lock"}), video.log) << "nothing locked, nothing presented";
    EXPECT_EQ((std::vector<int>{0x10, 0x10}), Beeps());
    EXPECT_FALSE(Exists(0));
    EXPECT_FALSE(Exists(1));
    EXPECT_TRUE(chat.lines.empty());

    // No folder to write in.
    ektest::TempDir other(true);
    // A plain file takes the folder's name, so the folder cannot be made. The lock works this
    // time, which moves the failure on to the file.
    other.write("ScreenShots", "a file where the folder should be");
    video.failLock = false;
    EXPECT_EQ(0, ScreenShotWriter().Save(&video, &chat));
    // The beeps were not cleared in between, so this is the two from above and one more.
    EXPECT_EQ(3u, Beeps().size());
    EXPECT_TRUE(chat.lines.empty());
}

TEST(JpegWriter, RefusesWhatItCannotWriteAndSurvivesAWriteError) {
    const std::vector<uint8_t> rgb(64 * 64 * 3, 100);
    // The missing file is tested before /dev/full is opened, so this check runs on systems without
    // that device too.
    EXPECT_EQ(-1, WriteJpegFile(rgb.data(), nullptr, 64, 64, 90));
    FILE* full = std::fopen("/dev/full", "wb");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    // Every write to /dev/full fails for lack of space. Without a stream buffer the error comes up
    // during the encoding instead of waiting for a flush, and the call must stand before any other
    // use of the stream.
    std::setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(-2, WriteJpegFile(nullptr, full, 64, 64, 90));
    EXPECT_EQ(-2, WriteJpegFile(rgb.data(), full, 0, 64, 90));
    EXPECT_EQ(-3, WriteJpegFile(rgb.data(), full, 64, 64, 90)) << "the encoder's error comes back, no exit";
    std::fclose(full);
}

TEST_F(ScreenShots, TheProgramsScreenshotTakesThePublishedVideoAndTheChat) {
    ekCreateRegistry();
    FrameVideo video(16, 16);
    // SaveScreenshot takes no arguments: it finds the video under this registered name and the
    // chat through the global pointer, so both are set first.
    ekGetRegistry()->RegisterObject(&video, "IVideo");
    ChatLines chat;
    g_pChatChannels = &chat;
    SaveScreenshot();
    // The pointer leads to a local object, so it is cleared before that goes out of scope.
    g_pChatChannels = nullptr;
    EXPECT_EQ((std::vector<std::string>{"lock", "present"}), video.log);
    ASSERT_EQ(1u, chat.lines.size());
    EXPECT_TRUE(Beeps().empty());
    // The registry is let go while the video registered in it still exists.
    if (IICF* registry = ekGetRegistry()) {
        ekSetRegistry(nullptr);
        registry->Release();
    }
}

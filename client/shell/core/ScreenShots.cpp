/*
 * Saves the current video frame as a numbered JPEG. Save finds a free number and opens the file,
 * CopyFrame copies the locked frame out as 24-bit RGB, and WriteJpegFile compresses it. A failure
 * after the file was opened removes the file again, and only a complete picture is announced in
 * the chat.
 */
#include "client/shell/core/ScreenShots.h"

#include <jpeglib.h>

#include <climits>
#include <csetjmp>
#include <new>
#include <string>
#include <vector>

#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/text/GameString.h"
#include "include/IVideo.h"
#include "platform/File.h"
#include "platform/MessageBox.h"

namespace {

// The standard error manager ends the process on an error; this one
// jumps back to WriteJpegFile instead.
struct JpegError {
    // Must stay the first member: JumpBack turns the library's pointer to it back into a
    // JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

void Quiet(j_common_ptr, int) {}

// Lock, copy, then Present: the pixels are read while the buffer is ours.
bool CopyFrame(IVideo* video, std::vector<uint8_t>* rgb, int* width, int* height) {
    if (!video)
        return false;
    ekPixelBuffer* buffer = video->Lock();
    if (!buffer)
        return false;
    bool copied = false;
    if (buffer->rows && buffer->width > 0 && buffer->height > 0) {
        try {
            // Three bytes a pixel without row padding, the layout WriteJpegFile expects. When
            // memory runs out the frame counts as not copied, but Present below still follows the
            // Lock.
            rgb->assign(size_t(buffer->width) * size_t(buffer->height) * 3, 0);
            ConvertRgb565ToRgb24(rgb->data(), buffer);
            *width = buffer->width;
            *height = buffer->height;
            copied = true;
        } catch (const std::bad_alloc&) {
            rgb->clear();
        }
    }
    video->Present();
    return copied;
}

}  // namespace

void ConvertRgb565ToRgb24(uint8_t* destination, const ekPixelBuffer* buffer) {
    if (!destination || !buffer || !buffer->rows || buffer->height <= 0 || buffer->width <= 0)
        return;
    uint8_t* out = destination;
    for (int y = 0; y < buffer->height; ++y) {
        const uint16_t* row = buffer->rows[y];
        for (int x = 0; x < buffer->width; ++x) {
            // Red and blue keep five bits and green six, moved to the top of each byte with the
            // low bits left zero: 0xFFFF becomes F8 FC F8, and 0xF800 becomes F8 00 00.
            const uint16_t p = row[x];
            *out++ = uint8_t((p >> 8) & 0xF8);
            *out++ = uint8_t((p >> 3) & 0xFC);
            *out++ = uint8_t((p << 3) & 0xFF);
        }
    }
}

int WriteJpegFile(const uint8_t* rows, FILE* file, int width, int height, int quality) {
    if (!file)
        return -1;
    if (!rows || width <= 0 || height <= 0)
        return -2;
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpBack;
    error.manager.emit_message = Quiet;
    // Everything the jump comes back to is set before setjmp.
    if (setjmp(error.back)) {
        // Also reached when creating the compressor fails; info starts zeroed, so there is then
        // nothing to free. The file stays open, as closing it is the caller's part.
        jpeg_destroy_compress(&info);
        return -3;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before, and the quality after,
    // since the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = size_t(width) * 3;
    while (info.next_scanline < info.image_height) {
        // The library takes a non-const row but only reads it. It advances next_scanline itself,
        // which ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(rows + size_t(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

int ScreenShotWriter::Save(IVideo* video, IChatChannels* chat) {
    platform::createDirectory(kFolder);
    char name[64];
    // Starts at the remembered number and skips files already there: with Screen0000 and
    // Screen0001 present, the first shot becomes Screen0002.
    for (;;) {
        std::snprintf(name, sizeof name, "ScreenShots\\Screen%04d.jpg", m_nCounter);
        if (!platform::fileExists(name))
            break;
        if (m_nCounter == INT_MAX) {
            platform::messageBeep(kErrorBeep);
            return 0;
        }
        ++m_nCounter;
    }
    const std::string path = platform::resolvePath(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        platform::messageBeep(kErrorBeep);
        return 0;
    }
    // The number is taken now, so the next screenshot never reuses it.
    const int number = m_nCounter;
    if (m_nCounter < INT_MAX)
        ++m_nCounter;

    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    int result = CopyFrame(video, &rgb, &width, &height) ? WriteJpegFile(rgb.data(), file, width, height, kQuality)
                                                         : -2;
    // Closing writes out what is still buffered, so a full disk may show only here; an earlier
    // error code is kept.
    if (std::fclose(file) != 0 && result == 0)
        result = -3;
    if (result != 0) {
        // Removed only after the close. This also covers a null video object, where the file was
        // made but no frame could be copied.
        platform::removeFile(name);
        platform::messageBeep(kErrorBeep);
        return 0;
    }
    if (chat) {
        char text[kMessageSize];
        ekFormatTo(text, sizeof text, GAME_TEXT("STR_SCREENSHOT_SAVED"), number);
        chat->AddChannelMessage(text, kChatChannel);
    }
    return 1;
}

void SaveScreenshot() {
    // Static, so the counter lasts between shots and the search does not begin at the first number
    // each time.
    static ScreenShotWriter s_writer;
    IVideo* video = ekGetPublished<IVideo>("IVideo");
    s_writer.Save(video, g_pChatChannels);
    if (video)
        video->Release();
}

// The media graph's video renderer: it takes 24-bit RGB video of the
// video-info form only and keeps the latest frame as an RGB565 pixel
// buffer, which DrawVideo copies out. No decoder here delivers video, so
// in practice it stays without a frame; it is kept whole for the day one
// does.
#pragma once
#include <cstdint>
#include <mutex>

#include "include/ekPixelBuffer.h"

enum {
    kRendererOk = 0,
    kRendererPointer = int(0x80004003u),
    kRendererInvalidArg = int(0x80070057u),
    kRendererFail = int(0x80004005u),
};

// The class id the renderer is known by.
extern const char* const kVideoRendererClassId;

enum VideoMajorType { kMediaTypeVideo = 1, kMediaTypeAudio = 2 };
enum VideoSubtype { kSubtypeRgb24 = 1, kSubtypeRgb565 = 2, kSubtypeYuy2 = 3 };
enum VideoFormatType { kFormatVideoInfo = 1, kFormatWaveFormat = 2 };

struct VideoMediaType {
    int majorType = kMediaTypeVideo;
    int subtype = kSubtypeRgb24;
    int formatType = kFormatVideoInfo;
    // The bitmap header of the video-info format; a negative height is a
    // top-down picture.
    int32_t width = 0;
    int32_t height = 0;
};

struct VideoSample {
    const uint8_t* data = nullptr;
    int64_t size = 0;
};

class ekVideoRenderer {
public:
    ekVideoRenderer() = default;
    ~ekVideoRenderer();

    int CheckMediaType(const VideoMediaType* type) const;
    // Takes the frame size and stride, and makes a new frame buffer.
    int SetMediaType(const VideoMediaType* type);
    int DoRenderSample(const VideoSample* sample);

    // Copies the frame centred onto the target (alpha 255, clipped); false
    // without a frame.
    bool DrawTo(ekPixelBuffer* target);

    int Stride() const { return m_nStride; }
    // The frame buffer (tests); null until a media type was set.
    const ekPixelBuffer* Frame() const { return m_pFrame; }

    ekVideoRenderer(const ekVideoRenderer&) = delete;
    ekVideoRenderer& operator=(const ekVideoRenderer&) = delete;

private:
    void FreeFrame();

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nStride = 0;
    ekPixelBuffer* m_pFrame = nullptr;
    mutable std::mutex m_lock;
};

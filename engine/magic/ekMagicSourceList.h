// The sources of a magic project: MGFF images opened in an image cache
// and probed WAVE sounds, each with a rate and a duration.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/image/ekImageSource.h"
#include "engine/magic/ekMagicPath.h"

enum { kMagicSourceImage = 0, kMagicSourceWave = 1 };

struct mgSourceRecord {
    int32_t handle = -1;  // in the image cache; -1 for a wave
    char path[260] = {};  // relative to the program folder: ".\magic\x.mgff"
    int32_t type = kMagicSourceImage;
    int32_t fileSize = 0;
    int32_t rate = 0;      // frames per second
    int32_t duration = 0;  // ms
};

class mgSource {
public:
    mgSource();
    ~mgSource();

    // Closes every image, empties the list and unarms it.
    void ReleaseImages();
    // Arms the list; 0 (unarmed) for a null cache or a maximum of 0.
    int Reset(int maximum, ekImageSource* cache);
    // The new source's index, or -1.
    int AddSource(const char* fileName);
    // Holds the place of a source that could not be added, so that later
    // sources keep the indices the keys name them by: draws and sounds
    // nothing, lasts 0 ms.
    int AddPlaceholder();

    int GetCount() const { return int(m_records.size()); }
    int GetMaximum() const { return m_nMaximum; }
    // Out of range: a static empty record.
    const mgSourceRecord& GetSourceRecord(int index) const;
    int GetSourceType(int index) const;
    int GetSourceLength(int index) const;
    int SetRate(int index, int rate);
    int GetRate(int index) const;
    int SetFrame(int index, int frame);
    const ekImageFrame* GetCurrentFrame(int index) const;

    mgSource(const mgSource&) = delete;
    mgSource& operator=(const mgSource&) = delete;

private:
    bool InRange(int index) const { return index >= 0 && index < GetCount(); }
    int AddWave(const char* fileName, mgSourceRecord* record);
    int AddImage(const char* fileName, mgSourceRecord* record);

    int32_t m_nMaximum = 0;
    ekImageSource* m_pCache = nullptr;  // borrowed
    std::vector<mgSourceRecord> m_records;
    mgPathInfo m_base;
};

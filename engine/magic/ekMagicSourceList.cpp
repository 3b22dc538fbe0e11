/*
 * Builds the list of images and sounds that keys name by index. Reset must arm the list before
 * AddSource accepts anything, since the maximum starts at 0. AddSource makes the checks common to
 * both kinds, then AddWave or AddImage completes the record and appends it. An image stays open in
 * the borrowed cache under its handle until ReleaseImages, while a wave is only probed for its
 * length. Records are never removed singly, so an index holds until the whole list is released.
 */
#include "engine/magic/ekMagicSourceList.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "base/ekFile.h"
#include "base/ekReport.h"
#include "engine/core/ekWaveFile.h"

mgSource::mgSource() {
    char folder[kMaxPath] = {};
    ekGetModuleFolder(folder);
    // The base for relative paths is the module folder cut at its last separator: "C:\a\b" would
    // give "C:\a".
    char* cut = std::strrchr(folder, '\\');
    if (!cut)
        cut = std::strrchr(folder, '/');
    if (cut)
        *cut = '\0';
    m_base.Split(folder);
}

mgSource::~mgSource() { ReleaseImages(); }

// Does nothing on an unarmed list, so the destructor may follow an explicit release. Records
// without an image pass handle -1 to Close, and the cache must outlive the armed list.
void mgSource::ReleaseImages() {
    if (!m_pCache)
        return;
    for (const mgSourceRecord& r : m_records)
        m_pCache->Close(r.handle);
    m_records.clear();
    m_nMaximum = 0;
    m_pCache = nullptr;
}

int mgSource::Reset(int maximum, ekImageSource* cache) {
    // Runs before the arguments are checked, so a refused call still leaves the list empty and
    // unarmed.
    ReleaseImages();
    if (!cache || maximum == 0)
        return 0;
    m_nMaximum = maximum;
    m_pCache = cache;
    m_records.clear();
    return 1;
}

int mgSource::AddSource(const char* fileName) {
    if (!fileName)
        return -1;
    if (GetCount() >= m_nMaximum) {
        ekReport(kLevelError, "mgSource::AddSource(filename = %s) failed: beyound max source count!", fileName);
        return -1;
    }
    // A name from data must stay inside the client folder; it is not even
    // opened otherwise.
    if (!mgIsContainedName(fileName) || std::strlen(fileName) > kMaxPath - 1) {
        ekReport(kLevelError, "mgSource::AddSource(filename = %s) failed: The source is on another drive!", fileName);
        return -1;
    }
    mgSourceRecord record;
    {
        ekFile file;
        if (!file.OpenRead(fileName) || file.IsEOF())
            return -1;
        record.fileSize = file.GetSize();
    }
    if (!m_base.MakeRelativePath(fileName)) {
        ekReport(kLevelError, "mgSource::AddSource(filename = %s) failed: The source is on another drive!", fileName);
        return -1;
    }
    std::string path = std::string(m_base.relativeFolder) + m_base.fileName + m_base.extension;
    std::strncpy(record.path, path.c_str(), sizeof record.path - 1);
    const char* dot = std::strrchr(fileName, '.');
    if (!dot)
        return -1;
    return strcasecmp(dot, ".wav") == 0 ? AddWave(fileName, &record) : AddImage(fileName, &record);
}

int mgSource::AddWave(const char* fileName, mgSourceRecord* record) {
    ekWaveFile wave;
    wave.Open(kWaveRead, fileName, nullptr);
    const ekWaveFormat* format = wave.GetFormat();
    // A rate of 0 would make the duration a division by zero.
    if (!format || format->avgBytesPerSec == 0) {
        ekReport(kLevelError, "mgSource::AddSource(filename = %s) failed: The source is a invalid wav file!",
                 fileName);
        return -1;
    }
    if (format->channels >= 2) {
        ekReport(kLevelError, "mgSource::AddSource(filename = %s) failed: Wave file must be mono for 3D control.",
                 fileName);
        return -1;
    }
    if (format->formatTag != 1) {
        ekReport(kLevelError, "mgSource::AddSource(filename = %s) failed: Wave file must be PCM format.", fileName);
        return -1;
    }
    // Rounded down plus 1 ms: 22050 bytes at 44100 bytes per second give 500 + 1 = 501. The cap is
    // needed because converting a larger double to int32_t is undefined.
    double ms = std::floor(double(wave.GetDataSize()) * 1000.0 / double(format->avgBytesPerSec)) + 1.0;
    record->duration = ms > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(ms);
    record->type = kMagicSourceWave;
    record->rate = 0;
    wave.Close();
    m_records.push_back(*record);
    return GetCount() - 1;
}

int mgSource::AddImage(const char* fileName, mgSourceRecord* record) {
    int handle = m_pCache->Open(fileName, nullptr, 0);
    if (handle < 0)
        return -1;
    record->handle = handle;
    record->type = kMagicSourceImage;
    record->rate = 20;
    // At the starting rate of 20, 30 frames last 1500 ms; the 64-bit product keeps a large frame
    // count from overflowing.
    record->duration = int32_t(int64_t(m_pCache->GetFrameCount(handle)) * 1000 / 20);
    m_records.push_back(*record);
    return GetCount() - 1;
}

int mgSource::AddPlaceholder() {
    m_records.push_back(mgSourceRecord());
    return GetCount() - 1;
}

// The reference points into the vector, so adding or releasing sources may leave it dangling.
const mgSourceRecord& mgSource::GetSourceRecord(int index) const {
    static const mgSourceRecord s_empty;
    return InRange(index) ? m_records[size_t(index)] : s_empty;
}

int mgSource::GetSourceType(int index) const { return InRange(index) ? m_records[size_t(index)].type : 0; }

int mgSource::GetSourceLength(int index) const { return InRange(index) ? m_records[size_t(index)].duration : 0; }

// Recomputes the duration from the new rate: 30 frames at 10 per second last 3000 ms. A record
// with handle -1 counts as 0 frames and gets a duration of 0.
int mgSource::SetRate(int index, int rate) {
    // A negative rate from data would give negative frames and durations.
    if (!InRange(index) || rate <= 0)
        return 0;
    mgSourceRecord& r = m_records[size_t(index)];
    r.rate = rate;
    int frames = m_pCache && r.handle >= 0 ? m_pCache->GetFrameCount(r.handle) : 0;
    r.duration = int32_t(int64_t(frames) * 1000 / rate);
    return 1;
}

int mgSource::GetRate(int index) const { return InRange(index) ? m_records[size_t(index)].rate : 0; }

// The frame goes to the cache under the source's handle, not into the record; GetCurrentFrame asks
// the cache for it.
int mgSource::SetFrame(int index, int frame) {
    if (!InRange(index))
        return 0;
    if (m_pCache)
        m_pCache->SetFrame(m_records[size_t(index)].handle, frame);
    return 1;
}

const ekImageFrame* mgSource::GetCurrentFrame(int index) const {
    if (!InRange(index) || !m_pCache)
        return nullptr;
    return m_pCache->GetCurrentFrame(m_records[size_t(index)].handle);
}

/*
 * Loads a magic project into a source list and three key tracks. LoadFromFile reads the whole file
 * into memory and LoadFromBytes parses it through Reader, which refuses a read past the end. The
 * header gives the offset of the source table; the project value and the tracks follow directly
 * behind it. Sources have to be loaded before keys, because key indices are checked against their
 * count. A failure part way returns 0 and leaves the lists as far as they were filled.
 */
#include "engine/magic/ekMagicProject.h"

#include <new>
#include <string>
#include <vector>

#include "base/ekFile.h"
#include "base/ekLittleEndian.h"
#include "base/ekReport.h"

namespace {

// Project files are small; anything near this is not one.
constexpr int kMaxProjectBytes = 64 << 20;

// Bounded reads over the file's bytes: a field past the end fails.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Seek(size_t pos) {
        // The end itself is a valid position; the next read there fails.
        if (pos > m_size)
            return false;
        m_pos = pos;
        return true;
    }
    bool Take(size_t n, const uint8_t** out) {
        // m_pos does not pass m_size, so the subtraction cannot wrap, whereas m_pos + n could for
        // a huge n.
        if (n > m_size - m_pos)
            return false;
        *out = m_data + m_pos;
        m_pos += n;
        return true;
    }
    bool U32(uint32_t* v) {
        const uint8_t* p;
        if (!Take(4, &p))
            return false;
        *v = ekGetLE32(p);
        return true;
    }
    size_t Left() const { return m_size - m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

void reportBadFormat(const char* name) {
    ekReport(kLevelError, "mgProject::LoadFromFile(%s) failed: Invalid file format or crashed!", name);
}

}  // namespace

int mgProject::LoadFromFile(const char* path) {
    std::vector<uint8_t> bytes;
    {
        ekFile file;
        bool ok = path && file.OpenRead(path);
        int size = ok ? file.GetSize() : 0;
        ok = ok && size >= 0 && size <= kMaxProjectBytes;
        if (ok) {
            try {
                // A size under the limit can still fail to allocate; that is reported like an
                // unreadable file.
                bytes.resize(size_t(size));
            } catch (const std::bad_alloc&) {
                ok = false;
            }
        }
        // An empty file passes here and fails on the header in LoadFromBytes.
        if (ok && size > 0)
            ok = file.Read(bytes.data(), size) != 0;
        if (!ok) {
            ekReport(kLevelError, "mgProject::LoadFromFile(%s) failed: Invalid file or crashed!", path ? path : "");
            return 0;
        }
    }
    return LoadFromBytes(path, bytes.data(), bytes.size());
}

// The name is used for messages only. Lists given from outside are filled in place; otherwise new
// ones replace those of an earlier load.
int mgProject::LoadFromBytes(const char* name, const uint8_t* data, size_t size) {
    if (!name)
        name = "";
    if (!m_pExtSources)
        m_ownSources.reset(new mgSource);
    if (!m_pExtTracks)
        m_ownTracks.reset(new mgTrackSet);
    mgSource* sources = GetSourceList();
    mgTrackSet* tracks = GetTrackSet();

    Reader in(data, size);
    const uint8_t* header;
    if (!in.Take(kMagicHeaderSize, &header)) {
        reportBadFormat(name);
        return 0;
    }
    if (ekGetLE32(header + 4) != kMagicFileMagic) {
        reportBadFormat(name);
        return 0;
    }
    if (ekGetLE32(header + 8) != kMagicFileVersion) {
        ekReport(kLevelError, "mgProject::LoadFromFile(%s) failed: Invalid file version or crashed!", name);
        return 0;
    }
    uint32_t count = 0, maximum = 0;
    // An entry takes at least 12 bytes, so 120 bytes left allow at most 10 entries. A false count
    // is turned down before the list is set up.
    if (!in.Seek(ekGetLE32(header)) || !in.U32(&count) || !in.U32(&maximum) ||
        count > in.Left() / kMagicSourceEntrySize) {
        reportBadFormat(name);
        return 0;
    }
    sources->Reset(int(maximum), m_pCache);

    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry;
        const uint8_t* text;
        if (!in.Take(kMagicSourceEntrySize, &entry)) {
            reportBadFormat(name);
            return 0;
        }
        // A rate of 0 leaves the one the source got from AddSource.
        uint32_t rate = ekGetLE32(entry + 4);
        uint32_t length = ekGetLE32(entry + 8);
        // The name is taken before its length is judged, so the reader stands at the next entry
        // even when the name is too long to use.
        if (!in.Take(length, &text)) {
            reportBadFormat(name);
            return 0;
        }
        int index = -1;
        if (length > kMagicMaxNameLength) {
            ekReport(kLevelError, "mgProject::LoadFromFile(%s) failed: source %u has a name of %u bytes!", name, i,
                     length);
        } else {
            // The name has no terminator of its own in the file; the string adds it.
            std::string file(reinterpret_cast<const char*>(text), length);
            index = sources->AddSource(file.c_str());
        }
        // A failed source keeps its place: keys name sources by position.
        if (index < 0)
            sources->AddPlaceholder();
        else if (rate != 0)
            sources->SetRate(index, int(rate));
    }

    const uint8_t* value;
    if (!in.Take(kMagicValueBlockSize, &value)) {
        reportBadFormat(name);
        return 0;
    }
    tracks->projectValue = int32_t(ekGetLE32(value));

    for (int t = 0; t < int(kMagicTrackCount); ++t) {
        mgTrack* track = tracks->GetTrack(t);
        // A track set given from outside may still hold the keys of an earlier load.
        track->Clear();
        const uint8_t* head;
        if (!in.Take(kMagicTrackHeaderSize, &head)) {
            reportBadFormat(name);
            return 0;
        }
        track->valueA = ekGetLE32(head);
        track->valueB = ekGetLE32(head + 4);
        int32_t keys = int32_t(ekGetLE32(head + 8));
        // Bounds the loop by the bytes left: 400 bytes hold at most 10 keys. A negative count runs
        // no loop and leaves the track empty.
        if (keys > 0 && uint32_t(keys) > in.Left() / kMagicKeySize) {
            reportBadFormat(name);
            return 0;
        }
        for (int32_t i = 0; i < keys; ++i) {
            const uint8_t* raw = nullptr;
            if (!in.Take(kMagicKeySize, &raw))
                return 0;  // counted against the file above
            mgKey key;
            key.flags = ekGetLE32(raw);
            key.start = int32_t(ekGetLE32(raw + 4));
            // Only a key without flags has data. For a divider or skipped key the 32 bytes are
            // passed over and data stays null, which users of GetKeyData have to allow for.
            if (key.flags == 0) {
                key.data.reset(new mgKeyData);
                key.data->Decode(raw + 8);
                // Indices the source list does not hold name nothing.
                if (key.data->source >= sources->GetCount())
                    key.data->source = -1;
                // -1 already means no sound; anything below it or past the list becomes the same.
                if (key.data->sound >= sources->GetCount() || key.data->sound < -1)
                    key.data->sound = -1;
                if (key.data->source < -1)
                    key.data->source = -1;
            }
            // Inserted at its file position, since the order of the keys is the order they are
            // drawn in and sets their place around the divider.
            track->InsertKey(i, std::move(key));
        }
    }
    return 1;
}

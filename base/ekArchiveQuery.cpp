// Header fields of an archive file, read without mounting it.
#include "base/ekArchive.h"
#include "base/ekArchiveFormat.h"
#include "base/ekReport.h"
#include "platform/File.h"

namespace {

// Reads one header field straight from an archive file, without mounting it or taking the
// manager's lock. The public getters differ only in the field and name they hand to QueryHeader,
// which opens the file and has ReadHeaderAt look for the magic at base. With base 0 and no magic
// there, the last four bytes of the file are tried as the header's offset. Failures return 0, a
// value the stored field may also hold.
enum { kFieldFlag, kFieldHashCount, kFieldVersion };

// crashed separates a header that could not be read in full from one that was read but lacks the
// magic; only the second lets the caller go on to the trailer.
bool ReadHeaderAt(platform::File& file, uint64_t base, ekArchiveHeader* header, bool* crashed) {
    uint8_t raw[kArchiveHeaderSize];
    *crashed = false;
    if (!file.seek64(int64_t(base), platform::SeekOrigin::Begin) || file.read(raw, sizeof raw) != int64_t(sizeof raw)) {
        *crashed = true;
        return false;
    }
    header->Read(raw);
    return header->HasMagic();
}

}  // namespace

uint32_t ekArchive::QueryHeader(const char* path, uint32_t base, const char* method, int field) {
    if (!path || !*path) {
        ekReport(kLevelWarning, "ekArchive::%s():Open null file!", method);
        return 0;
    }
    platform::File file;
    if (!file.open(path, platform::Access::Read, platform::Share::Read, platform::Disposition::OpenExisting)) {
        ekReport(kLevelError, "ekArchive::%s(%s):Open file failed!", method, path);
        return 0;
    }
    ekArchiveHeader header;
    bool crashed = false;
    bool found = ReadHeaderAt(file, base, &header, &crashed);
    if (!found && crashed) {
        ekReport(kLevelError, "ekArchive::%s(%s):file crashed!", method, path);
        return 0;
    }
    int64_t size = file.size64();
    if (!found && base == 0 && size >= 4) {
        uint8_t trailer[4];
        if (file.seek64(size - 4, platform::SeekOrigin::Begin) && file.read(trailer, 4) == 4) {
            uint32_t at = ekGetLE32(trailer);
            // UpdateArchiveFileSize writes this trailer for an archive at a nonzero base, so one
            // at 1000 ends in 1000. Zero would only repeat the lookup already made.
            if (at != 0 && at < uint64_t(size))
                found = ReadHeaderAt(file, at, &header, &crashed);
        }
    }
    if (!found) {
        ekReport(kLevelError, "ekArchive::%s(%s):bad file format!", method, path);
        return 0;
    }
    switch (field) {
    case kFieldFlag:
        return header.flag;
    case kFieldHashCount:
        return header.hashCount;
    default:
        return header.version;
    }
}

uint32_t ekArchive::GetArchiveFlag(const char* path, uint32_t base) {
    return QueryHeader(path, base, "GetArchiveFlag", kFieldFlag);
}

uint32_t ekArchive::GetArchiveHashTableSize(const char* path, uint32_t base) {
    return QueryHeader(path, base, "GetArchiveHashTableSize", kFieldHashCount);
}

uint32_t ekArchive::GetArchiveVersion(const char* path, uint32_t base) {
    return QueryHeader(path, base, "GetArchiveVersion", kFieldVersion);
}

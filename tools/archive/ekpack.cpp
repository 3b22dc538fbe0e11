// Command-line front end of the archive writer.
//   ekpack pack <archive> <folder> [slots] [flag]
//   ekpack list <archive>
//   ekpack extract <archive> <entry> <output file>
//   ekpack extract <archive> <output folder>
// Every entry read back is checked against its size and its digest: a
// damaged archive is reported and the exit status is 1, never a short or
// wrong file with status 0.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ekArchive.h"
#include "base/ekArchiveBuilder.h"
#include "base/ekArchiveFormat.h"
#include "base/ekReport.h"
#include "platform/File.h"

namespace fs = std::filesystem;

namespace {

void PrintReport(int, int, const char* text) { fprintf(stderr, "%s\n", text); }

int Usage() {
    fprintf(stderr,
            "usage: ekpack pack <archive> <folder> [slots] [flag]\n"
            "       ekpack list <archive>\n"
            "       ekpack extract <archive> <entry> <output file>\n"
            "       ekpack extract <archive> <output folder>\n");
    return 2;
}

// A whole unsigned number (decimal, or hexadecimal after "0x"); false for
// anything else or a value above max.
bool ParseNumber(const char* text, uint64_t max, uint64_t* out) {
    if (!text || !*text || *text == '-' || *text == '+')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = strtoull(text, &end, 0);
    if (errno || !end || *end || v > max)
        return false;
    *out = v;
    return true;
}

// Every file below folder, as archive names with "\" between folders; the
// archive itself is left out when it lies inside the folder.
bool Collect(const fs::path& folder, const fs::path& archive, std::vector<std::pair<std::string, std::string>>* files) {
    std::error_code ec;
    const fs::path self = fs::weakly_canonical(fs::absolute(archive, ec), ec);
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        std::error_code same;
        if (fs::weakly_canonical(it->path(), same) == self)
            continue;
        std::string name = fs::relative(it->path(), folder).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        files->push_back({name, it->path().string()});
    }
    std::sort(files->begin(), files->end());
    return !ec;
}

// The name as the archive keys it: leading ".", "/" and "\" dropped.
size_t StoredLength(const std::string& name) {
    const size_t start = name.find_first_not_of("./\\");
    return start == std::string::npos ? 0 : name.size() - start;
}

int Pack(const char* archivePath, const char* folder, const char* slotText, const char* flagText) {
    std::vector<std::pair<std::string, std::string>> files;
    if (!Collect(folder, archivePath, &files)) {
        fprintf(stderr, "ekpack: cannot read folder %s\n", folder);
        return 1;
    }
    int refused = 0;
    for (const auto& file : files) {
        const size_t length = StoredLength(file.first);
        if (length > kArchiveMaxName) {
            fprintf(stderr, "ekpack: the entry name %s is %zu characters long; names end at %u\n", file.first.c_str(),
                    length, unsigned(kArchiveMaxName));
            refused = 1;
        } else if (length == 0) {
            fprintf(stderr, "ekpack: %s gives an empty entry name\n", file.second.c_str());
            refused = 1;
        }
    }
    if (refused)
        return 1;
    const uint64_t needed = files.size() + 1;  // and "(filelist)"
    // Each slot takes a hash entry and a file record in a file of at most
    // 4 GiB.
    const uint64_t most = (0xFFFFFFFFull - kArchiveHeaderSize) / (kArchiveHashEntrySize + kArchiveFileRecordSize);
    uint64_t slots = needed, flag = 0;
    if (slotText && (!ParseNumber(slotText, most, &slots) || slots < needed)) {
        fprintf(stderr, "ekpack: the slot count must be a number from %llu (%zu files and the file list) to %llu, not %s\n",
                static_cast<unsigned long long>(needed), files.size(), static_cast<unsigned long long>(most), slotText);
        return 1;
    }
    if (flagText && !ParseNumber(flagText, 0xFFFFFFFFu, &flag)) {
        fprintf(stderr, "ekpack: the flag must be a 32-bit number, not %s\n", flagText);
        return 1;
    }
    ekArchive archive;
    if (!archive.CreateArchive(archivePath, uint32_t(slots), uint32_t(flag)) || !archive.EditArchive(archivePath)) {
        fprintf(stderr, "ekpack: cannot create %s\n", archivePath);
        return 1;
    }
    int failed = 0;
    for (const auto& file : files) {
        if (!archive.AddFile(archivePath, file.second.c_str(), nullptr, file.first.c_str())) {
            fprintf(stderr, "ekpack: cannot add %s\n", file.second.c_str());
            failed = 1;
        }
    }
    archive.CloseAll();
    if (!failed)
        printf("%zu files packed into %s\n", files.size(), archivePath);
    return failed;
}

// Reads the whole entry, handing each piece to sink; an empty text when
// every byte arrived and the stored bytes match the digest, else what is
// wrong.
template <class Sink>
std::string ReadWhole(ekArchive& archive, const char* archivePath, const std::string& name, Sink sink) {
    void* entry = archive.OpenFile(name.c_str());
    if (!entry)
        return "cannot be opened";
    const uint32_t size = archive.GetFileSize(entry);
    std::vector<char> buffer(1 << 20);
    uint64_t total = 0;
    std::string problem;
    for (;;) {
        uint32_t count = uint32_t(buffer.size());
        if (!archive.ReadFile(&count, entry, buffer.data())) {
            problem = "a block cannot be read";
            break;
        }
        if (!count)
            break;
        total += count;
        if (!sink(buffer.data(), count)) {
            problem = "the output cannot be written";
            break;
        }
    }
    archive.CloseFile(entry);
    if (problem.empty() && total != size)
        problem = "holds " + std::to_string(total) + " of its " + std::to_string(size) + " bytes";
    if (problem.empty() && !archive.VerifyFile(archivePath, name.c_str()))
        problem = "does not match its digest";
    return problem;
}

bool Mount(ekArchive& archive, const char* archivePath) {
    if (archive.OpenArchive(archivePath))
        return true;
    fprintf(stderr, "ekpack: %s is not a readable archive\n", archivePath);
    return false;
}

// Mounts the archive and reads the names of its "(filelist)".
bool MountListed(ekArchive& archive, const char* archivePath, std::vector<std::string>* names) {
    if (!Mount(archive, archivePath))
        return false;
    if (ekReadFileList(archive, names))
        return true;
    fprintf(stderr, "ekpack: %s has no readable (filelist)\n", archivePath);
    return false;
}

int List(const char* archivePath) {
    ekArchive archive;
    std::vector<std::string> names;
    if (!MountListed(archive, archivePath, &names))
        return 1;
    int damaged = 0;
    for (const std::string& name : names) {
        void* entry = archive.OpenFile(name.c_str());
        const uint32_t size = entry ? archive.GetFileSize(entry) : 0;
        archive.CloseFile(entry);
        const std::string problem = ReadWhole(archive, archivePath, name, [](const char*, uint32_t) { return true; });
        printf("%10u  %s%s\n", size, name.c_str(), problem.empty() ? "" : "  (damaged)");
        if (!problem.empty()) {
            fprintf(stderr, "ekpack: %s %s\n", name.c_str(), problem.c_str());
            damaged = 1;
        }
    }
    return damaged;
}

// Writes one entry to outPath; a damaged entry leaves no file behind.
bool ExtractTo(ekArchive& archive, const char* archivePath, const std::string& name, const std::string& outPath) {
    FILE* out = fopen(outPath.c_str(), "wb");
    if (!out) {
        fprintf(stderr, "ekpack: cannot write %s\n", outPath.c_str());
        return false;
    }
    std::string problem = ReadWhole(archive, archivePath, name,
                                    [out](const char* data, uint32_t n) { return fwrite(data, 1, n, out) == n; });
    if (fclose(out) != 0 && problem.empty())
        problem = "cannot be written out";
    if (problem.empty())
        return true;
    std::remove(outPath.c_str());
    fprintf(stderr, "ekpack: %s %s; nothing extracted\n", name.c_str(), problem.c_str());
    return false;
}

int Extract(const char* archivePath, const char* name, const char* outPath) {
    ekArchive archive;
    if (!Mount(archive, archivePath))
        return 1;
    void* entry = archive.OpenFile(name);
    if (!entry) {
        fprintf(stderr, "ekpack: %s holds no %s\n", archivePath, name);
        return 1;
    }
    archive.CloseFile(entry);
    return ExtractTo(archive, archivePath, name, outPath) ? 0 : 1;
}

// The path below folder an entry name unpacks to; empty for a name that
// is absolute or climbs out of the folder.
std::string Inside(const fs::path& folder, const std::string& name) {
    std::vector<std::string> parts;
    if (name.empty() || platform::isPathSeparator(name[0]) || (name.size() > 1 && name[1] == ':') ||
        !platform::collapsePath(name.c_str(), &parts, false) || parts.empty())
        return std::string();
    fs::path path = folder;
    for (const std::string& part : parts) path /= part;
    return path.string();
}

int ExtractAll(const char* archivePath, const char* folder) {
    ekArchive archive;
    std::vector<std::string> names;
    if (!MountListed(archive, archivePath, &names))
        return 1;
    int failed = 0;
    size_t written = 0;
    for (const std::string& name : names) {
        const std::string path = Inside(folder, name);
        if (path.empty()) {
            fprintf(stderr, "ekpack: %s would leave %s; not extracted\n", name.c_str(), folder);
            failed = 1;
            continue;
        }
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        if (ExtractTo(archive, archivePath, name, path))
            ++written;
        else
            failed = 1;
    }
    printf("%zu of %zu files extracted into %s\n", written, names.size(), folder);
    return failed;
}

}  // namespace

int main(int argc, char** argv) {
    ekAddReportListener(PrintReport, 0);
    if (argc < 3)
        return Usage();
    std::string command = argv[1];
    if (command == "pack" && argc >= 4 && argc <= 6)
        return Pack(argv[2], argv[3], argc > 4 ? argv[4] : nullptr, argc > 5 ? argv[5] : nullptr);
    if (command == "list" && argc == 3)
        return List(argv[2]);
    if (command == "extract" && argc == 5)
        return Extract(argv[2], argv[3], argv[4]);
    if (command == "extract" && argc == 4)
        return ExtractAll(argv[2], argv[3]);
    return Usage();
}

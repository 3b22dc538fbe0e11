// Command-line front end of the archive writer.
//   ekpack pack <archive> <folder> [slots] [flag]
//   ekpack list <archive>
//   ekpack extract <archive> <entry> <output file>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "base/ekArchive.h"
#include "base/ekArchiveBuilder.h"
#include "base/ekReport.h"

namespace fs = std::filesystem;

namespace {

void PrintReport(int, int, const char* text) { fprintf(stderr, "%s\n", text); }

int Usage() {
    fprintf(stderr,
            "usage: ekpack pack <archive> <folder> [slots] [flag]\n"
            "       ekpack list <archive>\n"
            "       ekpack extract <archive> <entry> <output file>\n");
    return 2;
}

// Every file below folder, as archive names with "\" between folders.
bool Collect(const fs::path& folder, std::vector<std::pair<std::string, std::string>>* files) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        std::string name = fs::relative(it->path(), folder).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        files->push_back({name, it->path().string()});
    }
    std::sort(files->begin(), files->end());
    return !ec;
}

int Pack(const char* archivePath, const char* folder, const char* slotText, const char* flagText) {
    std::vector<std::pair<std::string, std::string>> files;
    if (!Collect(folder, &files)) {
        fprintf(stderr, "ekpack: cannot read folder %s\n", folder);
        return 1;
    }
    uint32_t slots = slotText ? uint32_t(strtoul(slotText, nullptr, 0)) : uint32_t(files.size() + 1);
    uint32_t flag = flagText ? uint32_t(strtoul(flagText, nullptr, 0)) : 0;
    if (slots < files.size() + 1) {
        fprintf(stderr, "ekpack: %zu files and the file list need %zu slots\n", files.size(), files.size() + 1);
        return 1;
    }
    ekArchive archive;
    if (!archive.CreateArchive(archivePath, slots, flag) || !archive.EditArchive(archivePath))
        return 1;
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

int List(const char* archivePath) {
    ekArchive archive;
    if (!archive.OpenArchive(archivePath))
        return 1;
    std::vector<std::string> names;
    if (!ekReadFileList(archive, &names)) {
        fprintf(stderr, "ekpack: %s has no readable (filelist)\n", archivePath);
        return 1;
    }
    for (const std::string& name : names) {
        void* entry = archive.OpenFile(name.c_str());
        printf("%10u  %s%s\n", entry ? archive.GetFileSize(entry) : 0u, name.c_str(),
               entry && archive.VerifyFile(archivePath, name.c_str()) ? "" : "  (damaged)");
        archive.CloseFile(entry);
    }
    return 0;
}

int Extract(const char* archivePath, const char* name, const char* outPath) {
    ekArchive archive;
    if (!archive.OpenArchive(archivePath))
        return 1;
    void* entry = archive.OpenFile(name);
    if (!entry) {
        fprintf(stderr, "ekpack: %s holds no %s\n", archivePath, name);
        return 1;
    }
    FILE* out = fopen(outPath, "wb");
    if (!out) {
        archive.CloseFile(entry);
        fprintf(stderr, "ekpack: cannot write %s\n", outPath);
        return 1;
    }
    std::vector<char> buffer(1 << 20);
    int rc = 0;
    for (;;) {
        uint32_t count = uint32_t(buffer.size());
        if (!archive.ReadFile(&count, entry, buffer.data())) {
            rc = 1;
            break;
        }
        if (!count)
            break;
        if (fwrite(buffer.data(), 1, count, out) != count) {
            rc = 1;
            break;
        }
    }
    archive.CloseFile(entry);
    if (fclose(out) != 0)
        rc = 1;
    if (rc)
        fprintf(stderr, "ekpack: extracting %s failed\n", name);
    return rc;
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
    return Usage();
}

/*
 * Builds an archive from items in memory with a manager of its own, and reads back the names an
 * archive lists. Writing goes from creating the file to mounting it for editing, adding the items
 * and closing; the close finishes the archive, so the file is complete only after it. Reading
 * takes the list entry in fixed-size records.
 */
#include "base/ekArchiveBuilder.h"
#include <cstring>
#include "base/ekArchive.h"
#include "base/ekArchiveFormat.h"
#include "base/ekMemFile.h"
#include "platform/File.h"
#include "platform/TempFile.h"

int ekWriteArchive(const char* path, const std::vector<ekArchiveItem>& items, uint32_t slots, uint32_t flag) {
    if (slots == 0)
        slots = uint32_t(items.size()) + 1;  // and "(filelist)"
    ekArchive manager;
    if (!manager.CreateArchive(path, slots, flag) || !manager.EditArchive(path))
        return 0;
    int ok = 1;
    for (const ekArchiveItem& item : items) {
        ekMemFile file;
        file.SetName(item.name.c_str());
        file.SetTime(item.time);
        if (!item.bytes.empty()) {
            // One failed item does not stop the others, so a result of 0 may leave an archive with
            // part of the items.
            if (!file.SetData(item.bytes.data(), uint32_t(item.bytes.size())) || !manager.AddMemFile(&file, path))
                ok = 0;
            continue;
        }
        // Memory files are never added empty; an empty disk file is.
        std::string empty = platform::createTempFile(platform::tempFolder(), "NEW");
        if (empty.empty() || !manager.AddFile(path, empty.c_str(), nullptr, item.name.c_str()))
            ok = 0;
        if (!empty.empty())
            platform::removeFile(empty.c_str());
    }
    manager.CloseAll();
    return ok;
}

bool ekReadFileList(IArchiveFiles& manager, std::vector<std::string>* names) {
    names->clear();
    void* entry = manager.OpenFile(kArchiveFileList);
    if (!entry)
        return false;
    char record[kArchiveNameRecordSize];
    bool ok = true;
    for (;;) {
        uint32_t count = sizeof record;
        if (!manager.ReadFile(&count, entry, record)) {
            ok = false;
            break;
        }
        // A short read marks the end: three names give three full reads, then a count of 0.
        if (count < sizeof record)
            break;
        names->push_back(std::string(record, strnlen(record, sizeof record)));
    }
    manager.CloseFile(entry);
    return ok;
}

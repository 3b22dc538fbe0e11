/*
 * Keeps one file's bytes in a malloc block that the object owns, filled by SetData or Load and
 * read from a moving position. Both fill paths free the old block first, so a pointer from GetData
 * does not outlive them. The position never passes m_nSize, which keeps the subtraction in Read
 * from wrapping.
 */
#include "base/ekMemFile.h"
#include <cstdlib>
#include <cstring>
#include "base/ekArchive.h"

ekMemFile::~ekMemFile() { Clear(); }

void ekMemFile::Clear() {
    std::free(m_pData);
    m_pData = nullptr;
    m_name.clear();
    m_nSize = 0;
    m_nPos = 0;
}

int ekMemFile::SetData(const void* data, uint32_t size) {
    // Clear empties the name, so it is saved across the call. data must not point into this
    // object's own block, which is freed before the copy.
    std::string name = m_name;
    Clear();
    m_name = name;
    if (!size)
        return 1;
    m_pData = static_cast<uint8_t*>(std::malloc(size));
    if (!m_pData)
        return 0;
    memcpy(m_pData, data, size);
    m_nSize = size;
    return 1;
}

int ekMemFile::Load(const char* name, ekArchive* manager) {
    Clear();
    if (!name || !manager)
        return 0;
    m_name = name;
    void* entry = manager->OpenFile(name);
    if (!entry)
        return 0;
    uint32_t size = manager->GetFileSize(entry);
    // malloc(0) may return null, which would look like a failure; with one byte an empty entry
    // loads, and Read then returns 1 with a count of 0.
    m_pData = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (!m_pData) {
        manager->CloseFile(entry);
        Clear();
        return 0;
    }
    uint32_t done = 0;
    for (;;) {
        // count carries the request in and the bytes delivered out: 4500 bytes go as 2000, 2000
        // and 500, and a count of 0 ends the loop.
        uint32_t count = size - done < 2000 ? size - done : 2000;
        if (!manager->ReadFile(&count, entry, m_pData + done)) {
            manager->CloseFile(entry);
            Clear();
            return 0;
        }
        if (count == 0)
            break;
        done += count;
    }
    m_nSize = done;
    manager->GetEntryTime(entry, &m_time);
    manager->CloseFile(entry);
    m_nPos = 0;
    return 1;
}

int ekMemFile::Read(void* buffer, uint32_t n, uint32_t* count) {
    if (!m_pData)
        return 0;
    uint32_t left = m_nSize - m_nPos;
    uint32_t take = n < left ? n : left;
    memcpy(buffer, m_pData + m_nPos, take);
    m_nPos += take;
    if (count)
        *count = take;
    return 1;
}

void ekMemFile::Seek(uint32_t position) { m_nPos = position < m_nSize ? position : m_nSize; }

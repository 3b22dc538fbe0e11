// A whole file held in memory, with a name and a date: the source of
// ekArchive::AddMemFile, or an archive entry loaded with Load.
#pragma once
#include <cstdint>
#include <string>
#include "base/ekFile.h"

class ekArchive;

class ekMemFile {
public:
    ekMemFile() = default;
    ~ekMemFile();

    // Reads the whole entry name from manager's archives, with its date.
    int Load(const char* name, ekArchive* manager);
    // Copies up to n bytes from the position; 0 without data.
    int Read(void* buffer, uint32_t n, uint32_t* count);
    // Clamped to the size.
    void Seek(uint32_t position);
    uint32_t GetSize() const { return m_nSize; }
    uint32_t GetPosition() const { return m_nPos; }
    const char* GetName() const { return m_name.c_str(); }
    void SetName(const char* name) { m_name = name ? name : ""; }
    // Replaces the content with a copy of data; position 0.
    int SetData(const void* data, uint32_t size);
    const uint8_t* GetData() const { return m_pData; }
    const ekDateTime& GetTime() const { return m_time; }
    void SetTime(const ekDateTime& time) { m_time = time; }
    void Clear();

    ekMemFile(const ekMemFile&) = delete;
    ekMemFile& operator=(const ekMemFile&) = delete;

private:
    ekDateTime m_time = {};
    uint32_t m_nSize = 0;
    std::string m_name;
    uint32_t m_nPos = 0;
    uint8_t* m_pData = nullptr;
};

// The settings file object behind "ISysConfig". The format is line based
// and case-sensitive: "[name]" headers, and key lines matched by prefix.
#pragma once
#include <string>
#include <vector>

#include "base/ekFile.h"
#include "base/ekObjectImpl.h"
#include "include/ISysConfig.h"

class ekSysConfig final : public ekObjectImpl<ekSysConfig, ISysConfig> {
public:
    static constexpr const char* kInterfaceName = "ISysConfig";
    static constexpr int kVersion = 1;
    // Longest line the file keeps for a key (key, " = " and text).
    static constexpr int kMaxLine = 259;

    ekSysConfig() = default;

    int Open(const char* path, int writable) override;
    void Close() override;
    int Load() override;
    int Save() override;
    int SaveAs(const char* path) override;
    int GetString(const char* section, const char* key, char* buffer, int size) override;
    void* GetValue(const char* section, const char* key, int type) override;
    int SetString(const char* section, const char* key, const char* text) override;
    int SetValue(const char* section, const char* key, const void* value, int type) override;

    const std::vector<std::string>& GetLines() const { return m_lines; }

private:
    friend class ekObjectImpl<ekSysConfig, ISysConfig>;
    ~ekSysConfig();

    // Index of the key line, or -1.
    int FindKey(const char* section, const char* key) const;
    // Index of the section's header line, or -1.
    int FindHeader(const std::string& section) const;

    ekFile m_file;
    bool m_bOpen = false;
    std::vector<std::string> m_lines;
};

// "ISysConfig": the settings file ("config.ini") held in memory as lines and
// read and written by section and key.
#pragma once
#include "include/ekObject.h"

// Value types of GetValue and SetValue.
enum ekConfigValueType {
    kConfigInt = 1,
    kConfigString = 2,
    kConfigFloat = 3,
};

class ISysConfig : public IEngineObject {
public:
    // Mode 7 (open always, read-write) when writable, else mode 1.
    virtual int Open(const char* path, int writable) = 0;
    virtual void Close() = 0;
    virtual int Load() = 0;
    virtual int Save() = 0;
    virtual int SaveAs(const char* path) = 0;
    // A null or empty section searches the whole file.
    virtual int GetString(const char* section, const char* key, char* buffer, int size) = 0;
    // Points into buffers shared by every configuration object and
    // overwritten by the next call of the same type: copy the value at once.
    virtual void* GetValue(const char* section, const char* key, int type) = 0;
    virtual int SetString(const char* section, const char* key, const char* text) = 0;
    virtual int SetValue(const char* section, const char* key, const void* value, int type) = 0;

protected:
    ~ISysConfig() = default;
};

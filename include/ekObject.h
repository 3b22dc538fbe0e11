// The object protocol shared by the client and every plug-in, and the
// registry interface ("IICF") through which they find each other.
#pragma once
#include <cstdint>

// First five operations of every engine and plug-in object, in slot order.
// No virtual destructor: objects destroy themselves in Release.
class IEngineObject {
public:
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    virtual int GetRefCount() = 0;
    virtual int GetVersion() = 0;
    // The object itself with one more reference when id is the registry's
    // id of its interface name and version matches exactly; else null.
    virtual IEngineObject* QueryInterface(int id, int version) = 0;

protected:
    ~IEngineObject() = default;
};

// One row of a plug-in's class table; a null factory ends the table.
struct PluginClassEntry {
    const char* className;
    const char* description;
    IEngineObject* (*factory)(int);
};

// The published-object list owned by the registry ("IObjRegistry").
class IObjRegistry : public IEngineObject {
public:
    virtual void Clear() = 0;
    virtual int Add(const char* name, IEngineObject* object) = 0;
    // Borrowed pointers: no reference is added.
    virtual IEngineObject* Query(int id, int version) = 0;
    virtual IEngineObject* Find(const char* name) = 0;

protected:
    ~IObjRegistry() = default;
};

// The process-wide registry ("IICF", version 1).
class IICF : public IEngineObject {
public:
    virtual int GetInterfaceID(const char* name) = 0;
    virtual IEngineObject* CreateObject(const char* className, const char* interfaceName, int version) = 0;
    virtual void RegisterClass(const PluginClassEntry* row) = 0;
    virtual int RegisterObject(IEngineObject* object, const char* name) = 0;
    // Both return the object with one reference, or null.
    virtual IEngineObject* QueryObject(int id, int version) = 0;
    virtual IEngineObject* GetObject(const char* name) = 0;

protected:
    ~IICF() = default;
};

// The call into a plug-in: its "CreateObject" export.
extern "C" {
typedef const PluginClassEntry* (*ekCreateObjectFn)(IICF* registry);
}

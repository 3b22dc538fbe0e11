// The process-wide registry, interface-name hashing and plug-in loading.
#pragma once
#include "include/ekObject.h"

// The interface-name hash: null gives 0xFFFFFFFF, "" gives 0x12345678.
int ekHashName(const char* text);

// This module's registry pointer ("the registry"). In the program it is the
// one registry; in a plug-in it is what "CreateObject" was handed.
IICF* ekGetRegistry();
void ekSetRegistry(IICF* registry);

// Creates the registry when this module has none; does nothing otherwise.
void ekCreateRegistry();

// Loads a plug-in module by name and registers its class rows: 1 on success.
int ekLoadLib(const char* fileName);

// The id of an interface name as the registry gives it; -1 without a registry.
int ekInterfaceId(const char* name);

// The object published under name, with one reference; null without a
// registry or without such an object.
template <class T>
T* ekGetPublished(const char* name) {
    IICF* registry = ekGetRegistry();
    return registry ? static_cast<T*>(registry->GetObject(name)) : nullptr;
}

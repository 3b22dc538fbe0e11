// The frame every plug-in module shares: its exports and its registry.
// A plug-in's Module.cpp defines its class table and then writes
//     EK_PLUGIN_MODULE(Video, kClassTable)
// which defines "CreateObject" (unmangled) and GetClassCount, GetClassID,
// Video_SetReportFilename and Video_SetReportLevel (C++ names).
#pragma once
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "include/ekObject.h"

#define EK_EXPORT __attribute__((visibility("default")))

#define EK_PLUGIN_MODULE(Prefix, table) EK_PLUGIN_MODULE_ID(Prefix, table, (table)[0].className)

// The same, for a module whose GetClassID(0) answers another name than its
// first row's class (the font module answers its interface name).
#define EK_PLUGIN_MODULE_ID(Prefix, table, classId)                             \
    extern "C" EK_EXPORT const PluginClassEntry* CreateObject(IICF* registry) { \
        ekSetRegistry(registry);                                                \
        return table;                                                           \
    }                                                                           \
    EK_EXPORT long GetClassCount() { return 1; }                                \
    EK_EXPORT const char* GetClassID(long index) { return index == 0 ? (classId) : nullptr; } \
    EK_EXPORT void Prefix##_SetReportFilename(const char* fileName) {           \
        ekSetReportFilename(fileName);                                          \
    }                                                                           \
    EK_EXPORT void Prefix##_SetReportLevel(int level) { ekSetReportLevel(level); }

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

#define EK_PLUGIN_MODULE(Prefix, table)                                         \
    extern "C" EK_EXPORT const PluginClassEntry* CreateObject(IICF* registry) { \
        ekSetRegistry(registry);                                                \
        return table;                                                           \
    }                                                                           \
    EK_EXPORT long GetClassCount() { return 1; }                                \
    EK_EXPORT const char* GetClassID(long index) {                              \
        return index == 0 ? (table)[0].className : nullptr;                     \
    }                                                                           \
    EK_EXPORT void Prefix##_SetReportFilename(const char* fileName) {           \
        ekSetReportFilename(fileName);                                          \
    }                                                                           \
    EK_EXPORT void Prefix##_SetReportLevel(int level) { ekSetReportLevel(level); }

/*
 * Builds the log line for a too-short record and reports it at error level.
 */
#include "client/shell/net/PacketReader.h"

#include <cstdio>

#include "base/ekReport.h"

std::string PacketReader::ShortText(const char* handler, unsigned type, size_t length) {
    // A longer line is cut at 159 characters, still terminated.
    char line[160];
    std::snprintf(line, sizeof line, "%s(0x%04X): a record of %zu bytes is too short; dropped", handler ? handler : "?",
                  type, length);
    return line;
}

void PacketReader::ReportShort(const char* handler, unsigned type, size_t length) {
    ekReport(kLevelError, "%s", ShortText(handler, type, length).c_str());
}

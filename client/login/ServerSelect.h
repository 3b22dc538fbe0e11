// The server chosen on the command line: "/ID=<id>" picks a record of
// "ServerList.csv" (id, game address[:port], messenger address[:port],
// name and three unread fields) and writes it into the configuration.
#pragma once

class ISysConfig;

// True when there was nothing to do (no "/ID=", no list file) or the
// record was written; false when the id was not found before the end of
// the list or before a record without exactly 7 fields.
bool SelectServerFromCommandLine(const char* commandLine, ISysConfig* config,
                                 const char* listPath = "ServerList.csv");

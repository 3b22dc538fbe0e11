/*
 * Looks up the server named on the command line in a comma-separated list and stores its name and
 * addresses in the configuration. The option is parsed first, then the list is read record by
 * record until the id matches, and only then is anything written. An absent option or a list that
 * cannot be loaded counts as success and leaves the configuration untouched.
 */
#include "client/login/ServerSelect.h"

#include <cstring>
#include <string>

#include "base/ekReport.h"
#include "engine/core/ekTextTokenizer.h"
#include "include/ISysConfig.h"

namespace {

enum { kServerFields = 7 };

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The id after "/ID" and "=" in the upper-cased command line; false when
// the option is absent. The id may be empty.
bool FindServerId(const char* commandLine, std::string* id) {
    // The id comes out of the upper-cased copy too: "/id=s1" yields "S1", and the list is compared
    // exactly, so its ids must be in upper case to match.
    std::string upper(commandLine);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const size_t option = upper.find("/ID");
    if (option == std::string::npos)
        return false;
    size_t p = upper.find('=', option);
    if (p == std::string::npos)
        return false;
    ++p;
    // Blanks after the equals sign are skipped and the next blank ends the id: "/ID= 12 /X" gives
    // "12".
    while (p < upper.size() && IsBlank(upper[p]))
        ++p;
    size_t end = p;
    while (end < upper.size() && !IsBlank(upper[end]))
        ++end;
    *id = upper.substr(p, end - p);
    return true;
}

// "host:port" at the first colon; without one the port is empty.
void SplitAddress(const std::string& field, std::string* host, std::string* port) {
    const size_t colon = field.find(':');
    *host = field.substr(0, colon);
    *port = colon == std::string::npos ? std::string() : field.substr(colon + 1);
}

}  // namespace

bool SelectServerFromCommandLine(const char* commandLine, ISysConfig* config, const char* listPath) {
    if (!commandLine || !*commandLine)
        return true;
    std::string id;
    if (!FindServerId(commandLine, &id))
        return true;

    ekTokenizerRef list;
    ekTextTokenizer* text = list.Create();
    if (!text)
        return true;
    text->SetSeparators(",\n");
    if (!text->LoadFile(listPath))
        return true;
    list.SetFieldCount(kServerFields);

    ekCsvRecord record;
    for (;;) {
        // Read fails at the end of the list and on a malformed record alike; fields left in the
        // record mark the second case, which is reported.
        if (!ekCsvRecord::Read(record, list, true)) {
            if (!record.empty())
                ekReport(kLevelError, "SelectServerFromCommandLine(): %s record \"%s\" has %d fields, %d expected",
                         listPath, record[0].c_str(), static_cast<int>(record.size()), kServerFields);
            return false;
        }
        if (record[0] == id)
            break;
    }
    // A matching id still gives false when there is no configuration to write to.
    if (!config)
        return false;

    std::string gameHost, gamePort, chatHost, chatPort;
    SplitAddress(record[1], &gameHost, &gamePort);
    SplitAddress(record[2], &chatHost, &chatPort);
    config->SetString("NET", "servername", record[3].c_str());
    config->SetString("NET", "serverip", gameHost.c_str());
    config->SetString("QQ", "IP", chatHost.c_str());
    // An address without a port leaves the configured port as it was.
    if (!gamePort.empty())
        config->SetString("NET", "serverport", gamePort.c_str());
    if (!chatPort.empty())
        config->SetString("QQ", "PORT", chatPort.c_str());
    // Which server a run went to is otherwise nowhere to be seen.
    ekReport(kLevelWarning, "SelectServerFromCommandLine(): server %s \"%s\" at %s, messenger at %s", id.c_str(),
             record[3].c_str(), record[1].c_str(), record[2].c_str());
    return true;
}

/*
 * Turns account and contact names into paths under ".\save" and keeps a per-contact number and a
 * chat log there. A name reaches the disk only after IsComponentName has accepted it. AccountPath
 * builds the backslash form, which serves for the length limit and the log lines, while
 * AccountFile builds the resolved form that the file calls open. Both writers create the account's
 * folder before they open anything; the reader leaves the disk as it is and falls back to 0.
 */
#include "client/messenger/MessengerFiles.h"

#include <cerrno>

#include "base/ekDBCS.h"
#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "platform/File.h"
#include "platform/IniFile.h"
#include "platform/LastError.h"

namespace messengerfiles {

namespace {

constexpr const char* kSaveFolder = ".\\save";
constexpr const char* kSettingsFile = "Config.ini";
constexpr const char* kPopSection = "PopMsg";

}  // namespace

bool IsComponentName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // At the last byte next is 0, so a lead byte with nothing after it is judged as a single
        // byte.
        const unsigned char next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        // A double-byte character: its second byte (0x40 to 0xFE, 0x5C
        // among them) is no separator.
        if (ekIsDBCSLead(c) && next >= 0x40 && next <= 0xFE && next != 0x7F) {
            ++i;
            continue;
        }
        if (c < 0x20 || c == '\\' || c == '/')
            return false;
    }
    return true;
}

std::string AccountPath(const std::string& own, const std::string& file) {
    if (!IsComponentName(own) || !IsComponentName(file))
        return std::string();
    std::string path = std::string(kSaveFolder) + "\\" + own + "\\" + file;
    // The limit counts the whole text, folder and separators included: 259 characters pass, 260
    // give an empty path.
    if (path.size() > kMaxPath)
        return std::string();
    return path;
}

namespace {

// The account's folder on disk; the names are taken whole, so that a
// second byte 0x5C stays in its name. Empty when there is no such path.
std::string AccountFolder(const std::string& own) {
    return IsComponentName(own) ? platform::resolveChild(kSaveFolder, own) : std::string();
}

// The path on disk of a file of the account; empty when the names make
// no path.
std::string AccountFile(const std::string& own, const std::string& file) {
    // Called only for its checks on both names and the length; the text it builds is dropped.
    if (AccountPath(own, file).empty())
        return std::string();
    const std::string folder = AccountFolder(own);
    return folder.empty() ? std::string() : folder + "/" + file;
}

}  // namespace

bool MakeAccountFolder(const std::string& own) {
    const std::string folder = AccountFolder(own);
    // The parent comes first, because the account's folder is created inside it.
    return !folder.empty() && platform::createDirectory(kSaveFolder, kFolderMode) &&
           platform::createNativeDirectory(folder, kFolderMode);
}

int ReadPopMsg(const std::string& own, const std::string& contact) {
    const std::string path = AccountFile(own, kSettingsFile);
    if (path.empty() || !IsComponentName(contact))
        return 0;
    platform::IniFile ini;
    std::string value;
    if (!ini.load(path) || !ini.get(kPopSection, contact, &value))
        return 0;
    // As a profile integer: leading digits with an optional sign, else 0.
    long n = 0;
    size_t i = 0;
    const bool negative = !value.empty() && value[0] == '-';
    if (negative || (!value.empty() && value[0] == '+'))
        i = 1;
    // Stops at the first byte that is no digit: "-12ab" starts at i = 1, reaches n = 12 and
    // returns -12, while "abc" returns 0.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9' && n < 0x7FFFFFFF; ++i)
        n = n * 10 + (value[i] - '0');
    if (n > 0x7FFFFFFF)
        n = 0x7FFFFFFF;
    return int(negative ? -n : n);
}

bool WritePopMsg(const std::string& own, const std::string& contact, int value) {
    const std::string path = AccountFile(own, kSettingsFile);
    if (path.empty() || !IsComponentName(contact) || !MakeAccountFolder(own))
        return false;
    platform::IniFile ini;
    // Loading before set keeps the values of the other contacts, since save writes to the same
    // path.
    ini.load(path);  // a missing file starts empty
    char text[4] = {};
    ekFormatTo(text, sizeof text, "%d", value);
    return ini.set(kPopSection, contact, text) && ini.save(path);
}

bool AppendLog(const std::string& own, const std::string& contact, const std::string& bytes) {
    const std::string shown = AccountPath(own, contact + ".log");
    const std::string path = AccountFile(own, contact + ".log");
    // The contact is checked without its suffix too: an empty name or ".." would pass as ".log" or
    // "...log".
    if (path.empty() || !IsComponentName(contact) || !MakeAccountFolder(own))
        return false;
    platform::File file;
    // OpenAlways creates a missing log, and the seek to the end keeps the lines already in an
    // existing one.
    if (!file.openNative(path, platform::Access::ReadWrite, platform::Disposition::OpenAlways, kFileMode) ||
        !file.seek64(0, platform::SeekOrigin::End)) {
        ekReport(1, "open chat log failed:[%s] errno:[%d]", shown.c_str(), int(platform::GetLastError()));
        return false;
    }
    // A partial write counts as a failure as well.
    if (file.write(bytes.data(), bytes.size()) != int64_t(bytes.size())) {
        ekReport(1, "Write chat log failed:[%s] errno:[%d]", shown.c_str(), int(platform::GetLastError()));
        return false;
    }
    return true;
}

}  // namespace messengerfiles

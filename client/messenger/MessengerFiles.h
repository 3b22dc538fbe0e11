// The messenger's files under ".\save": the account's settings file
// ".\save\<own name>\Config.ini" (section "PopMsg") and a chat log per
// contact ".\save\<own name>\<contact>.log". Names come from the server,
// so each one stands for exactly one path component or for no file.
#pragma once
#include <string>

namespace messengerfiles {

enum { kMaxPath = 259, kFileMode = 0600, kFolderMode = 0700 };

// A name that is one path component: not empty, not "." or "..", no byte
// below 0x20 and no single-byte '\' or '/' (the second byte of a
// double-byte character is no separator).
bool IsComponentName(const std::string& name);
// ".\save\<own>\<file>", empty when a name is no component or the path
// does not fit kMaxPath characters.
std::string AccountPath(const std::string& own, const std::string& file);
// Makes ".\save" and ".\save\<own>" when missing.
bool MakeAccountFolder(const std::string& own);

// The "PopMsg" value of a contact, 0 when there is none or no file.
int ReadPopMsg(const std::string& own, const std::string& contact);
// Writes it ("%d"); false when the names give no file or writing fails.
bool WritePopMsg(const std::string& own, const std::string& contact, int value);
// Appends the bytes to the contact's chat log; false (after a log line)
// when the names give no file or the file cannot be written.
bool AppendLog(const std::string& own, const std::string& contact, const std::string& bytes);

}  // namespace messengerfiles

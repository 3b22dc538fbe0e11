// A name from the messenger's server becomes one path component below
// ".\save" or none: a name that passes is not ".", "..", holds no "/" and
// no byte below 0x20, and a "\" only as the second byte of a double-byte
// character; its path fits 259 characters and on disk it stays one
// component of the account's folder.
//
// Input: the own name, a zero byte, the contact's name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/ekDBCS.h"
#include "client/messenger/MessengerFiles.h"
#include "platform/File.h"

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

void CheckName(const std::string& name) {
    if (!messengerfiles::IsComponentName(name))
        return;
    Check(!name.empty() && name != "." && name != "..");
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        Check(c >= 0x20 && c != '/');
        if (c == '\\')
            Check(i > 0 && ekIsDBCSLead(static_cast<unsigned char>(name[i - 1])));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string own = input.substr(0, split);
    const std::string contact = split == std::string::npos ? std::string() : input.substr(split + 1);
    CheckName(own);
    CheckName(contact);
    const std::string path = messengerfiles::AccountPath(own, contact);
    if (path.empty())
        return 0;
    Check(messengerfiles::IsComponentName(own) && messengerfiles::IsComponentName(contact));
    Check(path.size() <= messengerfiles::kMaxPath);
    Check(path == ".\\save\\" + own + "\\" + contact);
    const std::string native = platform::resolveChild("save", contact);
    Check(native.size() > contact.size() && native.compare(native.size() - contact.size(), contact.size(), contact) == 0 &&
          native[native.size() - contact.size() - 1] == '/');
    return 0;
}

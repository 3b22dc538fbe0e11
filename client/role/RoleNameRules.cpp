/*
 * Decides whether a typed role name may be used and picks the notice that explains a refusal.
 * Cheap checks on length, characters and reserved words run before the word filter, and the first
 * failure alone is shown.
 */
#include "client/role/RoleNameRules.h"

#include <cstring>

#include "client/shell/text/CWordFilter.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/WordLists.h"

namespace {

constexpr int kNameNoticeMs = 5000;
constexpr size_t kNameMaxBytes = 16;

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

int CheckRoleName(const char* name) {
    if (!name || !*name)
        return 1;
    for (const char* p = name; *p; ++p)
        if (!IsAsciiLetterOrDigit(*p))
            return 2;
    // Only the first 16 bytes are copied; the zeroed 17th ends the string for strstr. Since the
    // copy is in upper case, a reserved word matches only if the list holds it in upper case too.
    char upper[kNameMaxBytes + 1] = {};
    for (size_t i = 0; i < kNameMaxBytes && name[i]; ++i)
        upper[i] = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
    // An empty word ends the list. It must not reach strstr, which finds an empty string in every
    // name.
    for (const char* const* word = kReservedNameList; **word; ++word)
        if (std::strstr(upper, *word))
            return 3;
    return 0;
}

int ValidateName(const char* text, NameDialog dialog, const NoticeFn& showNotice) {
    return ValidateName(text, dialog, showNotice, GetWordFilter());
}

int ValidateName(const char* text, NameDialog dialog, const NoticeFn& showNotice, const CWordFilter& filter) {
    if (!text)
        text = "";
    const char* refusal = nullptr;
    int userValue = 7;
    if (!*text) {
        refusal = GAME_TEXT("STR_NAME_NULL");
        userValue = 8;
    } else if (std::strlen(text) <= 3) {
        refusal = GAME_TEXT("STR_NAME_SHORT");
        userValue = 8;
    } else {
        switch (CheckRoleName(text)) {
        case 1: refusal = GAME_TEXT("STR_NAME_NULL2"); break;
        case 2: refusal = GAME_TEXT("STR_NAME_INVALID2"); break;
        case 3: refusal = GAME_TEXT("STR_NAME_EXISTS"); break;
        default:
            if (!filter.IsNameAllowed(text))
                refusal = dialog == NameDialog::Create ? GAME_TEXT("STR_NAME_INVALID") : GAME_TEXT("STR_NAME_INVALID2");
            break;
        }
    }
    if (!refusal)
        return 1;
    // An empty notice function is allowed; the refusal then shows only in the result.
    if (showNotice)
        showNotice(refusal, kNameNoticeMs, userValue);
    return 0;
}

/*
 * Keeps the data of one contact consistent and turns it into what the lists show. Setting a name
 * also derives the shortened display name, and the history drops its oldest line once full.
 * Sorting works on lists of pointers, so contacts change place in a list but never move in memory.
 * The tip is built from the name, status and sex texts and stored in the contact.
 */
#include "client/messenger/MessengerContact.h"

#include <algorithm>
#include <cstring>

#include "client/shell/text/GameString.h"
#include "client/shell/text/UiLookups.h"

void MessengerContact::SetName(const std::string& text) {
    name = text;
    const std::string shown = MakeDisplayName(text);
    std::memset(displayName, 0, sizeof displayName);
    // At most 19 of the 20 bytes are copied over the zeroed field, so a terminating zero always
    // remains.
    std::memcpy(displayName, shown.data(), std::min(shown.size(), sizeof displayName - 1));
}

void MessengerContact::AddHistoryLine(const std::string& line) {
    if (history.size() >= kHistoryLines)
        history.pop_front();
    history.push_back(line);
}

std::string MakeDisplayName(const std::string& name) {
    char buffer[MessengerContact::kDisplaySize] = {};
    // A name longer than the field is cut first; the ellipsis cuts further.
    std::memcpy(buffer, name.data(), std::min(name.size(), sizeof buffer - 1));
    TruncateDbcsWithEllipsis(buffer, MessengerContact::kDisplayBytes, sizeof buffer);
    return buffer;
}

// Both kinds and statuses sort downwards: a game master (3) comes before a friend (0), and among
// friends status 5 comes before 0.
bool ContactLess(const MessengerContact* a, const MessengerContact* b) {
    if (a->relation != b->relation)
        return a->relation > b->relation;
    if (a->status != b->status)
        return a->status > b->status;
    return a->name < b->name;
}

void SortContacts(ContactList* list) { std::stable_sort(list->begin(), list->end(), ContactLess); }

const char* GetSexText(int sex) {
    static const char* const texts[] = {GAME_TEXT("STR_Q_SEX_0"), GAME_TEXT("STR_Q_SEX_1"), GAME_TEXT("STR_Q_SEX_2")};
    // Negative codes also read as 2, so the index stays inside the table.
    return texts[sex == 0 || sex == 1 ? sex : 2];
}

const char* GetStatusText(int status) {
    switch (status) {
    case 0: return GAME_TEXT("STR_Q_STAT_0");
    case 1: return GAME_TEXT("STR_Q_STAT_1");
    case 2: return GAME_TEXT("STR_Q_STAT_2");
    case 3: return GAME_TEXT("STR_Q_STAT_3");
    case 4: return GAME_TEXT("STR_Q_STAT_4");
    case 5: return GAME_TEXT("STR_Q_STAT_5");
    case 6: return GAME_TEXT("STR_Q_STAT_6");
    default: return nullptr;
    }
}

// The returned reference points into the contact, so it lasts no longer than the contact and its
// text changes with the next call. A status outside 0 to 6, such as 7, gets the second label and
// the text of status 6.
const std::string& BuildContactTip(MessengerContact* c) {
    std::string tip = c->name + "\r\n";
    if (const char* status = GetStatusText(c->status))
        tip += std::string(GAME_TEXT("STR_Q_CURR_STAT1_TIP")) + status;
    else
        tip += std::string(GAME_TEXT("STR_Q_CURR_STAT2_TIP")) + GAME_TEXT("STR_Q_STAT_6");
    tip += std::string(GAME_TEXT("STR_Q_SEX_TIP")) + GetSexText(c->sex);
    c->tip = std::move(tip);
    return c->tip;
}

// A player the messenger knows: one object per name, owned by the
// session's list of all contacts and listed in at most one of the four
// shown lists (friends, black list, temporary, service).
#pragma once
#include <deque>
#include <string>
#include <vector>

class UIQChatDialog;

struct MessengerContact;
using ContactList = std::vector<MessengerContact*>;

// Relation kinds the server sends; any other kind is a stranger's list.
enum MessengerRelation {
    kRelationFriend = 0,
    kRelationGreenFriend = 1,
    kRelationBlack = 2,
    kRelationMaster = 3,  // a game master, listed with the friends
    kRelationService = 4,
    kRelationStranger = 153,
};

// Status values of the session and of every contact.
enum MessengerStatus { kStatusOffline = 0, kStatusAway = 3, kStatusBusy = 4, kStatusOnline = 5 };

struct MessengerContact {
    enum { kHistoryLines = 20, kDisplayBytes = 10, kDisplaySize = 20 };

    std::string name;
    char displayName[kDisplaySize] = {};
    int sex = 0;
    int headImage = 0;
    int status = 0;
    int origin = 0;  // 1 an accepted request, 2 a chat or the server
    int extra = 0;
    int relation = 0;
    int messagesDisabled = 0;
    int popUp = 0;
    UIQChatDialog* chatDialog = nullptr;
    ContactList* list = nullptr;
    std::string tip;
    int characterId = 0;
    int profession = 0;
    int level = 0;
    std::string remark;
    std::deque<std::string> history;

    // Sets the name and the display name made from it.
    void SetName(const std::string& text);
    // Keeps the latest kHistoryLines lines.
    void AddHistoryLine(const std::string& line);
};

// A name as the lists show it: whole up to 10 bytes, else at most 9 bytes
// of whole characters and the ellipsis.
std::string MakeDisplayName(const std::string& name);
// Higher relation kind first, then higher status, then the name by bytes.
bool ContactLess(const MessengerContact* a, const MessengerContact* b);
void SortContacts(ContactList* list);
// The text of a sex code; codes past 2 read as 2.
const char* GetSexText(int sex);
// The text of a status 0 .. 6, null for any other.
const char* GetStatusText(int status);
// The tool-tip text, also kept in the contact.
const std::string& BuildContactTip(MessengerContact* contact);

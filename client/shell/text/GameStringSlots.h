// Every key of the string table the client asks for, with its slot. A key
// has one slot wherever it is used, so its text is looked up once; the
// table keeps the numbers unique (a test checks it). Add new keys here, in
// the block of their area, with a number no other key has.
#pragma once
#include <cstddef>
#include <type_traits>

struct GameStringSlotEntry {
    int slot;
    const char* key;
};

inline constexpr GameStringSlotEntry kGameStringSlots[] = {
    // start-up and shell
    {1, "STR_INIT_SOCKET_FAILED"},
    {2, "STR_GAME_TITLE"},
    {3, "STR_RES_LOST"},
    {4, "STR_FREE_ERROR"},
    {1032, "STR_RESTORE_DEFAULT_SIZE"},
    {1033, "STR_GAME_NAME"},
    {1034, "STR_FONT_NAME"},
    {1040, "STR_SCREENSHOT_SAVED"}, {1041, "STR_CHATWND"},

    // login scene, soft keyboard
    {600, "STR_LOGIN_TIP"}, {601, "STR_LOGIN_PASSWD_TIP"}, {602, "STR_CAPS_TIP"},
    {603, "STR_LOGIN_PASSWD_ERR_TIP"}, {604, "STR_CAPS_TIP1"}, {605, "STR_CAPS_TIP2"},
    {606, "STR_READ_CONF_FAILED"}, {607, "STR_CONN_FAILED"}, {608, "STR_LOGIN_FAILED"},

    // role selection: refusals, results, the deletion countdown, slot texts
    {800, "STR_LOGIN_ERR"}, {801, "STR_LOGIN_ERR2"}, {802, "STR_LOGIN_ERR3"}, {803, "STR_LOGIN_ERR4"},
    {804, "STR_LOGIN_ERR5"}, {805, "STR_LOGIN_ERR6"}, {806, "STR_LOGIN_ERR7"}, {807, "STR_LOGIN_ERR8"},
    {808, "STR_LOGIN_ERR9"}, {809, "STR_LOGIN_ERR10"}, {810, "STR_LOGIN_ERR11"}, {811, "STR_LOGIN_ERR12"},
    {812, "STR_LOGIN_ERR13"}, {813, "STR_LOGIN_ERR14"}, {814, "STR_LOGIN_ERR15"}, {816, "STR_LOGIN_ERR17"},
    {817, "STR_LOGIN_CONN_FAILED"},
    {820, "STR_ROLE_ERR1"}, {821, "STR_ROLE_ERR2"}, {822, "STR_ROLE_ERR3"}, {823, "STR_ROLE_ERR4"},
    {824, "STR_ROLE_ERR5"}, {825, "STR_ROLE_ERR6"}, {826, "STR_ROLE_ERR7"}, {827, "STR_ROLE_ERR8"},
    {828, "STR_ROLE_ERR9"}, {829, "STR_ROLE_OTHERERR"},
    {830, "STR_ROLE_DELINFO0"}, {831, "STR_ROLE_DELINFO1"}, {832, "STR_ROLE_DELINFO2"},
    {833, "STR_ROLE_DELINFO3"}, {834, "STR_ROLE_DELINFO4"},
    {840, "STR_FORMAT_ID"}, {841, "STR_FORMAT_LEVEL"},

    // role names
    {1190, "STR_NAME_NULL"}, {1191, "STR_NAME_SHORT"}, {1192, "STR_NAME_NULL2"},
    {1193, "STR_NAME_INVALID2"}, {1194, "STR_NAME_EXISTS"}, {1195, "STR_NAME_INVALID"},

    // professions
    {1101, "STR_PRO_ID1"}, {1102, "STR_PRO_ID2"}, {1103, "STR_PRO_ID3"}, {1104, "STR_PRO_ID4"},
    {1105, "STR_PRO_ID5"}, {1106, "STR_PRO_ID6"}, {1107, "STR_PRO_ID7"}, {1108, "STR_PRO_ID8"},
    {1109, "STR_PRO_ID9"}, {1110, "STR_PRO_ID10"}, {1111, "STR_PRO_ID11"}, {1112, "STR_PRO_ID12"},
    {1113, "STR_PRO_ID13"}, {1114, "STR_PRO_ID14"}, {1115, "STR_PRO_ID15"}, {1116, "STR_PRO_ID16"},
    {1117, "STR_PRO_ID17"}, {1118, "STR_PRO_ID18"}, {1119, "STR_PRO_ID19"}, {1120, "STR_PRO_ID20"},

    // resource tables: pet properties and production names
    {1150, "STR_PET_PROP_1"}, {1151, "STR_PET_PROP_2"}, {1152, "STR_PET_PROP_3"},
    {1153, "STR_PET_PROP_4"}, {1154, "STR_PET_PROP_5"}, {1155, "STR_PET_PROP_6"},
    {1156, "STR_GATHER1"}, {1157, "STR_GATHER2"}, {1158, "STR_GATHER3"}, {1159, "STR_GATHER4"},
    {1160, "STR_PROD1"}, {1161, "STR_PROD2"}, {1162, "STR_PROD3"},
    {1163, "STR_PROD_PRE1"}, {1164, "STR_PROD_PRE2"}, {1165, "STR_PROD_PRE3"},
    {1166, "STR_XBRANCH1"}, {1167, "STR_XBRANCH2"}, {1168, "STR_XBRANCH3"}, {1169, "STR_XBRANCH4"},
    {1170, "STR_XBRANCH5"}, {1171, "STR_XBRANCH6"}, {1172, "STR_XBRANCH7"}, {1173, "STR_XBRANCH8"},
    {1174, "STR_XBRANCH9"}, {1175, "STR_XBRANCH10"}, {1176, "STR_XBRANCH11"}, {1177, "STR_XBRANCH12"},
};

constexpr bool GameStringKeyEquals(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The slot of key; -1 when the table does not know it.
constexpr int GameStringSlotOf(const char* key) {
    for (const GameStringSlotEntry& e : kGameStringSlots)
        if (GameStringKeyEquals(e.key, key))
            return e.slot;
    return -1;
}

template <int Slot>
constexpr int RequireGameStringSlot() {
    static_assert(Slot > 0, "key missing from kGameStringSlots");
    return Slot;
}

// The text of a literal key, its slot found while compiling:
// GAME_TEXT("STR_GAME_NAME"). An unknown key does not compile.
#define GAME_TEXT(key) GetGameString(RequireGameStringSlot<GameStringSlotOf(key)>(), key)

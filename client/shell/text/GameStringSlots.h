// Every key of the string table the client asks for, with its slot. A key
// has one slot wherever it is used, so its text is looked up once; the
// table keeps the numbers unique (a test checks it). Add new keys here, in
// the block of their area, with a number no other key has.
#pragma once
#include <cstddef>
#include <type_traits>

// Ties a key of the string file to a fixed index into the slot vector of GameStringTable. It stays
// a plain aggregate of a number and a pointer to a literal, so that the whole table can be a
// compile-time constant and GameStringSlotOf can read it while compiling. The entry carries no
// text: for {800, "STR_LOGIN_ERR"} the first GetText(800, "STR_LOGIN_ERR") makes the vector at
// least 801 long, moves the text of that key into element 800, and later calls read the element
// without a map lookup.
struct GameStringSlotEntry {
    // Must be above 0: GameStringSlotOf uses -1 for an unknown key, and RequireGameStringSlot
    // refuses 0 as well. The number is used directly as a vector index, so a gap costs one empty
    // pointer per unused number, and a very large number would make the vector just as long; with
    // 9810 in use it grows to 9811 elements. Two keys with the same number would share one text:
    // whichever is asked for first fills the slot, and the other then shows that text, because
    // GetText ignores the key once the slot is filled.
    int slot;
    // Compared byte for byte, case and spelling included, with the key at the call site and with
    // the key in the file. A spelling such as "STR_P_UNKONW_PROP" therefore has to be the same in
    // all three places. If the call site differs from this table, GAME_TEXT does not compile and
    // GetGameStringByKey gives "(null)"; if the file differs, the slot is filled with "(null)".
    // The key must not be null, begin with a blank or contain "=", since NextRecord drops leading
    // blanks and divides the line at the first "=".
    const char* key;
};

// The lookup goes by key and does not need the numbers sorted; the entries 4899 and 4900 stand
// before 4895. If a key were listed twice, the first entry would win. Do not work out a slot from
// the number in a key: "STR_LOGIN_ERR15" is 814 and "STR_LOGIN_ERR17" is 816, but
// "STR_LOGIN_ERR16" is 1310, in the block of the map scene. Code that builds such a key at run
// time should pass it to GetGameStringByKey. Being inline and constexpr, the table can be defined
// in this header and is one object for every source file that includes it.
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

    // the messenger: notices, chat lines, contact tips
    {4800, "STR_Q_LOGIN_FAILED"}, {4801, "STR_Q_DISCONN"}, {4802, "STR_Q_ADD_TIP1"}, {4803, "STR_Q_ADD_TIP2"},
    {4804, "STR_Q_MY_OFFLINE"}, {4805, "STR_Q_STAT"}, {4806, "STR_Q_STAT_0"}, {4807, "STR_Q_STAT_1"},
    {4808, "STR_Q_STAT_2"}, {4809, "STR_Q_STAT_3"}, {4810, "STR_Q_STAT_4"}, {4811, "STR_Q_STAT_5"},
    {4812, "STR_Q_STAT_6"}, {4813, "STR_Q_SERVERINFO"}, {4814, "STR_Q_SERVERINFO2"}, {4815, "STR_Q_BOARDINFO"},
    {4816, "FMT_Q_FRIEND_MSG_SS"}, {4817, "FMT_Q_FRIEND_SMSMSG_SS"}, {4818, "STR_FIND_GM_TIP"},
    {4819, "STR_Q_ADD_OK"}, {4820, "STR_Q_ADD_ERR"}, {4821, "STR_Q_ADD_TIP"}, {4822, "STR_Q_DENY_TIP"},
    {4823, "STR_Q_REQ_ADD"}, {4824, "STR_Q_SEND_GM_FAILED"}, {4825, "STR_Q_SEND_FAILED"}, {4826, "STR_Q_FIND_ERR"},
    {4827, "STR_Q_VERIFY_ERR"}, {4828, "STR_Q_ADD_ERR_MAX"}, {4829, "STR_Q_SETREMARK_OK"},
    {4830, "STR_Q_SETREMARK_FAILED"}, {4831, "STR_Q_CHAT_INFO_TIP"}, {4832, "STR_Q_CURR_STAT1_TIP"},
    {4833, "STR_Q_CURR_STAT2_TIP"}, {4834, "STR_Q_SEX_TIP"}, {4835, "STR_Q_SEX_0"}, {4836, "STR_Q_SEX_1"},
    {4837, "STR_Q_SEX_2"}, {4838, "STR_Q_ADD_FRIEND_TIP"}, {4839, "STR_Q_SEL_USER"}, {4840, "STR_Q_SEND_CLOSE"},
    {4841, "STR_Q_CHAT_SEND_TIP"},
    // the friend list's confirmations
    {4880, "FMT_Q_ADD_BLACK_S"}, {4881, "FMT_Q_ENABLE_MSG_S"}, {4882, "FMT_Q_DISABLE_MSG_S"},
    {4883, "FMT_Q_REMOVE_FRIEND_S"}, {4884, "FMT_Q_REMOVE_BLACK_S"},
    // the chat dialogs
    {4885, "FMT_Q_MYMESSAGE_SS"}, {4886, "STR_Q_SAVE_OK"}, {4887, "STR_Q_SAVE_FAILED"}, {4888, "STR_Q_SMS_CLOSE"},
    {4889, "STR_Q_CHAT_MIN_TIP"}, {4890, "STR_Q_CHAT_CLOSE_TIP"}, {4891, "STR_Q_CHAT_SAVE_TIP"},
    {4892, "STR_Q_CHAT_CLOSE_TIP2"}, {4893, "STR_Q_CHAT_SEND_SMS_TIP"}, {4894, "STR_Q_CHAT_OPEN_PROP_TIP"},
    {4899, "STR_Q_CHAT_SETREMARK_TIP"}, {4900, "STR_Q_CHAT_SETREMARK_CANCEL_TIP"},
    {4895, "STR_Q_VOICE"}, {4896, "STR_Q_CHAT_REMARK_TIP"}, {4897, "STR_Q_CHAT_REMARK"}, {4898, "STR_UNKONW_WHO_DESC"},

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

    // names and colours of equipment, skills and vehicles
    {300, "STR_PART_1"}, {301, "STR_PART_2"}, {302, "STR_PART_3"}, {303, "STR_PART_4"}, {304, "STR_PART_5"},
    {305, "STR_PART_6"}, {306, "STR_PART_7"}, {307, "STR_PART_8"}, {308, "STR_PART_9"}, {309, "STR_ARM_1"},
    {310, "STR_ARM_2"}, {311, "STR_ARM_3"}, {312, "STR_ARM_4"}, {313, "STR_ARM_5"}, {314, "STR_ARM_6"},
    {315, "STR_ARM_7"}, {316, "STR_CLOTHING_1"}, {317, "STR_CLOTHING_2"}, {318, "STR_CLOTHING_3"},
    {319, "STR_CLOTHING_4"}, {320, "STR_CLOTHING_5"}, {321, "STR_CLOTHING_6"}, {322, "STR_CLOTHING_7"},
    {323, "STR_CLOTHING_8"}, {324, "STR_CLOTHING_9"}, {325, "STR_CLOTHING_10"}, {326, "STR_CLOTHING_11"},
    {327, "STR_CLOTHING_12"}, {328, "STR_CLOTHING_13"}, {329, "STR_FASTNESS_1"}, {330, "STR_FASTNESS_2"},
    {331, "STR_FASTNESS_3"}, {332, "STR_FASTNESS_4"}, {333, "STR_FASTNESS_5"}, {334, "STR_FASTNESS_6"},
    {335, "STR_FASTNESS_7"}, {336, "STR_FASTNESS_8"}, {337, "STR_FASTNESS_9"}, {338, "STR_FASTNESS_10"},
    {339, "STR_ATTACK_SKILL_1"}, {340, "STR_ATTACK_SKILL_2"}, {341, "STR_ATTACK_SKILL_3"},
    {342, "STR_ATTACK_SKILL_4"}, {343, "STR_ATTACK_SKILL_5"}, {344, "STR_ATTACK_SKILL_6"}, {345, "STR_MAGIC_1"},
    {346, "STR_MAGIC_2"}, {347, "STR_MAGIC_3"}, {348, "STR_MAGIC_4"}, {349, "STR_MAGIC_5"},
    {350, "STR_VEHICLE_LEVEL_1"}, {351, "STR_VEHICLE_LEVEL_2"}, {352, "STR_VEHICLE_LEVEL_3"},
    {353, "STR_VEHICLE_LEVEL_4"},

    // item, skill and magic tooltips
    {400, "STR_P_NO_TRADE"}, {401, "STR_P_REQ_LEVEL"}, {402, "STR_P_REQ_LEVEL2"}, {403, "STR_P_REQ_LEVEL3"},
    {404, "STR_P_REQ_LEVEL4"}, {405, "STR_RICK_ITEM_TIP"}, {406, "STR_P_TASK_ITEM_TIP"},
    {407, "STR_VEHICLE_NAME"}, {408, "STR_P_REQ_STRENG"}, {409, "STR_P_REQ_STRENG2"}, {410, "STR_P_REQ_SENCE"},
    {411, "STR_P_REQ_SENCE2"}, {412, "STR_P_REQ_HP"}, {413, "STR_P_REQ_HP2"}, {414, "STR_P_REQ_AGIL"},
    {415, "STR_P_REQ_AGIL2"}, {416, "STR_P_REQ_LUCK"}, {417, "STR_P_REQ_LUCK2"}, {418, "STR_VEHICLE_TIME"},
    {419, "STR_VEHICLE_NO_ACTIVE"}, {420, "STR_VEHICLE_PACKET_SIZE"}, {421, "STR_P_ENDU"},
    {422, "STR_ENGINE_TIP"}, {423, "STR_SCALE_TIP"}, {424, "STR_P_OPENDOOR"}, {425, "STR_P_UNKONW_MAP"},
    {426, "STR_P_RECORD_POINT"}, {427, "STR_P_MG_CARD"}, {428, "STR_P_MG_CARD_TIP"}, {429, "STR_SEALED"},
    {430, "STR_P_REQ_LEVEL_2"}, {431, "STR_P_PET_LEVEL"}, {432, "STR_P_TYPE"}, {433, "STR_P_UNKNOW_TYPE"},
    {434, "STR_P_STRENG"}, {435, "STR_P_INTEL"}, {436, "STR_P_AGILT"}, {437, "STR_P_RESIS"},
    {438, "STR_P_SPIRT"}, {439, "STR_P_GROW_RATE"}, {440, "STR_P_UNKONW"}, {441, "STR_P_ABLESERIE_TIP"},
    {442, "STR_P_PETCARD_TIP"}, {443, "STR_P_UNKONW_STONE_TIP"}, {444, "STR_P_UNKONW_STONE"},
    {445, "STR_P_REQ_PET_LEVEL"}, {446, "STR_P_ITEM_EFFECT"}, {447, "STR_P_LEVEL_IS"}, {448, "STR_P_BOOK_DESC"},
    {449, "STR_P_CATCH_LEVEL_REQ"}, {450, "STR_P_IS_PET"}, {451, "STR_P_NO_ITEM"}, {452, "STR_P_UNKNOW_RECIPE"},
    {453, "STR_P_PRO_REQ"}, {454, "STR_P_UNKONW_PRO"}, {455, "STR_P_LEVEL"}, {456, "STR_P_BRACH_REQ"},
    {457, "STR_P_UNKONW_BRACH"}, {458, "STR_P_ALERY_KNOW"}, {459, "STR_P_RESULT"}, {460, "STR_P_REQ_MATRIAL"},
    {461, "STR_P_USE_ADDR"}, {462, "STR_P_ANY_MAP"}, {463, "STR_P_USE_POINT"}, {464, "STR_P_UNKNOW_EVENT"},
    {465, "STR_UNKONW_MAP"}, {466, "STR_P_UNKONW_PROP"}, {467, "STR_P_NOFIGHT_ITEM"}, {468, "STR_P_FIGHT_ITEM"},
    {469, "STR_PLAYER"}, {470, "STR_PET"}, {471, "STR_SELF"}, {472, "STR_SELFPET"}, {473, "STR_NPC"},
    {474, "STR_TARGET_LIMITATION"}, {475, "STR_DUNHAO"}, {476, "STR_P_REQ_EQU"}, {477, "STR_P_ALL_EQU"},
    {478, "STR_SKILL_LEVEL2"}, {479, "STR_P_MP"}, {480, "STR_P_STOREPOINT"}, {481, "STR_P_MAGIC_LEVEL"},
    {482, "STR_P_MP2"},

    // description templates, status effects, bag requirements, skill study
    {500, "STR_ERROR_1"}, {501, "STR_CLICK_RIGHT_CANCAL"}, {502, "STR_SEX_LIMIT"}, {503, "STR_LEVEL_LIMIT"},
    {504, "STR_PRO_LIMIT"}, {505, "STR_STRENG_LIMIT"}, {506, "STR_SENCE_LIMIT"}, {507, "STR_RESTIT_LIMIT"},
    {508, "STR_AGILITY_LIMIT"}, {509, "STR_LUCK_LIMIT"}, {510, "STR_SKILL"}, {511, "STR_SKILL_1"},
    {512, "STR_SKILL_2"}, {513, "STR_SKILL_3"}, {514, "STR_SKILL_4"}, {515, "STR_MAGIC"},
    {516, "STR_SKILL_LEVEL"}, {517, "STR_MAGIC_LEVEL"},

    // item-use status effects, fight results, recipes, pet skill tips
    {620, "STR_ITEM_TIME_LIMIT"}, {621, "STR_ITEM_HAS_STAT"}, {622, "STR_PLAYER_RELIVE"},
    {623, "STR_PLAYER_NOLOSTEXP"}, {624, "STR_GET_ITEM_FROM_OPPONENT"}, {625, "STR_LEARN"},
    {626, "STR_LEVEL"}, {627, "STR_TRAINING_REQ_LEVEL"}, {628, "STR_REQUEST"}, {629, "STR_UNKNOW_SKILL"},
    {630, "STR_NEXT_LEVEL"},

    // task texts, shop currencies and prices, relations and marriage skills
    {700, "STR_UNFINAL"}, {701, "STR_FINAL"}, {702, "STR_MONEY"}, {703, "STR_MORAL"}, {704, "STR_PRICE"},
    {705, "STR_TAVRO_PRICE"}, {706, "STR_GET_STUD_SUCCESSED"}, {707, "STR_GET_TEACH_SUCCESSED"},
    {708, "STR_RELATION_ACCEPT"}, {709, "STR_CONGRAT_STUD_OUT"}, {710, "STR_STUD_OUT"},
    {711, "STR_CONGRAT_STUD_OUT_S"}, {712, "STR_STUD_OUT_S"}, {713, "STR_STUD_OUT_SUCCESSED"},
    {714, "STR_TEACH_OUT_S"}, {715, "STR_ALERY_BUDY"}, {716, "STR_YOU_AND"}, {717, "STR_AND_MARRY"},
    {718, "STR_REQUEST_BUDDY"}, {719, "STR_REQUEST_MARRAYING"}, {720, "STR_TOP_MARRY_SKILL_TIP"},
    {721, "STR_NEXT_MARRY_SKILL_TIP"}, {722, "STR_NEXT_MARRY_SKILL_TIP2"},

    // the map scene: map loading, the own player, the chat window, carts,
    // the connection and the entry refusals
    {1300, "STR_LOADMAPBAR_ERR"}, {1301, "STR_LOADMAP_ERR"}, {1302, "STR_CREATEPLAY_ERR"},
    {1303, "STR_MAIN_WIN_MIN_TOO"}, {1304, "STR_FULL_NOMOVE"}, {1305, "STR_NORMAL_DART"},
    {1306, "STR_SUPER_DART"}, {1307, "STR_CANT_CREATE_DART"}, {1308, "STR_CANT_INIT_DART"},
    {1309, "STR_CONN_DISABLE"}, {1310, "STR_LOGIN_ERR16"},

    // battle commands: refusals, target kinds (the plain player, pet, self
    // and NPC kinds are the tooltips' above), the shortcut bars
    {2750, "STR_PLAYER_DIE"}, {2751, "STR_NO_FIGHT_PET"}, {2752, "STR_PET_DIE"}, {2753, "STR_ITEM_INVALID"},
    {2754, "STR_ITEM_NO_FIGHT"}, {2755, "STR_INVALID_SKILL"}, {2756, "STR_PASS_SKILL"},
    {2757, "STR_FIGHT_NO_ARM_MATCH"}, {2758, "STR_FIGHT_NO_MP"}, {2759, "STR_INVALID_MAGIC"},
    {2760, "STR_INVALID_SHORT"}, {2761, "STR_OBJ_INVALID"}, {2762, "STR_OBJ_INVALID_DEAD"}, {2763, "STR_EM"},
    {2764, "STR_EM_PET"}, {2765, "STR_EM_OBJ"}, {2766, "STR_FRIEND"}, {2767, "STR_FRIEND_PET"},
    {2768, "STR_SELF_PET"}, {2769, "STR_SELF_OBJ"}, {2770, "STR_OBJ"}, {2771, "STR_OBJ_ERR3"},
    {2772, "STR_ALERY_PUT_SHORT"}, {2773, "STR_CANT_PUT_SHORT"}, {2774, "STR_CANT_PUT_EQU_SHORT"},

    // battle panels: spectators, the resource battlefield, city fights
    {2500, "STR_FAR_PLAYER"},
    {2501, "STR_BATTLE_STAT_0"}, {2502, "STR_BATTLE_STAT_1"}, {2503, "STR_BATTLE_STAT_2"},
    {2504, "STR_BATTLE_SR_0"}, {2505, "STR_BATTLE_SR_1"}, {2506, "STR_BATTLE_SR_2"}, {2507, "STR_BATTLE_SR_3"},
    {2508, "STR_BATTLE_SR_4"}, {2509, "STR_BATTLE_SR_5"},
    {2510, "STR_FFS_TIP2"}, {2511, "STR_FFS_TIP3"}, {2512, "STR_FFS_TIP4"}, {2513, "STR_FFS_TIP5"},
    {2514, "STR_FFS_TIP6"}, {2515, "STR_FFS_TIP7"}, {2516, "STR_FFS_TIP8"}, {2517, "STR_FFS_TIP9"},
    {2518, "STR_FFS_TIP10"}, {2519, "STR_FFS_TIP11"}, {2520, "STR_FFS_TIP12"}, {2521, "STR_FFS_TIP13"},
    {2522, "STR_FFS_TIP20"}, {2523, "STR_FFS_TIP21"}, {2524, "STR_FFS_TIP22"}, {2525, "STR_FFS_TIP23"},
    {2526, "STR_FFS_TIP24"},

    // the battle scene: fighters that could not be made
    {2801, "STR_CREATEPET_ERR"},
    {2803, "STR_CREATESAMES_ERR"}, {2804, "STR_UNKONW_NPC"},

    // map scene: players, NPCs, chat, titles, fights, clicks
    {2850, "STR_CREATECOSTAR_ERR"}, {2851, "STR_CREATENPC_ERR"}, {2852, "STR_STALL_OVER"},
    {2853, "STR_COLL_UPDATE"}, {2854, "STR_COMP_UPDATE"}, {2855, "STR_LEAVE_COM_AREA"},
    {2856, "STR_NAME_UNKNOW"}, {2857, "STR_MSG_SEND_OK"}, {2858, "STR_WHO_INVIST"}, {2859, "STR_GM_INVIST"},
    {2860, "STR_UNKONW_INVIST"}, {2861, "STR_WHO_DENY_JOIN"}, {2862, "STR_DENY_JOIN"}, {2863, "STR_CLOSETITLE"},
    {2864, "STR_FIGHT_START"}, {2865, "STR_FAMILY_FIGHT_START"}, {2866, "STR_FAMILY_FIGHT_TIP"},
    {2867, "STR_FAMILY_FIGHT_TIP2"}, {2868, "STR_FAMILY_FIGHT_TIP3"}, {2869, "STR_FAMILY_FIGHT_TIP4"},
    {2870, "STR_FIGHT_REPEAL_TIP"}, {2871, "STR_FIGHT_FAILED"}, {2872, "STR_FIGHT_SUCESS"}, {2873, "STR_TIP2"},
    {2874, "STR_IS_SUPER_DART"}, {2875, "STR_MOUSE_MOVE_TIP"}, {2876, "STR_OBJ_ERR"}, {2877, "STR_OBJ_ERR2"},
    {2878, "STR_REGION_ITEM_TIP"}, {2879, "STR_MAP_SKILL_TIP"}, {2880, "STR_MAP_MAGIC_TIP"},
    {2881, "STR_PLAYER_FAR"}, {2882, "STR_PLAYER_OUT"},

    // the map scene's dialogs
    {2900, "STR_AUTO_REJECT_TRAM"},

    // the fight desktop's buttons and tips
    {3000, "STR_ATTACK"}, {3001, "STR_DEF"}, {3002, "STR_FIGHT_CHANGE_PET"}, {3003, "STR_QUIT"},
    {3004, "STR_USE_ITEM_PROP"}, {3005, "STR_REP_OP2"}, {3006, "STR_STANDY"}, {3007, "STR_MIN_TIP"},
    {3008, "STR_MAX"},

    // battle playback: the texts over a fighter
    {3100, "STR_FIGHT_RESIST"}, {3101, "STR_FIGHT_MISS"}, {3102, "STR_FIGHT_MISS2"}, {3103, "STR_FIGHT_IMMU"},
    {3104, "STR_FIGHT_BLOCK"},

    // the battle scene: refused commands, the entry refusal, unknown speakers
    {3050, "STR_FIGHT_NO_CTRL"}, {3051, "STR_FIGHT_NO_MAGIC"}, {3052, "STR_FIGHT_NO_SKILL"},
    {3053, "STR_FIGHT_NO_ITEM"}, {3054, "STR_FIGHT_NO_DEF"}, {3055, "STR_FIGHT_NO_QUIT"},
    {3056, "STR_FIGHT_NO_NEAR"}, {3057, "STR_FIGHT_NO_FAR"}, {3058, "STR_FIGHT_NO_USE_MAGIC"},
    {3059, "STR_FIGHT_NO_USE_NEAR"}, {3060, "STR_FIGHT_NO_USE_FAR"}, {3061, "STR_FIGHT_NO_USE_ITEM"},
    {3062, "STR_FIGHT_NO_ITEM_COLL"}, {3063, "STR_FIGHT_NO_ITEM_REQ"}, {3064, "STR_SERVER_BUSY"},

    // watching a battle: refusals, spectators coming and going
    {3140, "STR_CANNOT_FIND_BATTLE"}, {3141, "STR_WATCH_FULL"}, {3142, "STR_UNKNOWN_REASON_DENY_WATCH"},
    {3143, "STR_ENTER_WATCH"}, {3144, "STR_EXIT_WATCH"},
    // the fight UI manager: the quit confirmation, the pet-for-player box,
    // the head image's portrait tip
    {3290, "STR_FOCUS_QUIT_TIP"}, {3291, "STR_FOCUS_QUIT_TITLE"}, {3292, "STR_PET_REP_PLAYER"},
    {3293, "STR_OPEN_PROP"},
    // the chat: channel names, tab and button tips, refusals of a line
    {3600, "STR_CHANNEL_NAME1"}, {3601, "STR_CHANNEL_NAME2"}, {3602, "STR_CHANNEL_NAME3"},
    {3603, "STR_CHANNEL_NAME4"}, {3604, "STR_CHANNEL_NAME5"}, {3605, "STR_CHANNEL_NAME6"},
    {3606, "STR_CHANNEL_NAME7"}, {3607, "STR_CHANNEL_NAME8"}, {3608, "STR_CHANNEL_NAME9"},
    {3609, "STR_CHANNEL_NAME10"}, {3610, "STR_CHANNEL_TIP0"}, {3611, "STR_CHANNEL_TIP1"},
    {3612, "STR_CHANNEL_TIP2"}, {3613, "STR_CHANNEL_TIP3"}, {3614, "STR_CHANNEL_TIP4"},
    {3615, "STR_CHANNEL_TIP5"}, {3616, "STR_CHANNEL_TIP6"}, {3617, "STR_CHANNEL_TIP7"},
    {3618, "STR_CHANNEL_TIP8"}, {3619, "STR_CHAT_INPUT_TIP"}, {3620, "STR_CHAT_OUT"},
    {3621, "STR_CHAT_FILTER_TIP"}, {3622, "STR_CHAT_LOCK"}, {3623, "STR_CHAT_ZOOMOUT"},
    {3624, "STR_CHAT_ZOOMIN"}, {3625, "STR_INFO_ONOFF_TIP"}, {3626, "STR_CHANNEL_SEL_TIP"},
    {3627, "STR_CHAT_INPUT_TIP2"}, {3628, "STR_CHAT_SEND_TIP"}, {3629, "STR_PREV"},
    {3630, "STR_NEXT"}, {3631, "STR_TRADE_LEVEL_REQ"}, {3632, "FMT_TRADE_CHAT_D"},
    {3633, "STR_WORLD_REQ"}, {3634, "STR_CHAT_REF"}, {3635, "STR_CHAT_SHOUT_TIME"},
    {3636, "STR_CHAT_WORLD_TIME"}, {3637, "STR_CHAT_TRADE_TIME"}, {3638, "STR_FAMILY_REQ"},
    {3639, "STR_TEAM_REQ"},
    // the detached chat panel
    {3690, "STR_RETURN_MAIN"}, {3691, "STR_LOCK_CHAT"}, {3692, "STR_CONFIG_FITILE"}, {3693, "STR_COLL_TIP"},
    {3694, "STR_CHAT_TIP1"}, {3695, "STR_CHAT_TIP2"}, {3696, "STR_CHAT_TIP3"}, {3697, "STR_CHAT_TIP4"},
    {3698, "STR_CHAT_TIP5"}, {3699, "STR_CHAT_TIP6"}, {3700, "STR_CHAT_TIP7"}, {3701, "STR_CHAT_TIP8"},
    // the small team and fly-position boxes, item targeting, the equipment dialog
    {3400, "FMT_FIRE_PLAYER_S"}, {3401, "FMT_ISLEADER_S"}, {3402, "STR_LEVEL_TEAM"}, {3403, "STR_SURE_UPLEVEL"},
    {3404, "STR_RECORD_FLY_POINT"}, {3405, "STR_RET_FLY"}, {3406, "STR_ENHANCE_EQUIP_ONLY"},
    {3407, "STR_ENHANCE_EQUIP_NOMATCH"}, {3408, "STR_ENHANCE_LEVEL_NOMATCH"}, {3409, "STR_ENHANCE_LIMIT"},
    {3410, "STR_ONLY_PET"}, {3411, "STR_CLEAN_TIP"}, {3412, "STR_ONLY_OTHER_PLAYER"}, {3413, "STR_MONEY_OVERFLOW"},
    {3414, "STR_DISABLE_EQUID"}, {3415, "STR_FLY_CD"}, {3416, "STR_FLY_CAN_USE"}, {3417, "STR_MONEY_NUM_TIP"},
    // the team and its invitation box
    {3460, "FMT_INVIST_JOIN_TEAM_S"}, {3461, "FMF_MY_JOIN_TEAM_S"}, {3462, "FMF_MY_JOIN_TEAM_D"},
    {3463, "FMF_WHO_JOIN_TEAM_S"}, {3464, "FMF_WHO_JOIN_TEAM_D"}, {3465, "FMF_WHO_LEAVE_TEAM_S"},
    {3466, "FMF_WHO_LEAVE_TEAM_D"}, {3467, "FMF_BY_FIRE_S"}, {3468, "FMF_BY_FIRE_D"},
    {3469, "FMF_WHO_IS_LEADER_S"}, {3470, "FMF_WHO_IS_LEADER_D"}, {3471, "STR_ONLY_LEADER"},
    // the NPC shop, its sale page and the special repair: refusals and results
    {3320, "STR_BUY_FAILED"}, {3321, "STR_SOLT_FULL_TIP"}, {3322, "STR_NO_MONEY_TIP"},
    {3323, "STR_SOLT_FULL_TIP2"}, {3324, "STR_SOLT_FULL_TIP3"}, {3325, "STR_PET_NO_TRADE"},
    {3326, "STR_TASK_NO_TRADE"}, {3328, "STR_MOVE_TAG_ERR"},
    {3329, "STR_CUR_MONEY"}, {3330, "STR_CUR_SALE_MONEY"}, {3331, "STR_TRADE_SCUESS"},
    {3332, "STR_ITEMSOLT_FULL"}, {3333, "STR_MONEY_FAILED"}, {3334, "STR_PLAYER_BUSY"},
    {3335, "STR_SYS_ERR"}, {3336, "STR_NO_MATIAL"}, {3337, "STR_NO_MONEY2"},
    {3338, "STR_SEL_ITEM_MODIFY"}, {3339, "STR_NO_NO_FIX"}, {3340, "STR_SELECT_FIX"},
    // the player trade: refusals of an offer, the money box, the request box
    {3480, "STR_TRADE_TASK_NO"}, {3481, "STR_ITEM_NO_TRADE"}, {3482, "STR_TRADE_SOLT_FULL"},
    {3483, "STR_TRADE_FULL"}, {3484, "STR_TRADE_NO_MONEY"}, {3485, "STR_TIP_INPUTNUM"},
    {3486, "STR_TIP_INPUTNUM_ERR"}, {3487, "STR_TIP_ERR_OP"}, {3488, "STR_REQ_TRADE"},

    // item use, equip and discard, the shortcut bar, the skill book
    {6701, "STR_INVALID_OP"}, {6702, "STR_EVIL_OBJ"}, {6703, "STR_OBJ_NO_SELF"},
    {6704, "STR_IS_USE"}, {6705, "STR_IS_DISCARD"}, {6706, "STR_WHAT_USE"},
    {6707, "STR_ONLY_FIGHT"}, {6708, "STR_PET_FULL"}, {6709, "STR_USE_PET_REQ"},
    {6710, "STR_PRO_LEVEL_REQ"}, {6711, "STR_PRO_NO_MATCH2"}, {6712, "STR_PRO_NO_MATCH"},
    {6713, "STR_ALERY_STUD"}, {6714, "STR_ITEM_NO_USE"}, {6715, "STR_LOST_VECHILE"},
    {6716, "STR_NO_FIGHT_USE"}, {6717, "STR_PASS_SKILL_TIP2"}, {6718, "STR_SHORT_NO_IQU"},
    {6719, "STR_SHORT_TIP"}, {6720, "STR_SHORT_NO_ITEM"}, {6721, "STR_SHORT_NO_SKILL"},
    {6722, "STR_SHORT_NO_MAGIC"},

    // the area map: the hint, the coordinates, the pointer's point, the buttons' tips
    {3750, "STR_FINDPATH"}, {3751, "STR_CURR_XY"}, {3752, "STR_MOUSE_XY"},
    {3753, "STR_NAV_ONOFF"}, {3754, "STR_NAV_MAP"}, {3755, "STR_WORLDMAP"},
    // the stall: refusals, prices, sales and purchases
    {9100, "STR_INVALID_NAME_STALL"}, {9101, "STR_STALL_DENY_TRADE"}, {9102, "STR_STALL_DENY_SPEC"},
    {9103, "STR_STALL_DENY_TEAM"}, {9104, "STR_STALL_DEFAULT_NAME"}, {9105, "STR_ADVICE_PRICE"},
    {9106, "STR_ITEM_SELLING"}, {9107, "STR_FULL_STALL"}, {9108, "STR_ITEM_COUNT_ERROR"},
    {9109, "STR_PRICE_TOO_MAX"}, {9110, "STR_PRICE_ITEM"}, {9111, "STR_SELL_TIP"},
    {9112, "STR_STALL_NAME_INVALID"}, {9113, "STR_CURR_SALE_MONEY"}, {9114, "STR_CURR_MONEY2"},
    {9115, "STR_STALL_TIP"}, {9116, "STR_STALL_NAME_TIP"}, {9117, "STR_STALL_COUNT_NO_MORE"},
    {9118, "STR_STALL_BUY_ZERO"}, {9119, "STR_STALL_BUY_TIP"}, {9120, "STR_STALL_NO_MONEY"},
    {9121, "STR_BUY_TIP"}, {9122, "STR_ITEM_SELL_EMPTY"}, {9123, "STR_ITEM_CHANGE"},
    {9124, "STR_ITEM_FULL"}, {9125, "STR_OTHER_ERROR"},

    // duels, relations, the hall of fame
    {9600, "FMT_TO_WHO_PK_S"}, {9601, "FMT_WHO_PK_S"}, {9602, "STR_STUD"}, {9603, "STR_MASTER"},
    {9604, "STR_INTIMATE_FRIEND"}, {9605, "STR_COUPLE"}, {9606, "STR_STATIC_TIP"},

    // the account server
    {9800, "STR_PWD_ERR"}, {9801, "STR_INPUT_MONEY"}, {9802, "STR_NO_MONEY_TIP2"},
    {9803, "STR_GETMONEY_OK"}, {9804, "STR_GETMONEY_OVER"}, {9805, "STR_SETPWD_OK"},
    {9806, "STR_OLDPWD_ERR"}, {9807, "STR_NEWPWD_NOMATCH"},
    // the account lock
    {9810, "STR_LOCK_ACCOUNT_FALIED"},
};

// Does the work of a string comparison in a form the compiler can run, since std::strcmp is not
// constexpr and could not be used inside a template argument. Both strings must be non-null and
// end in a zero byte. The whole key has to match, which matters because many keys differ only at
// the end or by one character: "STR_P_REQ_LEVEL2" has slot 402 and "STR_P_REQ_LEVEL_2" has slot
// 430, while "STR_SELFPET" has slot 472 and "STR_SELF_PET" has slot 2768.
constexpr bool GameStringKeyEquals(const char* a, const char* b) {
    // Testing a alone for its end is enough. If b ends first, its zero byte differs from the
    // character in a and the second condition stops the loop, so neither pointer moves past its
    // terminator. During constant evaluation a read beyond the end of a literal would be a compile
    // error, so this bound matters there as much as at run time.
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    // The loop stops either at the end of a or at the first difference, so the two characters can
    // be equal here only when both are the terminator. This last test is what tells a key from a
    // longer one that begins with it: for "STR_Q_ADD_TIP" and "STR_Q_ADD_TIP1" the loop passes 13
    // equal characters and stops at the end of a, where b still has "1", and the result is false.
    return *a == *b;
}

// The slot of key; -1 when the table does not know it.
constexpr int GameStringSlotOf(const char* key) {
    // Walks the table from the top and stops at the first equal key. For "STR_GAME_TITLE" the
    // first entry, "STR_INIT_SOCKET_FAILED", differs at its fifth character, the second matches,
    // and the result is 2. Inside GAME_TEXT this walk is done by the compiler and costs nothing at
    // run time. GetGameStringByKey and GetGameLineText repeat it on every call, and CopyText does
    // so when the map lacks the key, so a literal key is better given to GAME_TEXT. The key must
    // not be null; those callers test it before they ask.
    for (const GameStringSlotEntry& e : kGameStringSlots)
        if (GameStringKeyEquals(e.key, key))
            return e.slot;
    // The value has to stay negative. GetGameStringByKey takes a slot below 0 as an unknown key,
    // GetGameLineText and CopyText go on to the slots only from 0 upwards, and
    // RequireGameStringSlot refuses everything that is not above 0. With 0 as the answer instead,
    // the run-time functions would treat each unknown key as the owner of slot 0, and the first
    // one asked for would fill that slot for all the others.
    return -1;
}

// Taking the slot as a template argument forces the table walk to happen while compiling; an
// ordinary call of a constexpr function with the same key might be left to run time.
// GAME_TEXT("STR_GAME_NAME") thus becomes RequireGameStringSlot<1033>() and then
// GetGameString(1033, "STR_GAME_NAME"). It also means that the key given to the macro must be a
// constant expression: a key held in an ordinary variable does not compile there and belongs in
// GetGameStringByKey. The macro writes its argument out twice, once for the slot and once for the
// text lookup.
template <int Slot>
constexpr int RequireGameStringSlot() {
    // The condition depends on Slot, so it is checked for each slot the template is used with and
    // not once for the template itself. An unknown key arrives here as -1 and stops the build with
    // this message at the place that uses it. An entry numbered 0 would be stopped too, although
    // its key is in the table. The check proves only that the key has an entry above; whether the
    // file holds a text for it shows at run time, when GetText looks it up.
    static_assert(Slot > 0, "key missing from kGameStringSlots");
    // Handed on unchanged, so the number in the table is the very index GetText uses. The key that
    // travels beside it in GAME_TEXT is needed only while the slot is empty, to find the text in
    // the map or to name the key in the log; after that the slot alone decides. For this reason a
    // number should not be given to another key while some call site still passes it with the old
    // one.
    return Slot;
}

// The text of a literal key, its slot found while compiling:
// GAME_TEXT("STR_GAME_NAME"). An unknown key does not compile.
#define GAME_TEXT(key) GetGameString(RequireGameStringSlot<GameStringSlotOf(key)>(), key)

// One role of the account as the client keeps it; the role list and the
// create dialog exchange it.
#pragma once
#include <cstdint>

struct SRoleEntry {
    uint32_t id;
    uint32_t level;
    uint32_t profession;
    uint32_t sex;       // 1 male, 0 female: the player model of that index
    int32_t headImage;  // 0 to 24, -1 none (roles from the list)
    char name[17];      // GBK, 16 bytes and a terminator
    int32_t piece5;     // model pieces; -1 none
    int32_t piece9;
    int32_t piece2;
    int32_t piece4;
    uint32_t protectedFlag;  // 1: deleting the role needs the protection password

    // A new role: id -1, level 1, profession 255, a male with head 0 and
    // the base pieces (3 on part 5, 0 on part 2).
    static SRoleEntry NewRole() {
        SRoleEntry e{};
        e.id = 0xFFFFFFFFu;
        e.level = 1;
        e.profession = 255;
        e.sex = 1;
        e.headImage = 0;
        e.piece5 = 3;
        e.piece9 = -1;
        e.piece2 = 0;
        e.piece4 = -1;
        return e;
    }
};

// Server records are outside input: each decoder reads only what the record
// holds, whatever its length, and gives back only what it read.
//
// Input: the packet type (two bytes, little-endian), then the record. Each
// scene adds the decoders of its records to the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "client/shell/role/RoleRecords.h"

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

void RoleList(const unsigned char* r, size_t n) {
    SKelGPRoleListG list;
    std::memset(&list, 0xA5, sizeof list);
    const bool ok = ReadRoleList(r, n, &list);
    Check(ok == (n >= 1));
    if (!ok)
        return;
    Check(list.read >= 0 && list.read <= kMaxRoles && list.read <= list.count);
    Check(list.read == 0 || kRoleListFirst + kRoleInfoSize * size_t(list.read) <= n);
    for (int k = 0; k < list.read; ++k) {
        Check(list.roles[k].name[16] == 0);
        const SRoleEntry e = RoleEntryOf(list.roles[k], nullptr);
        Check(e.name[16] == 0 && e.headImage == -1);
    }
}

void Code32(const unsigned char* r, size_t n) {
    uint32_t code = 0xDEADBEEF;
    Check(ReadResultCode32(r, n, &code) == (n >= 4));
}

void Code8(const unsigned char* r, size_t n) {
    uint8_t code = 0;
    Check(ReadResultCode8(r, n, &code) == (n >= 1));
}

void CreateResult(const unsigned char* r, size_t n) {
    SKelGPCreateRoleResultG result{};
    Check(ReadCreateRoleResult(r, n, &result) == (n >= 6));
}

void EnterOk(const unsigned char* r, size_t n) {
    SWorldEntryBlock block{};
    Check(ReadEnterGameOk(r, n, &block) == (n >= 21));
}

struct Decoder {
    uint16_t type;
    void (*decode)(const unsigned char* record, size_t size);
};

const Decoder kDecoders[] = {
    // role selection
    {KELGP_G_TYPE_LOGINFAIL, Code32},
    {KELGP_G_TYPE_ROLELIST, RoleList},
    {KELGP_G_TYPE_CREATEROLERESULT, CreateResult},
    {KELGP_G_TYPE_DELETEROLERESULT, Code8},
    {KELGP_G_TYPE_ENTERGAMEFAIL, Code32},
    {KELGP_G_TYPE_RESTOREROLERESULT, Code8},
    {KELGP_G_TYPE_ENTERGAMEOK, EnterOk},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 0xFFFF + 2)  // a record's length fits its header
        return 0;
    const uint16_t type = uint16_t(data[0] | data[1] << 8);
    // A copy of exactly the record's size, so that reading past it is seen.
    unsigned char* record = static_cast<unsigned char*>(std::malloc(size - 2 ? size - 2 : 1));
    std::memcpy(record, data + 2, size - 2);
    for (const Decoder& d : kDecoders)
        if (d.type == type)
            d.decode(record, size - 2);
    std::free(record);
    return 0;
}

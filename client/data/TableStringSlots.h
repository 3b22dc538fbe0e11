// String-table slots of the keys the table service looks up; each key
// keeps its one slot number throughout the client.
#pragma once

enum TableStringSlot {
    kSlotPetProp1 = 1150,  // "STR_PET_PROP_1" .. "STR_PET_PROP_6": 1150..1155
    kSlotGather1 = 1156,   // "STR_GATHER1" .. "STR_GATHER4": 1156..1159
    kSlotProd1 = 1160,     // "STR_PROD1" .. "STR_PROD3": 1160..1162
    kSlotProdPre1 = 1163,  // "STR_PROD_PRE1" .. "STR_PROD_PRE3": 1163..1165
    kSlotXBranch1 = 1166,  // "STR_XBRANCH1" .. "STR_XBRANCH12": 1166..1177
};

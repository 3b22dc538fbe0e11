// The battle's records as the test server builds them from entry lists.
#pragma once
#include "client/battle/playback/FightActionRecord.h"
#include "tools/testserver/ServerFrames.h"

namespace testserver {

// 0x4109: the five counts from the lists' sizes (the header's own counts
// are not read), each entry's list counts from its lists; reserved,
// flag and passed-over bytes are filled with 0xEE. Lists longer than
// 255 entries are cut at 255.
Record BeginActionRecord(const SKelGPBeginActionG& round);

}  // namespace testserver

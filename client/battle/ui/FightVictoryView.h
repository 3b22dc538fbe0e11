// The victory view of a battle's full end record: for a won battle the
// player's and the fighting pet's names, the gains and the booty go into
// the data set's fight result view, the victory pair shows it and the bag's
// item listeners hear of the booty.
#pragma once
#include <cstddef>

class CGameDataSet;
class CUIFightVictor;

// The outcome byte (0 won, 1 the player died, others), -1 when the record
// or the data is missing or too short; only outcome 0 shows anything.
int ShowFightResultView(CGameDataSet* data, CUIFightVictor* victor, const unsigned char* record, size_t length);

/*
 * Fills the data set's result view from the end record and hands it to the victory window, if
 * there is one; the title is already set before the outcome is tested.
 */
#include "client/battle/ui/FightVictoryView.h"

#include <cstring>
#include <string>

#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/dialogs/character/FightVictory.h"
#include "client/shell/net/PacketReader.h"

namespace {

// The fighting pet's index, then the outcome byte.
enum { kOffFightPet = 97 };

// Stops at the first zero or at the field's end, so a name that fills its array needs no
// terminator.
std::string Bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

int ShowFightResultView(CGameDataSet* data, CUIFightVictor* victor, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint8_t fightPet = 0, outcome = 0;
    if (!data || !(in.Seek(kOffFightPet) && in.U8(&fightPet) && in.U8(&outcome)))
        return -1;
    FightResultView& view = data->m_FightResult;
    if (const CPlayerData* player = data->GetPlayer())
        view.m_strTitle = Bounded(player->m_Info.m_szName, sizeof player->m_Info.m_szName);
    // Other outcomes leave before the text, the gains and the window are touched.
    if (outcome != 0)
        return outcome;
    const CPetRecord* pet = data->m_Pets.GetAt(fightPet);
    view.SetText(pet ? Bounded(pet->m_szName, sizeof pet->m_szName).c_str() : nullptr);
    view.Fill(record, length);
    if (victor)
        victor->Show(&view);
    data->m_Bag.NotifyItemChanged();
    return 0;
}

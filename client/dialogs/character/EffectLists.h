// The status-effect lists of the fight: the selected fighter's frame with
// its name, level, bars and icons ("EffectList"), and the own effects with
// their remaining times ("SelfEffectList"). The fight writes each
// position's stat entry directly. The operations note their calls and
// succeed until the lists' own work comes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/dialogs/common/DialogCalls.h"
#include "engine/core/ekTextTokenizer.h"
#include "ui/core/wsDialogBase.h"

class wsIconList;

class UIEffectList : public wsDialogBase {
public:
    enum { kPositions = 20 };

    // Maximum HP, HP, state total, state progress.
    struct FighterStat {
        int32_t m_nWords[4] = {};
    };

    ~UIEffectList() override;

    int Build();
    void RefreshSelected();
    // The names, the values, the effect list and the selection.
    void Clear();
    void ClearFighterNames();
    void SetFighterInfo(int position, const char* name);
    // Words 0, 1 and 3 of a position's stat entry; positions outside 0..19
    // are ignored.
    void SetFighterStat0(int position, int32_t value) { SetStat(position, 0, value); }
    void SetFighterStat1(int position, int32_t value) { SetStat(position, 1, value); }
    void SetFighterStat3(int position, int32_t value) { SetStat(position, 3, value); }

    ekTextTokenizer m_Tokenizer;
    std::string m_strNames[kPositions];
    FighterStat m_Stats[kPositions];
    std::vector<int32_t> m_Effects;
    int32_t m_nSelectedId = -1;
    int32_t m_nSelectedPosition = -1;
    int32_t m_nHoverIndex = -1;
    int32_t m_nTipIndex = -1;
    DialogCalls m_Calls{"UIEffectList"};

private:
    void SetStat(int position, int word, int32_t value);
};

class UISelfEffectList : public wsDialogBase {
public:
    ~UISelfEffectList() override;

    // The pet's list "PetList" and the own list "List" (made when missing,
    // without labels or press light, in cells of 23), then the effect
    // table; on a failure Reset and 0.
    int Create();
    int LoadEffectTable();
    void Refresh();
    using wsDialogBase::Show;
    // Also flags both of its lists for refresh.
    static void Show(UISelfEffectList* dialog, int show);
    // Removes both lists and frees the effect table.
    void Reset();

    wsIconList* m_pPetList = nullptr;
    wsIconList* m_pList = nullptr;
    ekTextTokenizer m_Tokenizer;
    std::vector<int32_t> m_Effects;
    DialogCalls m_Calls{"UISelfEffectList"};
};

// The status-effect lists of the fight: the selected fighter's frame with
// its name, level, type sign, bars and icons ("EffectList"), and the own
// character's and pet's effects ("SelfEffectList"). The fight writes each
// position's stat entry directly and tells both what it knows through
// IFightEffects.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/dialogs/character/EffectTable.h"
#include "engine/core/ekTextTokenizer.h"
#include "ui/core/wsDialogBase.h"

class wsIconList;
class wsLabel;

// What the fight knows of its positions.
class IFightEffects {
public:
    virtual ~IFightEffects() = default;
    // The selection byte; 20 or more: none.
    virtual int SelectedPosition() const = 0;
    virtual int OwnPosition() const = 0;
    // -1 or 255: no pet.
    virtual int OwnPetPosition() const = 0;
    virtual bool IsMirrored() const = 0;
    virtual int OwnLevel() const = 0;
    virtual std::vector<FighterEffect> EffectsAt(int position) const = 0;
};

class UIEffectList : public wsDialogBase {
public:
    enum { kPositions = 20, kTypes = 7 };
    enum { kLevelId = 1352, kNameId = 1354, kListId = 1355 };
    enum { kHpBar, kPremBar, kTypeFrame, kTypeImage1, kImages = kTypeImage1 + kTypes - 1 };

    // Maximum HP, HP, second maximum, second value.
    struct FighterStat {
        int32_t m_nWords[4] = {};
    };

    ~UIEffectList() override;

    int Build();
    void RefreshSelected();
    // Forgets the controls, names, levels and records; frees the images.
    void Clear();
    void ClearFighterNames();
    void SetFighterInfo(const char* name, int position, int level, int type);
    // Words 0, 1 and 3 of a position's stat entry; positions outside 0..19
    // are ignored.
    void SetFighterStat0(int position, int32_t value) { SetStat(position, 0, value); }
    void SetFighterStat1(int position, int32_t value) { SetStat(position, 1, value); }
    void SetFighterStat3(int position, int32_t value) { SetStat(position, 3, value); }
    int LoadEffectTable();
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;

    // A bar's drawn width: the ratio in single precision, truncated; a
    // maximum of 0 gives 0.
    static int BarWidth(int imageWidth, int32_t value, int32_t maximum);
    // The name's colour for a fighter's level and its difference to the
    // own, RGB565; a fighter of level 0 (not known) is white.
    static uint16_t LevelColour(int level, int difference);

    IFightEffects* m_pFight = nullptr;
    wsLabel* m_pLevel = nullptr;
    wsLabel* m_pName = nullptr;
    wsIconList* m_pList = nullptr;
    wsLabel* m_pTypeTip = nullptr;
    int m_nImages[kImages];
    ekTextTokenizer m_Tokenizer;
    std::string m_strNames[kPositions];
    int32_t m_nLevels[kPositions] = {};
    int32_t m_nTypes[kPositions] = {};
    FighterStat m_Stats[kPositions];
    std::vector<EffectRecord> m_Effects;
    int32_t m_nSelectedId = -1;
    int32_t m_nSelectedPosition = -1;
    int32_t m_nSelectedType = 0;
    int32_t m_nHoverIndex = -1;
    int32_t m_nTipIndex = -1;

    UIEffectList();

private:
    void SetStat(int position, int word, int32_t value);
    void ReleaseImages();
};

class UISelfEffectList : public wsDialogBase {
public:
    void AddPictureKey(ekPictureKey& key) override { AddDialogKeyAs(this, key); }
    ~UISelfEffectList() override;

    // The pet's list "PetList" and the own list "List" (made when missing,
    // without labels or press light, in cells of 23), then the effect
    // table; on a failure Reset and 0.
    int Create();
    int LoadEffectTable();
    void Refresh();
    using wsDialogBase::Show;
    // Shows or hides the window and both of its lists.
    static void Show(UISelfEffectList* dialog, int show);
    // Removes both lists and frees the effect table.
    void Reset();
    // A position as the mirrored view shows it; -1 and 255 stay.
    static int MirroredPosition(int position);

    IFightEffects* m_pFight = nullptr;
    wsIconList* m_pPetList = nullptr;
    wsIconList* m_pList = nullptr;
    ekTextTokenizer m_Tokenizer;
    std::vector<EffectRecord> m_Effects;
};

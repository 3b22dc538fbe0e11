// The character property dialog "NewProperty": portrait, name, level,
// family, title, experience, HP and MP, the headline combat values and
// three pages (attributes with the free-point distribution, weapon skills,
// resistances). Hovering a value pops up its base and bonus; the title
// drop-down picks the shown title. The battle's status effects keep their
// own bonus blocks in the player record, which the dialog applies.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ekRef.h"
#include "include/I3DAudio.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CPlayerData;
class CursorPickState;
class wsButton;
class wsLabel;
class wsPicture;
class wsProgressBar;
class wsShowTitleDlg;
class wsTabCtrl;
class wsValueTip;

// What the scene lends the dialog.
struct PropertyLinks {
    CursorPickState* pick = nullptr;
    // The name of a family whose record is loaded; null otherwise.
    std::function<const char*(int32_t familyId)> familyName;
};

// One status effect of the own fighter's list, first listed first.
struct PropertyStatus {
    int32_t id = 0;
    int32_t value = 0;
};

class CUIPropertyDlg : public wsDialogBase, public IDlgListener {
public:
    enum {
        kCloseId = 360,
        kExplainId = 361,
        kFirstPointId = 362,  // increase 362 + 2 x attribute, decrease one above
        kPointButtons = 10,
        kChangeId = 382,
        kTabId = 384,
        kShowTitleId = 385,
    };
    enum { kAttributes = 5, kCombatValues = 11, kResistances = 10, kWeaponRows = 7, kTipAreas = 37 };
    enum : uint16_t { kPlus = 0x07E0, kMinus = 0xF800, kPlain = 0xFFFF };

    // The close-window key hides it.
    int CloseByKey() override;

    ~CUIPropertyDlg() override;

    // Builds the pages, the value tip and the title drop-down; 0 without
    // a net client or the sound object, or when a control cannot be made.
    int Create(CKelGameClient* client, CPlayerData* player);
    void SetLinks(const PropertyLinks& links) { m_Links = links; }
    using wsDialogBase::Show;
    // Showing selects the first page and refreshes; null dialog: nothing.
    static void Show(int show, CUIPropertyDlg* dialog);
    void SelectFirstPage();
    void RefreshAll();
    void RefreshAttributes();
    void RefreshBaseInfo();
    void RefreshCombatValues();
    void RefreshFamilyLine();
    void RefreshFreePoints();
    void RefreshResistances();
    void RefreshTitle();
    // The titles the own player may choose from; the last is the entry
    // that hides the title.
    void SetTitleList(const std::vector<std::string>& titles);
    void RefreshWeaponSkills();
    void DisablePointButtons();
    void SetProfessionTips(int profession);
    // A status of the own fighter gained (sign 1 or more) or lost (below
    // 0), with the fighter's list holding it; sign 0 only refreshes.
    void ApplyStatusProperties(int statusId, const std::vector<PropertyStatus>& list, int sign);
    void ClearStatusBonuses();
    // Forgets the controls, destroys the value tip and gives the sound
    // object back; also the way out of a failed build.
    void Reset();

    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // The title drop-down's choice.
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;
    void OnTitleChosen(wsDialogBase* dialog, int code, int ctrlId);

    // The value tip's window and plate.
    struct PropDataTip {
        wsDialogBase* window = nullptr;
        wsValueTip* plate = nullptr;
    };

    std::vector<std::string> m_Titles;

    CKelGameClient* m_pClient = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    ekRef<I3DAudio> m_pSound;
    PropertyLinks m_Links;

    wsButton* m_pPortrait = nullptr;
    wsLabel* m_pTitle = nullptr;
    wsButton* m_pShowTitle = nullptr;
    wsLabel* m_pName = nullptr;
    wsLabel* m_pLevel = nullptr;
    wsLabel* m_pProfession = nullptr;
    wsLabel* m_pFamily = nullptr;
    wsLabel* m_pExpText = nullptr;
    wsProgressBar* m_pExpBar = nullptr;
    wsLabel* m_pExtraPoints = nullptr;
    wsLabel* m_pHpText = nullptr;
    wsProgressBar* m_pHpBar = nullptr;
    wsLabel* m_pMpText = nullptr;
    wsProgressBar* m_pMpBar = nullptr;
    wsTabCtrl* m_pTab = nullptr;
    wsButton* m_pExplain = nullptr;
    wsButton* m_pClose = nullptr;
    // By combat value index; index 9 has none.
    wsLabel* m_pCombat[kCombatValues] = {};
    wsLabel* m_pAttr[kAttributes] = {};
    wsButton* m_pIncrease[kAttributes] = {};
    wsButton* m_pDecrease[kAttributes] = {};
    wsLabel* m_pFreePoints = nullptr;
    wsButton* m_pChange = nullptr;
    wsPicture* m_pSkillIcon[kWeaponRows] = {};
    wsProgressBar* m_pSkillBar[kWeaponRows] = {};
    wsLabel* m_pSkillText[kWeaponRows] = {};
    wsLabel* m_pResist[kResistances] = {};
    wsLabel* m_pTips[kTipAreas] = {};
    PropDataTip m_Tip;
    wsShowTitleDlg* m_pTitleDlg = nullptr;

    int32_t m_nBase[kAttributes] = {};
    int32_t m_nPending[kAttributes] = {};
    int32_t m_nRemaining = 0;
    int32_t m_nTotal = 0;

    // The weapon skill index of each row.
    static const int kWeaponOfRow[kWeaponRows];

private:
    int BuildHead();
    int BuildBasePage();
    int BuildSkillPage();
    int BuildResistPage();
    int BuildTips();
    int BuildValueTip();
    int BuildTitleDlg();
    bool HoldsNothing() const;
    void PlaySound(const char* path);
    void ShowTip(int show);
    // The tip for the control under the pointer at (x, y); hidden for a
    // control without a value.
    void FillTip(wsControl* ctrl, int x, int y);
    void OnPointButton(int ctrlId);
    void SendPoints();
    int CombatBonus(int index) const;
};

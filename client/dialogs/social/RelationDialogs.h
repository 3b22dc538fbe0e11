// The relations panel "UIRelation" (master and apprentices, marriage and
// intimate friends with the marriage skills) and its confirm boxes
// "UIRelationConfirm": the map scene's master-apprentice box and the
// panel's own "AskMarryConfirm" and "AskRelationConfirm", on the confirm
// box's place. The panel shows the relation model and is the dialog the
// model drives; the boxes hand their buttons to the model.
#pragma once
#include <string>

#include "client/data/RelationData.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class MarrySkillGrid;
class wsButton;
class wsChatOutput;
class wsLabel;
class wsListView;
class wsTabCtrl;

class UIRelationConfirm : public wsDialogBase {
public:
    enum { kWidth = 211, kHeight = 95, kAcceptId = RelationData::kAccept, kRejectId = RelationData::kReject };

    // The background, the text and the two buttons.
    int OnCreate() override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // It closes itself: the close-window key leaves it open (0).
    int CloseByKey() override;

    // The text replaced, the name kept.
    void SetText(const char* text, const char* name);

    RelationData* m_pModel = nullptr;
    IRelationDialog::Source m_nSource = IRelationDialog::kRelationBox;
    wsChatOutput* m_pMessage = nullptr;
    std::string m_strText;  // the name the answer is about
};

// A confirm box of the relations at the bottom right of the desktop,
// following that corner (anchor 12). Null when it cannot be made.
UIRelationConfirm* CreateRelationAskBox(wsWndMgr* manager, const char* name);

class UIRelation : public wsDialogBase, public IRelationDialog, public IRelationListener {
public:
    enum {
        kCloseId = RelationData::kClose,
        kSignTeachId = 49,
        kGetStudentId = 50,
        kRelationListId = RelationData::kListRow,
        kMarryListId = RelationData::kBuddyList96,
        kMarrySkillId = 97,
    };
    enum { kMasterTab, kMarriageTab, kFriendTab, kTabs };
    enum : uint32_t { kOnline = 0xFFFF, kOffline = 0xC638 };

    // Unbinds from the model and destroys the two ask boxes.
    ~UIRelation() override;

    // Builds the panel and the two ask boxes; fails when any cannot be made.
    int OnCreate() override;
    // The model the panel shows and drives (registered as its listener
    // and dialog), the map scene's master-apprentice box and the client.
    void Bind(RelationData* model, UIRelationConfirm* confirm, CKelGameClient* client);
    // The close-window key hides it.
    int CloseByKey() override { return wsDialogBase::CloseByKey(); }
    // Its controls go to the model; a marriage row shows its skills.
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    // IRelationDialog: the lists rebuilt from the model (the list asked
    // for once).
    void RefreshList() override;
    void Hide() override;
    void ShowConfirm(Source box, const char* text, const char* name) override;
    void HideConfirm(Source box) override;
    const char* GetConfirmName(Source box) const override;
    int GetSelectedBuddyRow() const override;
    int LoadImage(const char* path) override;
    // IRelationListener: the moral value.
    void OnRelationChanged(int32_t moralityPoints) override;

    // The marriage skills of the selected couple; its points, -1 when no
    // couple row is selected.
    int ShowMarrySkills();

    RelationData* m_pRelations = nullptr;
    UIRelationConfirm* m_pConfirm = nullptr;
    CKelGameClient* m_pClient = nullptr;
    UIRelationConfirm* m_pAskMarry = nullptr;
    UIRelationConfirm* m_pAskRelation = nullptr;
    wsTabCtrl* m_pTabs = nullptr;
    wsListView* m_pRelationList = nullptr;
    wsListView* m_pBuddyList = nullptr;
    wsListView* m_pMarryList = nullptr;
    wsLabel* m_pMoral = nullptr;
    wsLabel* m_pOutCount = nullptr;
    MarrySkillGrid* m_pMarrySkill = nullptr;

private:
    UIRelationConfirm* Box(Source box) const;
    void Unbind();
    bool Build();
};

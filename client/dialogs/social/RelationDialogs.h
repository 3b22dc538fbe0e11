// The relations dialog "UIRelation" (master, apprentices, friends and
// couple) and its confirm box "UIRelationConfirm". When it is made the
// relations dialog also makes the two boxes of its own asks,
// "AskMarryConfirm" and "AskRelationConfirm", on the confirm box's place.
// The operations note their calls and succeed until the relations' own
// work comes. The relations dialog destroys its ask boxes when it goes.
#pragma once
#include <string>

#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class RelationData;
class UIRelationConfirm;

class UIRelationConfirm : public wsDialogBase {
public:
    enum { kWidth = 211, kHeight = 95 };
    // It closes itself: the close-window key leaves it open (0).
    int CloseByKey() override;

    int OnCreate() override;

    void* m_pPointers[3] = {};
    int m_bFlag = 0;
    std::string m_strText;
    DialogCalls m_Calls{"UIRelationConfirm"};
};

// A confirm box of the relations at the bottom right of the desktop,
// following that corner (anchor 12); the caller sets its listener. Null
// when it cannot be made.
UIRelationConfirm* CreateRelationAskBox(wsWndMgr* manager, const char* name);

class UIRelation : public wsDialogBase {
public:
    // It closes itself: the close-window key leaves it open (0).
    int CloseByKey() override;

    // Destroys the two ask boxes.
    ~UIRelation() override;

    // Makes the two ask boxes; fails when either cannot be made.
    int OnCreate() override;
    void RefreshList();

    RelationData* m_pRelations = nullptr;
    UIRelationConfirm* m_pConfirm = nullptr;
    CKelGameClient* m_pClient = nullptr;
    UIRelationConfirm* m_pAskMarry = nullptr;
    UIRelationConfirm* m_pAskRelation = nullptr;
    DialogCalls m_Calls{"UIRelation"};
};

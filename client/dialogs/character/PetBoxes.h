// The small confirmation boxes of the pet window: rename, study a stone
// into an empty skill slot, replace a skill by a stone, release a pet, and
// the pet card's box of the equipment dialog. Each keeps its window (made
// by Init, destroyed with the box), its labels and what its OK sends.
// Escape in a box window acts as its cancel button.
#pragma once
#include <cstdint>
#include <string>

#include "base/ekRef.h"
#include "include/I3DAudio.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class wsEdit;
class wsLabel;
class wsWndMgr;

class PetConfirmWnd : public wsDialogBase {
public:
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    int m_nCancelId = 0;
};

class PetBoxBase {
public:
    enum { kMaxLabels = 5 };

    virtual ~PetBoxBase();
    // 0 without a manager, a listener, the sound object or a control.
    int Init(wsWndMgr* manager, IDlgListener* listener, CKelGameClient* client, wsDialogBase* parent);
    // Showing a hidden box plays the open sound, hiding or showing a shown
    // one the close sound.
    void Show(int flag);
    int IsShown() const;
    // The OK and cancel ids of the box's window.
    virtual int OkId() const = 0;
    virtual int CancelId() const { return OkId() + 1; }
    // 1 when the id was the box's OK or cancel.
    virtual int OnCommand(int ctrlId);
    // The window destroyed through its manager; the sound object given back.
    void Destroy();

    PetConfirmWnd* m_pWindow = nullptr;
    wsLabel* m_pLabels[kMaxLabels] = {};
    int32_t m_nPet = -1;

    struct LabelSpec {
        const char* name;
        int x, y, w, h;
        uint32_t rgb;  // 0: the window's colour
    };
    struct Layout {
        const char* name;
        int id, x, y, w, h;
        const char* background;
        int okX, okY, cancelX, cancelY;
        LabelSpec labels[kMaxLabels];
    };

protected:
    virtual const Layout& GetLayout() const = 0;
    virtual int BuildMore() { return 1; }
    virtual void Send() = 0;
    void ClearLabels();
    void SetLabel(int index, const std::string& text);
    void Play(const char* sound);

    wsWndMgr* m_pManager = nullptr;
    CKelGameClient* m_pClient = nullptr;
    ekRef<I3DAudio> m_pSound;
};

class PetRenameBox : public PetBoxBase {
public:
    enum { kOkId = 810 };
    int OkId() const override { return kOkId; }
    int OnCommand(int ctrlId) override;
    // 1 for a name of ASCII letters only, none of the reserved words in its
    // first 16 letters.
    static int IsNameFree(const char* name);

    wsEdit* m_pEdit = nullptr;

protected:
    const Layout& GetLayout() const override;
    int BuildMore() override;
    void Send() override;
};

// Both keep the bag slot of the stone and the skill slot it goes on.
class PetStudyBox : public PetBoxBase {
public:
    enum { kOkId = 812 };
    int OkId() const override { return kOkId; }
    void SetContent(const char* petName, int petLevel, const char* abilityName, int stoneLevel);

    int32_t m_nBagSlot = -1;
    int32_t m_nSkillSlot = -1;

protected:
    const Layout& GetLayout() const override;
    void Send() override;
};

class PetReplaceBox : public PetStudyBox {
public:
    enum { kOkId = 814 };
    int OkId() const override { return kOkId; }
    void SetContent(const char* oldName, int oldLevel, const char* abilityName, int stoneLevel);

protected:
    const Layout& GetLayout() const override;
};

// Its OK only hides it: the pet window decides whether a password is asked.
class PetReleaseBox : public PetBoxBase {
public:
    enum { kOkId = 816 };
    int OkId() const override { return kOkId; }
    int OnCommand(int) override { return 0; }
    void SetContent(const char* name, int level, int index);

protected:
    const Layout& GetLayout() const override;
    void Send() override {}
};

class PetCardConfirmBox : public PetBoxBase {
public:
    enum { kOkId = 818 };
    int OkId() const override { return kOkId; }
    int OnCommand(int ctrlId) override;
    void SetContent(const char* name, int level, int bagSlot);

    int32_t m_nBagSlot = -1;

protected:
    const Layout& GetLayout() const override;
    void Send() override;
};

// Request 256, rename, and 259, release: 22 bytes each; the password is
// cut to 16 bytes and the record wiped after sending.
int SendPetRenameReq(CKelGameClient* client, int pet, const char* name);
int SendPetReleaseReq(CKelGameClient* client, int pet, const char* password);

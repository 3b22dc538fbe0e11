// The system settings "SystemSet" (and the fight messenger's "System"):
// volumes, full screen, screen size, the personal switches (PK, team
// invitations, trade, family names, titles) and the command buttons. Every
// change is applied at once and saved to "config.ini" through "ISysConfig";
// showing the dialog reloads every control from it.
#pragma once
#include <cstdint>

#include "ui/core/wsDialogBase.h"

class wsButton;
class wsCheckBox;
class wsControl;
class wsSlider;

// What the settings reach beyond the dialog, set by its scene.
class ISystemSetHost {
public:
    // The system chat channel 7.
    virtual void SystemMessage(const char* text) = 0;
    virtual bool ChatDetached() = 0;
    // 0 when refused (full screen).
    virtual int DetachChat() = 0;
    virtual void AttachChat() = 0;
    virtual void PostSystemEvent(int type, int code) = 0;
    // The player-label flags: 4 family names, 2 titles.
    virtual void SetLabelFlag(uint32_t flag, bool on) = 0;
    // After a switched video mode: the client's screen size, the camera,
    // the desktop and the scene's bars follow it.
    virtual void ScreenChanged(int width, int height) = 0;

protected:
    ~ISystemSetHost() = default;
};

class UISystemSet : public wsDialogBase {
public:
    enum {
        kClose = 1101,
        kMusic = 1102,
        kEffects = 1103,
        kFullScreen = 1104,
        kPK = 1105,
        kTeam = 1106,
        kTrade = 1107,
        kSize640 = 1114,
        kSize800 = 1115,
        kSize1024 = 1116,
        kShowFamily = 1117,
        kShowTitle = 1118,
    };
    enum : uint32_t { kLabelFamily = 4, kLabelTitle = 2 };
    enum { kControls = 20 };

    ~UISystemSet() override;

    int Init();
    using wsDialogBase::Show;
    static void Show(UISystemSet* dialog, int show);
    // The state of the "Team" check box (accept team invitations); -1
    // without the dialog. Until the check box is built the switch stands
    // at m_nTeamSwitch.
    static int GetTeamSwitch(UISystemSet* dialog);
    void GetVolumes(int* music, int* effects);
    void LockResolutionOptions();
    void UnlockResolutionOptions();
    // Zeroes the control pointers (the controls go with the window).
    void ResetFields();

    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    // Slider position 1..100 to hundredths of a decibel and back.
    static int PositionVolume(int position);
    static int VolumePosition(int volume);
    // The two loading pictures of a screen width.
    static void LoadingImages(int width, const char* out[2]);

    void SetHost(ISystemSetHost* host) { m_pHost = host; }

    wsButton* m_pClose = nullptr;
    wsSlider* m_pMusic = nullptr;
    wsSlider* m_pEffects = nullptr;
    wsCheckBox* m_pFullScreen = nullptr;
    wsCheckBox* m_pPK = nullptr;
    wsCheckBox* m_pTeamCheck = nullptr;
    wsCheckBox* m_pTrade = nullptr;
    wsCheckBox* m_pSize640 = nullptr;
    wsCheckBox* m_pSize800 = nullptr;
    wsCheckBox* m_pSize1024 = nullptr;
    wsCheckBox* m_pShowFamily = nullptr;
    wsCheckBox* m_pShowTitle = nullptr;
    wsControl* m_pControls[kControls] = {};
    int32_t m_nTeamSwitch = 1;
    ISystemSetHost* m_pHost = nullptr;

private:
    bool BuildSliders();
    bool BuildOthers();
    // read: also applies the volumes and the label flags (build only).
    void LoadSettings(bool build);
    void OnVolume(wsSlider* slider, bool music);
    void OnFullScreen();
    void OnSize(int width, int height);
    void WriteSwitch(wsCheckBox* box, const char* key);
};

/*
 * Runs the own player's head window. Build makes the controls, Refresh copies the player record
 * into bars, numbers and tips, and Update advances a play-time count that swaps the sign and gives
 * timed warnings. Refresh and the play-time count do nothing until a player is set, which Create
 * does only after a successful build. The rob-escort mode is a third image set on the PK switch,
 * added or removed by the own player's flags, and m_nMode is a copy of the switch's selection.
 * Mouse input is matched against the bars and the portrait, using the pick state, cursor and flags
 * lent through m_Links.
 */
#include "client/dialogs/character/UIHeadImage.h"

#include <string>

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "client/data/CPlayerData.h"
#include "client/data/RequestBuilders.h"
#include "client/dialogs/common/ItemTargetModes.h"
#include "client/dialogs/common/MultiImageCtrl.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/UiLookups.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsAlertButton.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsOffsetPicture.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsTintBar.h"
#include "ui/controls/wsValueBar.h"
#include "ui/core/wsInput.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

const char kFolder[] = "UIGame\\UIHeadImage\\";
// Indexed by the play-time state from UpdatePlayTime: 0 below three hours, 1 from three hours, 2
// from five.
const char* const kSigns[3] = {"UIGame\\UIHeadImage\\AE\\正常标志.mgff", "UIGame\\UIHeadImage\\AE\\疲劳标志.mgff",
                               "UIGame\\UIHeadImage\\AE\\不健康标志.mgff"};
// One picture serves all four button states of the switch's third set.
const char kRobEscortSet[] = "UIGame\\Dart\\劫镖模式.mgff";

std::string Image(const char* name) { return std::string(kFolder) + name; }

// The digit pictures are named by their number, so digit 7 loads data\7.mgff under kFolder.
void SetDigits(wsValueBar* bar) {
    for (int d = 0; d < 10; ++d)
        bar->SetDigitImage(d, Image(("data\\" + std::to_string(d) + ".mgff").c_str()).c_str());
}

}  // namespace

UIHeadImage::~UIHeadImage() { ResetControls(); }

// The player is kept last: when the build fails on a new window there is still none, and Refresh
// returns before it touches a control that was not made.
int UIHeadImage::Create(int screenWidth, int screenHeight, CPlayerData* player, int battle) {
    m_nScreenWidth = screenWidth;
    m_nScreenHeight = screenHeight;
    if (!Build(battle))
        return 0;
    m_pPlayer = player;
    return 1;
}

// Makes all the controls first and tests them together, so the setup below can use each pointer
// unchecked. A 0 can leave some controls made and others null.
int UIHeadImage::Build(int battle) {
    wsButton* portrait = TCreateControl<wsButton>("PlayerHeadButton", 103, 8, 57, 57, kPortraitId);
    wsPicture* bg = TCreateControl<wsPicture>("PlayerHeadBg", 0, 0, 1, 1);
    m_pHpBar = TCreateControl<wsTintBar>("PlayerHPPBar", 19, 9, 87, 11);
    m_pMpBar = TCreateControl<wsTintBar>("PlayerMPPBar", 19, 23, 81, 9);
    m_pExpBar = TCreateControl<wsProgressBar>("playerExp", 23, 37, 75, 6);
    m_pHpValue = TCreateControl<wsValueBar>("playerhp", 23, 10, 0, 0);
    m_pMpValue = TCreateControl<wsValueBar>("playermp", 23, 22, 0, 0);
    m_pExpValue = TCreateControl<wsValueBar>("playerexp", 23, 35, 0, 0);
    m_pLevel = TCreateControl<wsLabel>("playerLevf", 144, 49, 11, 8);
    m_pPanelButton = TCreateControl<wsButton>("QQButton", 6, 50, 13, 15, kPanelId);
    m_pMessageButton = TCreateControl<wsAlertButton>("playerQQ", 23, 47, 81, 17, kMessengerId);
    m_pPlayTimeBg = TCreateControl<wsPicture>("AEImage", 138, 1, 22, 22);
    m_pPlayTimeSign = TCreateControl<wsOffsetPicture>("AEStatusImage", 142, 5, 22, 22);
    m_pPortrait = portrait;
    if (!portrait || !bg || !m_pHpBar || !m_pMpBar || !m_pExpBar || !m_pHpValue || !m_pMpValue || !m_pExpValue ||
        !m_pLevel || !m_pPanelButton || !m_pMessageButton || !m_pPlayTimeBg || !m_pPlayTimeSign)
        return 0;
    portrait->SetPressOffset(0);
    portrait->SetTipText(GetGameStringCopy("STR_Q_CHAT_OPEN_PROP_TIP").c_str());
    bg->SetImage(Image("人物头像bg 不带.mgff").c_str());
    const struct {
        wsTintBar* bar;
        int kind;
        const char* image;
    } tints[] = {{m_pHpBar, wsTintBar::kHp, "HP进度条.mgff"}, {m_pMpBar, wsTintBar::kMp, "MP进度条.mgff"}};
    // Both bars get the same setup and differ only in tint kind and picture.
    for (const auto& t : tints) {
        t.bar->SetKind(wsProgressBar::kHorizontal, 5);
        t.bar->SetTintKind(t.kind);
        t.bar->SetImage(Image(t.image).c_str());
    }
    m_pExpBar->SetKind(wsProgressBar::kHorizontal, 5);
    m_pExpBar->SetImage(Image("EXP进度条.mgff").c_str());
    for (wsValueBar* v : {m_pHpValue, m_pMpValue}) {
        v->SetOrigin(34, -1);
        SetDigits(v);
        v->SetSeparatorImage(Image("data\\反斜线.mgff").c_str());
    }
    // The experience number shows a percentage, not a value with a maximum like HP and MP, so it
    // gets point and flag pictures where those get a separator.
    m_pExpValue->SetOrigin(30, -2);
    SetDigits(m_pExpValue);
    m_pExpValue->SetLabelImages(Image("data\\point.mgff").c_str(), Image("data\\flag.mgff").c_str());
    m_pExpValue->SetPercentMode(1);
    m_pLevel->SetTextColor(0xFF40);
    m_pLevel->SetTipText(GAME_TEXT("STR_CUR_LEVEL"));
    const std::string qq = Image("消息界面-下拉按钮");
    m_pPanelButton->SetImages((qq + "(normal).mgff").c_str(), (qq + "(pass).mgff").c_str(),
                              (qq + "(down).mgff").c_str(), (qq + "(distable).mgff").c_str());
    m_pPanelButton->SetPressOffset(0);
    m_pPanelButton->SetTipText(GAME_TEXT("STR_FRIEND_LIST"));
    m_pMessageButton->Init();
    m_pMessageButton->SetImages("UIGame\\UIQQ\\NewMsgNormal.mgff", "UIGame\\UIQQ\\NewMsgActive.mgff",
                                "UIGame\\UIQQ\\NewMsgPressed.mgff", nullptr, "UIGame\\UIQQ\\NewMsgEffe.mgff");
    m_pMessageButton->SetTipText(GAME_TEXT("STR_CHATLIST"));
    m_pPlayTimeBg->SetImage(Image("AE\\防沉迷系统界面bg.mgff").c_str());
    // In battle the switch and its background stay null, which is why PKState and
    // RefreshRobDartMode test for the switch.
    if (battle)
        return 1;
    m_pPKBg = TCreateControl<wsPicture>("PKButtonBG", 100, 55, 16, 17);
    m_pPKSwitch = TCreateControl<MultiImageCtrl>("PKStateCheckButton", 107, 60, 16, 17, kPKSwitchId);
    if (!m_pPKBg || !m_pPKSwitch)
        return 0;
    m_pPKBg->SetImage(Image("PK\\PK界面bg.mgff").c_str());
    // The order matters: the closed pictures become set 0 and the open ones set 1, matching
    // kModeNone and kModePK. RefreshRobDartMode puts its own at index 2, kModeRobDart.
    for (const char* stem : {"PK\\关闭", "PK\\开启"}) {
        const std::string s = Image(stem);
        m_pPKSwitch->AddImageSet((s + "(normal).mgff").c_str(), (s + "(pass).mgff").c_str(),
                                 (s + "(down).mgff").c_str(), (s + "(distable).mgff").c_str());
    }
    m_pPKSwitch->SetTipText(GAME_TEXT("STR_PKMODE_CLOSE"));
    return 1;
}

// Deletes nothing. Every control pointer must be cleared here, since the other methods take a
// non-null pointer as a living control.
void UIHeadImage::ResetControls() {
    m_pPortrait = nullptr;
    m_pMessageButton = nullptr;
    m_pHpBar = m_pMpBar = nullptr;
    m_pExpBar = nullptr;
    m_pHpValue = m_pMpValue = m_pExpValue = nullptr;
    m_pLevel = nullptr;
    m_pPanelButton = nullptr;
    m_pPlayTimeBg = m_pPKBg = nullptr;
    m_pPlayTimeSign = nullptr;
    m_pPKSwitch = nullptr;
}

// The selected set's index is the mode itself, so the sets must keep the order of the Mode values.
int UIHeadImage::PKState() const { return m_pPKSwitch ? m_pPKSwitch->GetSelected() : kModeNone; }

int UIHeadImage::SetPortraitTip(const char* text) {
    if (!m_pPortrait)
        return 0;
    m_pPortrait->SetTipText(text);
    return 1;
}

void UIHeadImage::SetMessageAlert(int on) {
    if (m_pMessageButton)
        m_pMessageButton->SetAlert(on);
}

void UIHeadImage::Refresh() {
    // The HP bar stands for all the controls used below, since Build fails when one of them is
    // missing.
    if (!m_pPlayer || !m_pHpBar)
        return;
    const SPlayerInfo& p = m_pPlayer->m_Info;
    IQQSystem* messenger = GetMessengerInterface();
    // Without a messenger the head picture falls back to index 0 for the player's sex.
    const char* normal = GetHeadImagePaths(p.m_btSex, messenger ? messenger->GetHeadImageIndex() : 0);
    const std::string n = normal ? normal : "", pass = GetHeadImagePassPath(), down = GetHeadImageDownPath();
    static_cast<wsButton*>(m_pPortrait)->SetImages(n.c_str(), pass.c_str(), down.c_str(), nullptr);
    // A level outside 1 to kLevelCap needs 0 experience, and the ratio below then stays 0 instead
    // of dividing by zero.
    const int need = p.m_wLevel >= 1 && p.m_wLevel <= CPlayerData::kLevelCap ? PlayerLevelExp(p.m_wLevel) : 0;
    m_pExpBar->SetMax(need);
    m_pExpBar->SetValue(p.m_nExp);
    // In 64 bits: the experience times 10000 passes 32 bits.
    const int ratio = need > 0 ? int(int64_t(p.m_nExp) * 10000 / need) : 0;
    const std::string tip = ekFormat(GAME_TEXT("FMT_EXP_UU"), p.m_nExp, need);
    m_pExpBar->SetTipText(tip.c_str());
    m_pExpValue->SetTipText(tip.c_str());
    // The ratio counts hundredths of a percent: 1234 of 5000 experience gives 2468, that is 24.68
    // percent.
    m_pExpValue->SetValue(ratio);
    m_pHpBar->SetMax(p.m_nMaxHP);
    m_pHpBar->SetValue(p.m_nHP);
    m_pHpValue->SetMax(p.m_nMaxHP);
    m_pHpValue->SetValue(p.m_nHP);
    m_pMpBar->SetMax(p.m_nMaxMP);
    m_pMpBar->SetValue(p.m_nMP);
    m_pMpValue->SetMax(p.m_nMaxMP);
    m_pMpValue->SetValue(p.m_nMP);
    m_pLevel->SetName(std::to_string(p.m_wLevel).c_str());
    // A single digit is moved by 2 so that it sits differently from a two-digit level.
    m_pLevel->SetTextOffset(0, p.m_wLevel < 10 ? 2 : 0);
    RefreshPlayTimeIndicator();
    RefreshRobDartMode();
}

void UIHeadImage::RefreshPlayTimeIndicator() {
    const int on = m_pPlayer && m_pPlayer->m_PlayTime.m_btFlag == 1;
    if (m_pPlayTimeBg)
        m_pPlayTimeBg->Show(on);
    if (m_pPlayTimeSign)
        m_pPlayTimeSign->Show(on);
    // Forgetting the state makes the next UpdatePlayTime set the picture and the tip again, even
    // when the hours have not changed.
    m_nPlayTimeState = kPlayTimeUnknown;
}

void UIHeadImage::RefreshRobDartMode() {
    uint32_t flags = 0;
    // While the flags cannot be read the switch keeps the sets it has.
    if (!m_pPKSwitch || !m_Links.ownFlags || !m_Links.ownFlags(&flags))
        return;
    const bool rob = (flags & kFlagRobEscort) != 0;
    // The set count tells whether the rob-escort set is already there, so repeated calls neither
    // add it twice nor remove one of the two basic sets.
    if (rob && m_pPKSwitch->GetSetCount() != 3)
        m_pPKSwitch->AddImageSet(kRobEscortSet, kRobEscortSet, kRobEscortSet, kRobEscortSet);
    else if (!rob && m_pPKSwitch->GetSetCount() == 3)
        m_pPKSwitch->RemoveImageSet(2);
    m_nMode = PKState();
}

void UIHeadImage::Update(unsigned deltaMs) {
    wsDialogBase::Update(deltaMs);
    UpdatePlayTime(ekGetTime());
}

void UIHeadImage::Warn(const char* text, uint32_t now) {
    wsMessageBoxDlg::ShowNotice(text, kNoticeMs, 0);
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, 7);
    // Restarts the gap that UpdatePlayTime waits for before the next warning.
    m_dwLastWarning = now;
}

void UIHeadImage::UpdatePlayTime(uint32_t now) {
    if (!m_pPlayer || m_pPlayer->m_PlayTime.m_btFlag == 0)
        return;
    const SPlayTime& t = m_pPlayer->m_PlayTime;
    // The time since entry is taken as a 32-bit difference, which stays right when the clock
    // wraps. With 3540000 ms played before and 60000 ms since entry, played is 3600000 ms: 60
    // minutes, 1 hour.
    const uint64_t played = uint64_t(t.m_nPlayedMs) + uint32_t(now - t.m_nEntryClock);
    const int minutes = int(played / 60000), hours = minutes / 60;
    // Zero means no warning time yet; the first call starts the gap, so no warning comes during
    // the first two minutes of counting.
    if (m_dwLastWarning == 0)
        m_dwLastWarning = now;
    // A matching minute lasts for many updates. The gap of two minutes is longer than that minute,
    // so each one warns once.
    if (uint32_t(now - m_dwLastWarning) > kWarningGapMs) {
        // Warnings come at 60 and 180 minutes, then at 210, 240 and 270, and from 300 on every 15
        // minutes.
        if (minutes == 60)
            Warn(GAME_TEXT("STR_AUDIT_TIP_1"), now);
        else if (minutes == 180)
            Warn(GAME_TEXT("STR_AUDIT_TIP_2"), now);
        else if (minutes > 180 && minutes < 300 && minutes % 30 == 0)
            Warn(GAME_TEXT("STR_AUDIT_TIP_3"), now);
        else if (minutes >= 300 && minutes % 15 == 0)
            Warn(GAME_TEXT("STR_AUDIT_TIP_4"), now);
    }
    const int state = hours >= 5 ? 2 : hours >= 3 ? 1 : 0;
    if (state != m_nPlayTimeState) {
        // Must be stored before SetPlayTimeTip, which picks its state text by this member.
        m_nPlayTimeState = state;
        if (m_pPlayTimeSign)
            m_pPlayTimeSign->SetImage(kSigns[state]);
        SetPlayTimeTip(minutes);
    } else if (minutes != m_nLastMinute) {
        SetPlayTimeTip(minutes);
    }
}

// Puts the state text and the minutes into the sign's tip and remembers the minute, so
// UpdatePlayTime rebuilds it only when the minute or the state changes.
void UIHeadImage::SetPlayTimeTip(int minutes) {
    static const char* const kKeys[3] = {"STR_AE_GAMETIME_1", "STR_AE_GAMETIME_2", "STR_AE_GAMETIME_3"};
    const char* state = GetGameStringByKey(kKeys[m_nPlayTimeState >= 0 && m_nPlayTimeState < 3 ? m_nPlayTimeState : 0]);
    // Despite its name this is in minutes. The second time is shown from 1 to 359 minutes: 359 /
    // 60 is 5 and passes, 360 / 60 is 6 and does not.
    const int second = int(m_pPlayer->m_PlayTime.m_nSecondMs / 60000);
    const std::string tip = second > 0 && second / 60 <= 5
                                ? ekFormat(GAME_TEXT("STR_AUDIT_TOTAL_TIME_2"), state, minutes, second)
                                : ekFormat(GAME_TEXT("STR_AUDIT_TOTAL_TIME"), state, minutes);
    if (m_pPlayTimeSign)
        m_pPlayTimeSign->SetTipText(tip.substr(0, 255).c_str());
    m_nLastMinute = minutes;
}

int UIHeadImage::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!IsVisible())
        return 0;
    if (code == kRButtonDown && m_pPlayer) {
        const int x = wsEventX(data), y = wsEventY(data);
        const SPlayerInfo& p = m_pPlayer->m_Info;
        uint32_t flags = 0;
        // When the flags cannot be read the player counts as not fighting, and the requests below
        // stay possible.
        const bool own = m_Links.ownFlags && m_Links.ownFlags(&flags);
        const bool fighting = own && (flags & kFlagNoRestore) != 0;
        // A right click on a bar below its maximum sends the request, with 1 for HP and 2 for MP.
        // The click still goes on to the base dialog afterwards.
        if (!fighting && m_pHpBar && m_pHpBar->PtInCtrl(x, y) && p.m_nHP < p.m_nMaxHP)
            SendPetReq78(1);
        else if (!fighting && m_pMpBar && m_pMpBar->PtInCtrl(x, y) && p.m_nMP < p.m_nMaxMP)
            SendPetReq78(2);
    }
    if (code == kMouseMoved)
        OnPortraitMove(wsEventX(data), wsEventY(data));
    const int used = wsDialogBase::OnEvent(code, data, modifiers);
    // Read after the base has handled the event, since a click there can change the switch.
    m_nMode = PKState();
    return used;
}

void UIHeadImage::SelectCursor(int shape) {
    if (m_Links.cursor)
        m_Links.cursor->Select(shape);
}

// Only repeated moves inside the portrait stop early; moves outside pass through each time and
// select the outer shape again.
void UIHeadImage::OnPortraitMove(int x, int y) {
    const CursorPickState* pick = m_Links.pick;
    const bool over = m_pPortrait && m_pPortrait->PtInCtrl(x, y);
    if (over && m_bOverPortrait)
        return;
    // Stored before the pick test, so the crossing is tracked even without a pick state.
    m_bOverPortrait = over;
    if (!pick)
        return;
    const bool apply = pick->m_nMode == CursorPickState::kModeApply;
    const bool use = (apply && pick->m_nKind == kPickUse) || (pick->m_nMode == kModeOwnUse && pick->m_nKind == kOwnUseType);
    // Null when another kind of target mode is active, and the cursor is then left alone.
    auto* target = apply && pick->m_nKind == kPickTarget ? dynamic_cast<ItemTargetMode*>(pick->GetTargetMode()) : nullptr;
    if (over) {
        if (use)
            SelectCursor(kCursorUse);
        else if (target)
            target->HoverKindA(-1);
        return;
    }
    if (use)
        SelectCursor(kCursorUseOff);
    else if (apply && pick->m_nKind == kPickForbidden)
        SelectCursor(kCursorForbidden);
    else if (target)
        target->ResetCursor();
}

// The notify code is not looked at; the id alone decides. Without a messenger both buttons do
// nothing.
void UIHeadImage::OnCtrlNotify(int, int ctrlId, wsControl*) {
    IQQSystem* messenger = GetMessengerInterface();
    if (!messenger)
        return;
    if (ctrlId == kMessengerId)
        messenger->ShowCurrentChat();
    else if (ctrlId == kPanelId)
        messenger->ToggleMessengerPanel();
}

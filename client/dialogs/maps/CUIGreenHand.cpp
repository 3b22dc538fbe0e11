/*
 * Turns game events into one-time help: pages the player opens from a notify button, and tips
 * aimed at windows. Packets, commands and interface events reach Trigger, which may show tips, or
 * QueueOnce, which queues a page; both rest on the shown flags in GreenHandHelp, so an id already
 * marked is not offered again. Opening pages moves ids from that queue into m_History, through
 * which m_nCurrent steps back and forth. Init must come first, and Release undoes it, including
 * the two global registrations.
 */
#include "client/dialogs/maps/CUIGreenHand.h"

#include "base/ekReport.h"
#include "client/data/GreenHandHelp.h"
#include "client/dialogs/maps/HelpContentCtrl.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsRtfWnd.h"
#include "ui/controls/wsSlider.h"
#include "ui/core/wsWndMgr.h"

namespace {

CUIGreenHand* g_pGreenHand = nullptr;

// Upper bound for help ids; QueueOnce and Trigger reject ids outside 0 to kIds - 1 before touching
// the flags.
constexpr int kIds = GreenHandHelp::kFlagCount;
#define GH "UIGame\\UIGreenHand\\"

// The help ids that show tips, with their tips and the window aimed at.
struct TipRow {
    int help;
    // A -1 fills the second place when a row has one tip; Trigger skips it.
    int tips[2];
    CUIGreenHand::TipTarget target;
};
// Help 45, for example, shows tips 5 and 6, both aimed at the area map. Ids not listed here have
// no tips, and for them Trigger does the same as QueueOnce.
const TipRow kTipRows[] = {
    {3, {3, -1}, CUIGreenHand::kMapDesktop},  {39, {10, -1}, CUIGreenHand::kHeadImage},
    {43, {2, -1}, CUIGreenHand::kLittleMap},  {44, {4, -1}, CUIGreenHand::kLittleMap},
    {45, {5, 6}, CUIGreenHand::kAreaMap},     {46, {7, 8}, CUIGreenHand::kBattleDesktop},
    {47, {9, -1}, CUIGreenHand::kHeadImage},  {48, {1, -1}, CUIGreenHand::kLittleMap},
};

// A field of the record; false when the record is too short for it.
bool U32At(const uint8_t* record, size_t length, size_t at, uint32_t* out) {
    PacketReader in(record, length);
    return in.Skip(at) && in.U32(out);
}

}  // namespace

CUIGreenHand::CUIGreenHand() = default;

CUIGreenHand::~CUIGreenHand() { Release(); }

CUIGreenHand* CUIGreenHand::Instance() { return g_pGreenHand; }

int CUIGreenHand::Init(wsWndMgr* manager, GreenHandHelp* help, CKelGameClient* client) {
    m_pManager = manager;
    m_pHelp = help;
    m_Client = ekRef<CKelGameClient>::Share(client);
    // Registered before the windows are built; when building fails, BuildDlg calls Release, which
    // takes both registrations back.
    g_pGreenHand = this;
    SetHelpTriggers(this);
    m_pTips = std::make_unique<HelpTipManager>(manager);
    return BuildDlg();
}

int CUIGreenHandDlg::Build() {
    SetBackImage(GH "BkImage.mgff");
    m_pTitle = TCreateControl<wsLabel>("Title", 12, 12, 251, 13);
    m_pContent = TCreateControl<wsRtfWnd>("Content", 12, 34, 275, 107, kContentId);
    m_pSwitch = TCreateControl<wsCheckBox>("Switch", 14, 156, 16, 16, kSwitchId);
    auto* close = TCreateControl<wsButton>("Close", 277, 155, 32, 16, kCloseId);
    m_pPrev = TCreateControl<wsButton>("Prev", 120, 156, 16, 14, kPrevId);
    m_pNext = TCreateControl<wsButton>("Next", 144, 156, 16, 14, kNextId);
    m_pScroll = TCreateControl<wsSlider>("Scroll", 297, 8, 15, 140, kScrollId);
    // One missing control fails the whole build, and BuildDlg then releases everything.
    if (!m_pTitle || !m_pContent || !m_pSwitch || !close || !m_pPrev || !m_pNext || !m_pScroll) {
        ekReport(kLevelError, "新手帮助创建对话框失败:CUIGreenHand::Init");
        return 0;
    }
    // State 1 is the ticked one: OnClose reads it as the wish to see no more help.
    m_pSwitch->CreateStates(2);
    m_pSwitch->SetStateImages(0, GH "CheckBoxNormal.mgff", GH "CheckBoxNormal.mgff");
    m_pSwitch->SetStateImages(1, GH "CheckBoxPressed.mgff", GH "CheckBoxPressed.mgff");
    m_pSwitch->SetState(0);
    HelpContentScroll::SetupSlider(m_pScroll, 140);
    close->SetImages(GH "CloseNormal.mgff", GH "ClosePass.mgff", GH "CloseDown.mgff", nullptr);
    m_pPrev->SetImages(GH "PrevNormal.mgff", GH "PrevPass.mgff", GH "PrevDown.mgff", GH "PrevDisable.mgff");
    m_pNext->SetImages(GH "NextNormal.mgff", GH "NextPass.mgff", GH "NextDown.mgff", GH "NextDisable.mgff");
    return 1;
}

void CUIGreenHandDlg::ShowPage(const char* title, const char* content) {
    if (m_pTitle)
        m_pTitle->SetName(title);
    if (m_pContent) {
        // The rows of the page before must go first, since the same control is filled again for
        // each page.
        m_pContent->DeleteAllRows();
        const std::string text = content ? content : "";
        RenderHelpContent(m_pContent, text, GH);
        HelpContentScroll(m_pContent, m_pScroll).Restart(!text.empty());
    }
    // The tick is cleared with each page, so only one set on the page being closed counts in
    // OnClose.
    if (m_pSwitch)
        m_pSwitch->SetState(0);
}

int CUIGreenHand::BuildDlg() {
    // Without a window manager this still succeeds: flags and queue work, and the window steps are
    // skipped by their null checks.
    if (!m_pManager)
        return 1;
    const ekRect& desktop = m_pManager->GetDesktopRect();
    const int w = desktop.right - desktop.left, h = desktop.bottom - desktop.top;
    // Both positions come from the desktop size: at 1024 by 768 the button stands at (984, 668)
    // and the page, centred, at (355, 299).
    m_pNotifyDlg = m_pManager->TCreateWindow<wsDialogBase>("HelpTip", 0, w - 40, h - 100, 34, 42);
    wsButton* button = m_pNotifyDlg ? m_pNotifyDlg->TCreateControl<wsButton>("Button", 0, 0, 34, 42, kNotifyButtonId)
                                    : nullptr;
    if (m_pNotifyDlg && !button)
        ekReport(kLevelError, "创建对话框失败: CUIHelpNotifyDlg::BuildDlg");
    m_pPageDlg = m_pManager->TCreateWindow<CUIGreenHandDlg>("HelpDlgTip", 0, (w - 314) / 2, (h - 170) / 2, 314, 170);
    // A null button also covers a notify window that could not be created.
    if (!button || !m_pPageDlg || !m_pPageDlg->Build()) {
        ekReport(kLevelError, "新手帮助界面创建失败:CUIGreenHand::BuildDlg");
        Release();
        return 0;
    }
    button->SetImages(GH "NotifyBtn-Normal.mgff", GH "NotifyBtn-Pass.mgff", GH "NotifyBtn-Down.mgff", nullptr);
    button->SetTipText(GetGameStringByKey("STR_GREEN_HELP_TIP"));
    m_pNotifyDlg->m_nAnchor = 12;
    m_pPageDlg->m_nAnchor = 15;
    m_pNotifyDlg->m_pListener = this;
    m_pPageDlg->m_pListener = this;
    // Both start hidden. UpdateNotify shows the button once something is queued, and
    // ShowCurrentPage shows the page.
    m_pManager->ShowWindow(m_pNotifyDlg, 0);
    m_pManager->ShowWindow(m_pPageDlg, 0);
    return 1;
}

#undef GH

void CUIGreenHand::Release() {
    // The tips go before the windows and before the manager pointer they were created with is
    // dropped.
    if (m_pTips)
        m_pTips->DestroyAll();
    m_pTips.reset();
    if (m_pManager) {
        for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pPageDlg), m_pNotifyDlg})
            if (w && m_pManager->IsWindow(w))
                m_pManager->TDestroyWindow(w);
    }
    m_pPageDlg = nullptr;
    m_pNotifyDlg = nullptr;
    m_pManager = nullptr;
    m_pHelp = nullptr;
    m_Client.reset();
    // Another instance may have registered since; its registration must survive this one's
    // release, and the same holds for the triggers below.
    if (g_pGreenHand == this)
        g_pGreenHand = nullptr;
    if (HelpTriggers() == this)
        SetHelpTriggers(nullptr);
}

wsDialogBase* CUIGreenHand::TargetWindow(TipTarget target) {
    // A window set in m_pTargets takes precedence over the search by name. The head image and the
    // desktops have no such search, so they yield null until they are set.
    if (m_pTargets[target])
        return m_pTargets[target];
    if (!m_pManager)
        return nullptr;
    // The map windows are found by their names when nobody named them.
    if (target == kLittleMap)
        return m_pManager->FindWindow("LittleMapDlg");
    if (target == kAreaMap)
        return m_pManager->FindWindow("AreaMapDlg");
    return nullptr;
}

void CUIGreenHand::UpdateNotify() {
    // The button is visible exactly while tips are waiting, so this has to follow changes to the
    // queue.
    if (m_pManager && m_pNotifyDlg)
        m_pManager->ShowWindow(m_pNotifyDlg, m_pHelp && m_pHelp->GetQueueSize() > 0 ? 1 : 0);
}

void CUIGreenHand::QueueOnce(int helpId) {
    if (!m_pHelp || helpId < 0 || helpId >= kIds)
        return;
    // A repeated event queues nothing and closes tips instead.
    if (m_pHelp->IsShown(helpId)) {
        CloseTip(-1);
        return;
    }
    // The queue marks the id used; an id without a page is only marked.
    if (helpId < m_pHelp->GetEntryCount())
        m_pHelp->QueueTip(helpId);
    m_pHelp->SetShown(helpId, 1);
    UpdateNotify();
    // With the page open on the last entry of the history, a newly queued id has to enable Next.
    if (m_pPageDlg && m_pPageDlg->IsVisible())
        UpdatePageButtons();
}

void CUIGreenHand::Trigger(int helpId) {
    // The tips must come before QueueOnce, which marks the id as shown; the other way round this
    // test would fail the first time too.
    if (m_pHelp && helpId >= 0 && helpId < kIds && !m_pHelp->IsShown(helpId)) {
        for (const TipRow& row : kTipRows) {
            if (row.help != helpId)
                continue;
            for (int tip : row.tips) {
                if (tip < 0)
                    continue;
                ShowTip(tip);
                SetTipTarget(tip, TargetWindow(row.target));
            }
            // SendShownTips sends the flags only when this is set.
            m_pHelp->SetChanged(1);
        }
    }
    QueueOnce(helpId);
}

void CUIGreenHand::OnMapButton(int helpId) { Trigger(helpId); }

void CUIGreenHand::SendFlagRequest() {
    if (!m_Client)
        return;
    uint8_t record[4] = {};
    m_Client->SendPacket(record, PacketType::KELGP_C_TYPE_QUERYHELPFLAGS, sizeof record);
}

// Returns 1 for the HELPFLAGS packet alone, whose content belongs to the help. Every other type
// gives 0 even when it raised some help. Fields are read through checked reads, so a record too
// short for a field triggers nothing from it.
int CUIGreenHand::OnPacket(uint16_t type, const uint8_t* record, size_t length, const GreenHandPlayer* player) {
    namespace P = PacketType;
    uint32_t a = 0, b = 0, c = 0, d = 0;
    switch (type) {
    case P::KELGP_G_TYPE_HELPFLAGS: {
        uint8_t flags[GreenHandHelp::kServerBytes];
        PacketReader in(record, length);
        // A short record loads nothing; the packet is still the help's.
        if (!m_pHelp || !in.Bytes(flags, sizeof flags))
            return 1;
        // The queue and the open pages belong to the old flags and are dropped. Help 0 and 48 are
        // triggered last, so that the flags just loaded decide whether they appear.
        m_pHelp->ClearQueue();
        m_pHelp->SetShownFlags(flags);
        ClosePages();
        Trigger(0);
        Trigger(48);
        return 1;
    }
    case P::KELGP_G_TYPE_PLAYERINIT:
    case P::KELGP_G_TYPE_PLAYERINITAGAIN:
        if (m_pHelp) {
            // Marked before the flags are requested, so that a level or co-star packet arriving
            // before the answer does not show the tip of 43.
            m_pHelp->SetShown(43, 1);
            m_pHelp->SetChanged(1);
        }
        SendFlagRequest();
        return 0;
    case P::KELGP_G_TYPE_PLAYERLEVEL:
    case P::KELGP_G_TYPE_COSTARSTATE: {
        PacketReader in(record, length);
        uint8_t first = 0;
        if (in.U8(&first) && first >= 101)
            Trigger(43);
        return 0;
    }
    case P::KELGP_G_TYPE_NPCTEXT:
        QueueOnce(2);
        return 0;
    case P::KELGP_G_TYPE_TEAMLIST:
    case P::KELGP_G_TYPE_TEAMJOINED:
        for (int id : {31, 32, 33}) Trigger(id);
        return 0;
    case P::KELGP_G_TYPE_BAGCAPACITY: {
        PacketReader in(record, length);
        uint16_t v = 0;
        if (in.Skip(6) && in.U16(&v) && v != 0)
            QueueOnce(9);
        return 0;
    }
    case P::KELGP_G_TYPE_PLAYERATTRIBUTES:
        // Raised when either value is below half of its maximum. The halves are integers: with a
        // maximum of 101, 50 does not trigger and 49 does.
        if (U32At(record, length, 4, &a) && U32At(record, length, 8, &b) && U32At(record, length, 12, &c) &&
            U32At(record, length, 16, &d) && (a < c / 2 || b < d / 2))
            Trigger(41);
        return 0;
    case P::KELGP_G_TYPE_TASKACCEPTED:
        Trigger(3);
        return 0;
    case P::KELGP_G_TYPE_FIGHTLEVELNOTICE:
        // Meant for the step over 50: a player at 49 or lower and a value in the packet of 50 or
        // more.
        if (player && player->level <= 49 && U32At(record, length, 8, &a) && a >= 50)
            QueueOnce(18);
        return 0;
    case P::KELGP_G_TYPE_CHANGEMAP:
        if (U32At(record, length, 0, &a)) {
            if (a == 1 || a == 11) {
                Trigger(5);
                Trigger(6);
            } else if (a == 80 || a == 130) {
                Trigger(7);
                Trigger(8);
            }
        }
        return 0;
    case P::KELGP_G_TYPE_LEVELUP:
        // The packet carries a character id; level-ups of others are ignored.
        if (player && U32At(record, length, 4, &a) && a == player->id) {
            if (player->kind == 1 || player->kind == 2) {
                Trigger(47);
                QueueOnce(17);
            } else if (player->kind == 4) {
                QueueOnce(19);
                QueueOnce(20);
            } else if (player->kind == 8) {
                Trigger(39);
                QueueOnce(40);
            }
        }
        return 0;
    case P::KELGP_G_TYPE_MOVETICK:
        // Once id 1 is marked as shown, each further tick ends in QueueOnce's branch that closes
        // tips.
        Trigger(1);
        return 0;
    case P::KELGP_G_TYPE_HELPTRIGGER:
        // Compared as unsigned before the cast, so a huge value cannot turn into a negative id.
        if (U32At(record, length, 4, &a) && a < uint32_t(kIds))
            Trigger(int(a));
        return 0;
    case P::KELGP_G_TYPE_BATTLERESULTA:
        if (!player)
            return 0;
        // The value is added to the level: 45 and 5 make 50 and trigger, 45 and 4 do not. The half
        // test below runs regardless of this one and reuses a.
        if (player->level < 50 && U32At(record, length, 20, &a) && player->level + a > 49)
            Trigger(18);
        if (U32At(record, length, 28, &a) && U32At(record, length, 32, &b) &&
            (a < player->maxA / 2 || b < player->maxB / 2))
            Trigger(41);
        return 0;
    case P::KELGP_G_TYPE_BATTLERESULTB:
    case P::KELGP_G_TYPE_BATTLERESULTD:
        // The same half test as for the first battle result, but with the values at offsets 4 and
        // 8; the maxima come from the player, not the record.
        if (player && U32At(record, length, 4, &a) && U32At(record, length, 8, &b) &&
            (a < player->maxA / 2 || b < player->maxB / 2))
            Trigger(41);
        return 0;
    default:
        return 0;
    }
}

// The same command number means different help under code 0 and code 1: 500 queues 17 in one and
// 21 to 23 in the other. Unlisted pairs do nothing.
void CUIGreenHand::OnCommand(int code, int command) {
    if (code == 0) {
        switch (command) {
        case 500: QueueOnce(17); break;
        case 501: QueueOnce(10); QueueOnce(11); break;
        case 502: QueueOnce(18); break;
        case 504: QueueOnce(30); break;
        case 507: QueueOnce(35); break;
        default: break;
        }
    } else if (code == 1) {
        if (command == 500)
            for (int id : {21, 22, 23}) QueueOnce(id);
        else if (command == 501)
            QueueOnce(28);
    }
}

void CUIGreenHand::OnGameEvent(int item) {
    static const int kIdsByItem[] = {28, 29, 30, 35, 37};
    // Items count from 1, the table from 0: item 4 queues 35. Others are ignored.
    if (item >= 1 && item <= 5)
        QueueOnce(kIdsByItem[item - 1]);
}

void CUIGreenHand::OnFightEvent(int) { QueueOnce(25); }
void CUIGreenHand::OnChatEvent() { QueueOnce(38); }
void CUIGreenHand::OnEnduranceWarning() {
    QueueOnce(14);
    QueueOnce(15);
}
void CUIGreenHand::OnEnduranceIconEvent() { QueueOnce(16); }
void CUIGreenHand::OnShortcutBarEvent() { QueueOnce(4); }

void CUIGreenHand::SendShownTips() {
    if (!m_pHelp)
        return;
    // The bits are taken before the loop below marks every id; in the other order the packet would
    // report all help as seen. After the loop nothing new is offered until the flags are reset.
    if (m_pHelp->IsChanged() && m_Client) {
        uint8_t bits[GreenHandHelp::kShownBitsSize] = {};
        m_pHelp->GetShownBits(bits);
        m_Client->SendPacket(bits, PacketType::KELGP_C_TYPE_HELPFLAGS, sizeof bits);
    }
    for (int i = 0; i < kIds; ++i) m_pHelp->SetShown(i, 1);
}

void CUIGreenHand::LoadShownTips() {
    if (!m_pHelp)
        return;
    // Starts from no id shown and marks again just those in m_History, the pages already taken
    // from the queue. Must therefore run before the history is cleared.
    for (int i = 0; i < kIds; ++i) m_pHelp->SetShown(i, 0);
    for (int id : m_History)
        if (id >= 0 && id < kIds) {
            m_pHelp->SetShown(id, 1);
            m_pHelp->SetChanged(1);
        }
    m_pHelp->MarkQueued(1);
}

void CUIGreenHand::UpdatePageButtons() {
    if (!m_pPageDlg)
        return;
    const int size = int(m_History.size());
    if (m_pPageDlg->m_pPrev)
        m_pPageDlg->m_pPrev->Enable(m_nCurrent > 0 && m_nCurrent < size ? 1 : 0);
    // Next also leads from the history into the queue: with three pages and m_nCurrent at 2 it is
    // enabled only while something is pending.
    const bool pending = m_pHelp && m_pHelp->GetQueueSize() > 0;
    if (m_pPageDlg->m_pNext)
        m_pPageDlg->m_pNext->Enable(m_nCurrent < size - 1 || pending ? 1 : 0);
}

void CUIGreenHand::TakeNextPending() {
    // An empty queue gives a negative id, and the current page then stays. Otherwise the id goes
    // to the end of the history and becomes current.
    const int id = m_pHelp ? m_pHelp->PopNext() : -1;
    if (id < 0)
        return;
    m_History.push_back(id);
    m_nCurrent = int(m_History.size()) - 1;
}

void CUIGreenHand::ShowCurrentPage() {
    if (!m_pManager || !m_pPageDlg)
        return;
    // Hidden first, so that an index out of range or an id without an entry leaves no stale page
    // on screen.
    m_pManager->ShowWindow(m_pPageDlg, 0);
    if (m_nCurrent < 0 || m_nCurrent >= int(m_History.size()) || !m_pHelp)
        return;
    const SGreenHandTip* page = m_pHelp->GetEntry(m_History[size_t(m_nCurrent)]);
    if (!page)
        return;
    m_pPageDlg->ShowPage(page->m_strTitle.c_str(), page->m_strText.c_str());
    m_pManager->ShowWindow(m_pPageDlg, 1);
}

// Starts a new history with the first pending tip. The tip has to be taken before UpdateNotify,
// which hides the button when that was the last one.
void CUIGreenHand::OpenPages() {
    m_History.clear();
    m_nCurrent = -1;
    if (m_pTips)
        m_pTips->DestroyAll();
    TakeNextPending();
    UpdateNotify();
    ShowCurrentPage();
    UpdatePageButtons();
}

void CUIGreenHand::OnClose() {
    // The queue is emptied before ClosePages, whose UpdateNotify then hides the button as well.
    if (m_pHelp && m_pPageDlg && m_pPageDlg->m_pSwitch && m_pPageDlg->m_pSwitch->GetState() == 1) {
        m_pHelp->ClearQueue();
        for (int i = 0; i < kIds; ++i) m_pHelp->SetShown(i, 1);
    }
    ClosePages();
}

void CUIGreenHand::ClosePages() {
    // Only the history is dropped. Tips still queued stay there, and UpdateNotify brings the
    // button back for them.
    m_History.clear();
    m_nCurrent = -1;
    if (m_pTips)
        m_pTips->DestroyAll();
    if (m_pManager && m_pPageDlg)
        m_pManager->ShowWindow(m_pPageDlg, 0);
    UpdateNotify();
}

// Listens to both windows, told apart by control id alone. Cases that leave the switch with break
// have moved the page and redraw it with its buttons; the others return directly.
int CUIGreenHand::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kNotifyButtonId:
        if (code == wsButton::kNotifyClick)
            OpenPages();
        return 1;
    case CUIGreenHandDlg::kPrevId:
        if (m_nCurrent <= 0)
            return 1;
        --m_nCurrent;
        break;
    case CUIGreenHandDlg::kNextId:
        if (m_History.empty())
            return 1;
        // Pages already seen are walked through first; the queue is tapped only from the last one.
        if (m_nCurrent < int(m_History.size()) - 1)
            ++m_nCurrent;
        else if (m_pHelp && m_pHelp->GetQueueSize() > 0)
            TakeNextPending();
        break;
    case CUIGreenHandDlg::kCloseId:
        OnClose();
        return 1;
    case CUIGreenHandDlg::kScrollId:
    case CUIGreenHandDlg::kContentId:
        if (m_pPageDlg) {
            // Built anew for each message around the page's content and slider, which the same
            // pair of controls in ShowPage reset to the start.
            HelpContentScroll scroll(m_pPageDlg->m_pContent, m_pPageDlg->m_pScroll);
            if (ctrlId == CUIGreenHandDlg::kScrollId)
                scroll.OnSlider(code);
            else
                scroll.OnView(code);
        }
        return 1;
    default:
        return 0;
    }
    ShowCurrentPage();
    UpdatePageButtons();
    return 1;
}

void CUIGreenHand::ShowTip(int tip) {
    if (m_pTips)
        m_pTips->ShowTip(tip);
}

void CUIGreenHand::SetTipTarget(int tip, wsDialogBase* target) {
    if (m_pTips)
        m_pTips->SetTipTarget(tip, target);
}

void CUIGreenHand::CloseTip(int tip) {
    if (m_pTips)
        m_pTips->CloseTip(tip);
}

void CUIGreenHand::EnterBattle(wsDialogBase* desktop) {
    // The battle tips appear on the first entry only; later entries close the tips instead.
    if (m_bBattleHelp) {
        CloseTip(-1);
        return;
    }
    for (int tip : {kBattleTipCommands, kBattleTipTargets}) {
        ShowTip(tip);
        SetTipTarget(tip, desktop);
    }
    m_bBattleHelp = 1;
    // Queued directly, without QueueOnce's check of the shown flag, since m_bBattleHelp already
    // limits it to once. The count is checked so that the page exists.
    if (m_pHelp && m_pHelp->GetEntryCount() > kBattlePage)
        m_pHelp->QueueTip(kBattlePage);
    UpdatePageButtons();
}

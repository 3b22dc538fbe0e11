// Server records as the role selection takes them after a log-in, from
// untrusted bytes: refusals, role lists, create, delete and restore results
// and the world's acceptance, in any order and of any length, between the
// clicks, keys and frames of a player. The scene runs on the sample
// folder's images and texts with a connection to a sink on 127.0.0.1, so
// its requests go out. Nothing may crash or overrun; every pool buffer the
// scene takes goes back.
//
// Input: steps. A byte below 0x80 is a record: its type (the byte % 7 of
// the seven record types), then a length byte (times 16 when bit 6 is
// set) and that many bytes. A byte of 0x80 or more is a player's action
// (the low five bits, some with a byte of their own).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "base/ekRegistry.h"
#include "client/shell/core/IGameResources.h"
#include "client/login/LoginAccountBlock.h"
#include "client/login/UIProtectDlg.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/role/RoleConfirmDlgs.h"
#include "client/role/RoleRecords.h"
#include "client/role/RoleSlotCtrl.h"
#include "client/role/UICreateRoleDlg.h"
#include "client/role/UILockAccountTip.h"
#include "client/role/UIRoleSelectDlg.h"
#include "client/role/clGameRoleSelRender.h"
#include "client/shell/net/PacketTypes.h"
#include "engine/image/ekCursor.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "platform/Socket.h"
#include "platform/window/WinMessage.h"
#include "tests/client/shell/FakeTasks.h"
#include "tests/client/shell/StubResources.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/support/ui/RecordingFont.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/testserver/ServerFrames.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// Aborts in every build, where an assert would vanish under NDEBUG, so a failed setup step ends
// the run as surely as a broken rule.
void Check(bool ok) {
    if (!ok)
        std::abort();
}

// Takes every connection and reads it until the client goes.
class Sink {
public:
    // The listener is opened on port 0 and the port in use comes back through m_port. The detached
    // accept thread keeps using this object and never ends, so a Sink must not be a local of one
    // input; the static World holds it.
    Sink() {
        m_listener = platform::listenLoopback(0, 8, &m_port);
        Check(m_listener != platform::kNoSocket);
        std::thread([this] {
            for (;;) {
                const int peer = platform::acceptConnection(m_listener, -1, 0xFFFFFFFFu);
                if (peer == platform::kNoSocket)
                    continue;
                // Each connection gets its own thread, so a client that is slow to go does not
                // hold up the accept of the next input's client. The socket is captured by value
                // because the loop's variable is gone by the time the thread reads.
                std::thread([peer] {
                    char sink[4096];
                    // Ends when the client closes, on an error, or after 10 seconds with nothing
                    // to read. The bytes are dropped; reading them keeps the client's sends from
                    // filling the connection.
                    while (platform::waitReadable(peer, -1, 10000, nullptr) == platform::kSocketReadable &&
                           platform::receiveSome(peer, sink, sizeof sink) > 0) {
                    }
                    platform::closeSocket(peer);
                }).detach();
            }
        }).detach();
    }
    uint16_t Port() const { return m_port; }

private:
    int m_listener = platform::kNoSocket;
    uint16_t m_port = 0;
};

class Resources final : public shelltest::StubResources {
public:
    // Gives the scene both answers: looks divisible by 7 have no piece (14 gives -1, and so does
    // 0), the others are their own piece (15 gives 15).
    int GetLookPiece(int look) override { return look % 7 == 0 ? -1 : look; }
};

// The sample folder's loose files in the scratch folder (the current one),
// the font and the sink, once per run.
struct World {
    // The members are built before this body runs, so the sink already listens here. The registry
    // has to exist before the font is registered, and it is given the font's address, so the World
    // must stay where it is.
    World() {
        Check(samplefolder::WriteLooseFiles(fuzz::Folder()));
        const std::string strings = samplefolder::GameStringFile();
        Check(fuzz::WriteFile("ResLib/gamestring.txt", reinterpret_cast<const uint8_t*>(strings.data()),
                              strings.size()));
        ekCreateRegistry();
        ekGetRegistry()->RegisterObject(&font, "IWinFont");
    }
    ektest::RecordingFont font;
    Sink sink;
};

// A record step picks its type by position here, so reordering the entries changes what stored
// inputs mean. 0x01 is a role list; 0x41 is 65, and 65 % 7 = 2 makes it a create result, so bit 6
// shifts the type as well as scaling the length.
const uint16_t kTypes[] = {PacketType::KELGP_G_TYPE_LOGINFAIL,        PacketType::KELGP_G_TYPE_ROLELIST,
                           PacketType::KELGP_G_TYPE_CREATEROLERESULT, PacketType::KELGP_G_TYPE_DELETEROLERESULT,
                           PacketType::KELGP_G_TYPE_ENTERGAMEFAIL,    PacketType::KELGP_G_TYPE_RESTOREROLERESULT,
                           PacketType::KELGP_G_TYPE_ENTERGAMEOK};

// Reads the input front to back. m_at never passes m_size, which keeps the subtraction in Bytes
// from wrapping.
class Steps {
public:
    Steps(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    // Past the end it gives 0 instead of failing, so a step cut off by the end of the input still
    // runs, with 0 as its operand.
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string Bytes(size_t n) {
        n = std::min(n, m_size - m_at);
        std::string out(reinterpret_cast<const char*>(m_data + m_at), n);
        m_at += n;
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192)
        return 0;
    static World world;
    // The font outlives the input and records what is drawn with it; without the clearing the
    // record would grow over the whole run.
    world.font.drawn.clear();
    world.font.sizes.clear();

    {
        wsWndMgr windows;
        const ekSize desktop{800, 600};
        const ekRect clip{0, 0, 800, 600 - 32};
        Check(windows.Init(nullptr, 1u << 23, 1024, &desktop, &clip) == 1);
        Check(wsMessageBoxDlg::Init(&windows) == 1);
        ekPixelBuffer* surface = ekCreatePixelBuffer(800, 1600, 600);
        Check(surface != nullptr);
        Resources resources;
        shelltest::FakeTaskMgr tasks;
        CKelGameClient client(64, 5, 4096, 4096);
        Check(client.Connect("127.0.0.1", world.sink.Port()) == 1);
        {
            // The scene sits in a block of its own because it holds pointers to the windows,
            // resources, tasks and client declared above; it has to be gone before the client is
            // closed and the pool counted.
            clGameRoleSelRender scene;
            Check(scene.Init(&tasks, SceneContext{&windows, &resources, &client}) == 1);
            scene.Enter(1);
            LoginAccountBlock block{};
            SetBlockText(block.account, "hero");
            SetBlockText(block.password, "pw12");
            // Hands over the account as the log-in would, after Enter. The event carries only the
            // block's address, so the block is declared beside the scene and stays valid through
            // all the steps.
            const ekEvent handOver{kEventRoleSel, kRoleSelAccount, reinterpret_cast<intptr_t>(&block),
                                   0, nullptr};
            scene.OnSubscribedEvent(&handOver);

            UIRoleSelect& set = scene.GetRoleSelect();
            // The scene's direct handler is asked first; only an event it does not answer with 1
            // is passed on to the subscribed handler.
            auto event = [&](uint32_t eventClass, uint32_t code, intptr_t param) {
                if (scene.OnEvent(eventClass, code, param, 0) != 1) {
                    const ekEvent e{eventClass, code, param, 0, nullptr};
                    scene.OnSubscribedEvent(&e);
                }
            };
            // A null or hidden control is skipped, so the steps may name controls that do not
            // exist at the moment. The centre is worked out before the first event, because
            // handling the events may move or destroy the control; edges 100 and 160 give x = 130.
            auto click = [&](wsControl* c) {
                if (!c || !c->IsVisible())
                    return;
                const ekRect& r = c->m_tWndRect;
                const intptr_t at = intptr_t(wsPackPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
                event(kEventMouse, kMouseMoved, at);
                event(kEventMouse, kLButtonDown, at);
                event(kEventMouse, kLButtonUp, at);
            };
            auto confirm = [&](RoleConfirmDlg* dlg, bool yes) {
                if (dlg && dlg->IsVisible())
                    click(yes ? dlg->m_pConfirm : dlg->m_pCancel);
            };
            // How many of the posted events have been looked at; it lives across steps so that
            // none is delivered twice.
            size_t delivered = 0;

            Steps in(data, size);
            while (in.More()) {
                const uint8_t op = in.Byte();
                if (op < 0x80) {
                    // The length reaches 255 * 16 = 4080. For example 0x43 then 3 is 67 % 7 = 4, a
                    // refused game entry, with 3 * 16 = 48 bytes of body, or fewer if the input
                    // ends first.
                    size_t n = in.Byte();
                    if (op & 0x40)
                        n *= 16;
                    const std::string frame = testserver::EncodeFrame(kTypes[op % 7], in.Bytes(n));
                    // The frame goes straight into the client rather than through the socket, so
                    // records and actions keep the input's order whatever the timing of threads.
                    client.OnReceive(reinterpret_cast<const unsigned char*>(frame.data()), int(frame.size()));
                    scene.Render(surface, 0, 16);
                    continue;
                }
                // Fetched anew for each action, and may be null; the cases then hand click a null,
                // which does nothing.
                UIRoleSelectDlg* select = set.GetSelectDlg();
                // Bits 5 and 6 are ignored: 0x84 and 0xE4 both click create.
                switch (op & 0x1F) {
                case 0: case 1: case 2: case 3:
                    click(select ? select->GetSlot(op & 3) : nullptr);
                    break;
                case 4: click(select ? select->m_pCreate : nullptr); break;
                case 5: click(select ? select->m_pDelete : nullptr); break;
                case 6: click(select ? select->m_pOk : nullptr); break;
                case 7: click(select ? select->m_pReturn : nullptr); break;
                case 8: case 9: case 10: case 11:
                    click(select ? select->GetRestoreButton(op & 3) : nullptr);
                    break;
                case 12:
                    // Each dialog is checked when its turn comes, so one that opens in answer to
                    // an earlier confirmation here can be confirmed in the same step. The protect
                    // dialog is answered by a direct call, not a click.
                    if (UICreateRoleDlg* create = set.GetCreateDlg(); create && create->IsVisible())
                        click(create->GetControl(UICreateRoleDlg::kOkId));
                    confirm(set.GetDeleteDlg(), true);
                    confirm(set.GetRestoreDlg(), true);
                    confirm(set.GetNewNameDlg(), true);
                    if (UIDeleteRoleProtectDlg* protect = set.GetProtectDlg(); protect && protect->IsVisible())
                        protect->OnConfirm();
                    break;
                case 13:
                    if (UICreateRoleDlg* create = set.GetCreateDlg(); create && create->IsVisible())
                        click(create->GetControl(UICreateRoleDlg::kCancelId));
                    confirm(set.GetDeleteDlg(), false);
                    confirm(set.GetRestoreDlg(), false);
                    confirm(set.GetNewNameDlg(), false);
                    if (UIDeleteRoleProtectDlg* protect = set.GetProtectDlg(); protect && protect->IsVisible())
                        protect->OnCancel();
                    break;
                case 14:  // characters to the focused edit
                    // From 0 to 19 characters, each with a byte of its own: a count byte of 45
                    // types 5.
                    for (int k = in.Byte() % 20; k > 0; --k)
                        windows.DispatchWinMessage(nullptr, platform::kWmChar, in.Byte(), 1);
                    break;
                case 15:  // time passes: notices end
                    scene.Render(surface, 0, int(in.Byte()) * 64);
                    break;
                case 16:
                    click(scene.GetLockTip() ? scene.GetLockTip()->GetControl(UILockAccountTip::kExitId) : nullptr);
                    break;
                case 17:  // the scene's own events come back to it
                    for (; delivered < tasks.logic.posted.size(); ++delivered) {
                        // Copied because the handler may post more events, which can move the
                        // stored ones. The size is read again on each pass, so those new events
                        // are delivered in this step too. Reconnect requests are counted as looked
                        // at but not delivered.
                        const ekEvent e = tasks.logic.posted[delivered];
                        if (e.eventClass == kEventRoleSel && e.code != kRoleSelReconnect)
                            scene.OnSubscribedEvent(&e);
                    }
                    break;
                case 18: event(kEventKeyboard, wsKeyPress(kScanUp), 0); break;
                case 19: event(kEventKeyboard, wsKeyPress(kScanDown), 0); break;
                case 20: event(kEventKeyboard, wsKeyDown(kScanEnter), wsKeyDown(kScanEnter)); break;
                case 21: event(kEventKeyboard, wsKeyDown(0x01), wsKeyDown(0x01)); break;
                case 22:
                    // The scene is entered again without a second account hand-over.
                    scene.Leave(3);
                    scene.Enter(1);
                    break;
                default:
                    scene.Render(surface, 0, 16);
                    break;
                }
            }
            scene.Render(surface, 0, 16);
            // Runs after the last step whatever state the dialogs are in, so leaving and releasing
            // are tried with any of them open.
            scene.Leave(0);
            scene.ReleaseAll();
        }
        client.Close();
        const CPacketBufferPool& pool = client.GetPool();
        // The scene is destroyed and the client closed by now, so a buffer still counted as used
        // was taken and not given back.
        Check(pool.GetFreeCount() == pool.GetBufferCount() && pool.GetUsedCount() == 0);
        ekFreePixelBuffer(&surface);
    }
    // These globals outlive the window manager destroyed above; left set, they would point the
    // next input at controls that are gone.
    g_pFocusCtrl = g_pMouseOverCtrl = g_pPressedCtrl = nullptr;
    return 0;
}

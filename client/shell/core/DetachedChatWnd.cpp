/*
 * Runs a second window docked beside the main one. Create builds the window with its handler, a
 * video object, a sink and a frame task, and adds the task to the task manager last; Destroy
 * undoes this and also cleans up after a Create that fails half-way. Window messages reach
 * DetachedChatFrame, which resizes the video, snaps the window and sends mouse input through the
 * sink to the ISecondWindow target; frames reach the same target through SecondRenderSink::Render.
 * The frame only borrows what Bind gives it, so Destroy unbinds it before giving up the sink and
 * the frame task.
 */
#include "client/shell/core/DetachedChatWnd.h"

#include <new>

#include "base/ekRegistry.h"
#include "engine/core/IEventHandle.h"
#include "engine/core/ekFrameTask.h"
#include "include/IVideo.h"
#include "platform/TextCodec.h"

namespace {

// The scene events that tell the main and battle scenes to lay the chat
// out again after the window's size changed.
enum : uint32_t { kMainChatResized = 162, kFightChatResized = 505 };

bool SameRect(const platform::Rect& a, const platform::Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// x goes in the low 16 bits and y in the high 16, so (10, 20) gives 0x0014000A. The masks keep a
// negative x, possible while the mouse is captured, from spilling into y.
uint32_t PackPosition(int x, int y) { return uint32_t(x & 0xFFFF) | uint32_t(y & 0xFFFF) << 16; }

}  // namespace

platform::Rect ChatWindowRect(const platform::Rect& main, int placement) {
    if (placement == kChatLeft)
        return platform::Rect{main.left - kChatPanelWidth, main.top, main.left, main.bottom};
    return platform::Rect{main.right, main.top, main.right + kChatPanelWidth, main.bottom};
}

int SnapChatPlacement(const platform::Rect& main, const platform::Rect& chat) {
    const int dx = (chat.left + chat.right) / 2 - (main.left + main.right) / 2;
    const int dy = (chat.top + chat.bottom) / 2 - (main.top + main.bottom) / 2;
    // A docked window has the main window's top and bottom, so dy is 0 and a move message that
    // follows docking does not dock it again.
    if (dx == 0 || dy == 0)
        return 0;
    if (dx > 0 && dy > 0)
        return kChatRight;
    if (dx < 0 && dy < 0)
        return kChatLeft;
    // Only offsets of opposite sign get here, and the larger one decides: (500, -100) sums to 400
    // and goes right, while (50, -200) sums to -150 and goes left although the window lies to the
    // right.
    return dx + dy >= 0 ? kChatRight : kChatLeft;
}

// SecondRenderSink

int SecondRenderSink::Release() {
    const int n = --m_nRef;
    if (n == 0) {
        SetTarget(nullptr, nullptr, 0);
        delete this;
    }
    return n;
}

IEngineObject* SecondRenderSink::QueryInterface(int id, int version) {
    if (version != 1 || id == -1 || id != ekInterfaceId("IVideoTask"))
        return nullptr;
    // The caller gets a counted reference and must release it.
    AddRef();
    return this;
}

void SecondRenderSink::Render(ekPixelBuffer* surface, int time, int delta) {
    if (m_pTarget)
        m_pTarget->Render(surface, time, delta);
}

void SecondRenderSink::SetTarget(ITaskMgr* taskMgr, ISecondWindow* target, intptr_t value) {
    // The new references are taken before the old ones are given back; otherwise setting the same
    // object again could drop its last reference in between.
    if (taskMgr)
        taskMgr->AddRef();
    if (target)
        target->AddRef();
    if (m_pTaskMgr)
        m_pTaskMgr->Release();
    if (m_pTarget)
        m_pTarget->Release();
    m_pTaskMgr = taskMgr;
    m_pTarget = target;
    m_nValue = value;
}

// DetachedChatFrame

DetachedChatFrame::~DetachedChatFrame() {
    // The window is destroyed after this body, as a member; without a handler, messages it sends
    // while closing cannot reach a frame that is half gone.
    if (m_pWindow)
        m_pWindow->SetHandler(nullptr);
}

void DetachedChatFrame::Attach(std::unique_ptr<platform::Window> window) {
    m_pWindow = std::move(window);
    if (m_pWindow)
        m_pWindow->SetHandler(this);
}

// Stores plain pointers and takes no references. Null is allowed for each: without a frame task
// OnSize does nothing, without a sink Mouse does nothing, and without a pair neither Reposition
// nor Snap moves the window.
void DetachedChatFrame::Bind(ITaskMgr* taskMgr, IFrameTask* frameTask, ChatWindowPair* pair,
                             SecondRenderSink* sink) {
    m_pTaskMgr = taskMgr;
    m_pFrameTask = frameTask;
    m_pPair = pair;
    m_pSink = sink;
}

void DetachedChatFrame::Reposition(int placement) {
    platform::Rect main;
    if (!m_pWindow || !m_pPair || !m_pPair->main || !m_pPair->main->GetClientRect(&main))
        return;
    m_pWindow->MoveTo(ChatWindowRect(main, placement));
    // Anything but kChatLeft is stored as kChatRight, the same choice ChatWindowRect makes.
    m_nPlacement = placement == kChatLeft ? kChatLeft : kChatRight;
}

void DetachedChatFrame::OnMessage(const platform::Message& message) {
    using platform::MessageType;
    switch (message.type) {
    case MessageType::kPaint:
        // The frame task draws the window every turn.
        break;
    case MessageType::kSize:
        OnSize();
        break;
    case MessageType::kMove:
        // A move leaves the size alone, but the video's screen rectangle has to follow the window
        // before Snap may move it again.
        OnSize();
        Snap();
        break;
    case MessageType::kMouseMove:
        m_nLastPosition = PackPosition(message.x, message.y);
        Mouse(m_bLeftHeld ? ISecondWindow::kMouseDrag : ISecondWindow::kMouseMove, message);
        break;
    case MessageType::kMouseDown:
        if (message.button != 0)
            break;
        m_nLastPosition = PackPosition(message.x, message.y);
        // With the mouse captured, the button's release arrives even outside the window; without
        // it m_bLeftHeld could stay set and plain moves would be sent as drags.
        if (m_pWindow)
            m_pWindow->CaptureMouse(true);
        m_bLeftHeld = true;
        Mouse(ISecondWindow::kLeftDown, message);
        break;
    case MessageType::kMouseUp:
        if (message.button != 0)
            break;
        m_nLastPosition = PackPosition(message.x, message.y);
        if (m_pWindow)
            m_pWindow->CaptureMouse(false);
        m_bLeftHeld = false;
        Mouse(ISecondWindow::kLeftUp, message);
        break;
    case MessageType::kMouseWheel:
        // A wheel message carries no position: the last one the window saw.
        Mouse(message.value > 0 ? ISecondWindow::kWheelUp : ISecondWindow::kWheelDown, message);
        break;
    default:
        break;
    }
}

void DetachedChatFrame::OnSize() {
    if (!m_pWindow || !m_pFrameTask)
        return;
    // This reference is given back by the Release below, so no path between the two may return.
    IVideo* video = m_pFrameTask->GetVideo();
    if (!video)
        return;
    platform::Rect client;
    const bool windowed = video->IsWindowed() != 0;
    if (windowed && m_pWindow->GetClientRect(&client)) {
        int width = 0, height = 0;
        video->GetSize(&width, &height);
        // A move keeps the size: the surfaces are made again only for a new one.
        if (width != client.right - client.left || height != client.bottom - client.top)
            video->SetSize(client.right - client.left, client.bottom - client.top);
        video->UpdateScreenRect();
    }
    video->Release();
    // The scenes are told only once Bind has supplied the task manager, so messages that arrive
    // while Create is still building the window post nothing.
    if (!windowed || !m_pTaskMgr)
        return;
    if (ILogicTask* events = m_pTaskMgr->GetLogicTask()) {
        events->PostEvent(kEventMain, kMainChatResized, 0, 0, nullptr);
        events->PostEvent(kEventFight, kFightChatResized, 0, 0, nullptr);
        events->Release();
    }
}

void DetachedChatFrame::Snap() {
    platform::Rect main, chat;
    if (!m_pWindow || !m_pPair || !m_pPair->main || !m_pPair->main->GetClientRect(&main) ||
        !m_pWindow->GetClientRect(&chat))
        return;
    const int side = SnapChatPlacement(main, chat);
    if (!side)
        return;
    m_nPlacement = side;
    const platform::Rect target = ChatWindowRect(main, side);
    // Moving only when the rectangles differ keeps a move message from causing another move
    // without end.
    if (!SameRect(target, chat))
        m_pWindow->MoveTo(target);
}

void DetachedChatFrame::Mouse(uint32_t code, const platform::Message& message) {
    ISecondWindow* target = m_pSink ? m_pSink->GetTarget() : nullptr;
    if (!target)
        return;
    // The target gets Ctrl and Shift as its own flags, and the position from m_nLastPosition
    // rather than from the message, which is why the mouse cases store it first.
    int flags = 0;
    if (message.modifiers & platform::kModCtrl)
        flags |= ISecondWindow::kFlagCtrl;
    if (message.modifiers & platform::kModShift)
        flags |= ISecondWindow::kFlagShift;
    target->OnMouse(code, m_nLastPosition, flags);
}

// DetachedChatWnd

DetachedChatWnd::DetachedChatWnd() : m_makeWindow(platform::CreateToolWindow) {}

DetachedChatWnd::~DetachedChatWnd() { Destroy(); }

int DetachedChatWnd::Create(ITaskMgr* taskMgr, const char* title, ISecondWindow* target, intptr_t value,
                            const platform::Rect* rect) {
    if (!taskMgr || !target || !value)
        return 0;
    platform::Window* main = taskMgr->GetMainWnd();
    if (!main)
        return 0;
    if (IVideo* video = ekGetPublished<IVideo>("IVideo")) {
        // Full screen has no room for a second window.
        const int windowed = video->IsWindowed();
        video->Release();
        if (!windowed)
            return 0;
    }
    if (m_pFrame)
        return 0;

    // The pair comes before the window because Reposition reads the main window from it. It owns
    // neither window.
    m_pPair = std::make_unique<ChatWindowPair>();
    m_pPair->main = main;
    platform::Rect where;
    if (rect) {
        where = *rect;
    } else {
        platform::Rect m;
        if (!main->GetClientRect(&m)) {
            Destroy();
            return 0;
        }
        where = platform::Rect{m.right, m.top, m.right + kDefaultWidth, m.bottom};
    }
    std::unique_ptr<platform::Window> window =
        m_makeWindow ? m_makeWindow(platform::GbkToUtf8(title ? title : "").c_str(), main, where) : nullptr;
    if (!window) {
        Destroy();
        return 0;
    }
    window->SetMinimumSize(kChatMinWidth, kChatMinHeight);
    m_pFrame = std::make_unique<DetachedChatFrame>();
    m_pFrame->Attach(std::move(window));
    m_pPair->chat = m_pFrame->GetWindow();
    // A first binding with the pair alone: Reposition works at once, while size and mouse messages
    // find no frame task or sink and are ignored.
    m_pFrame->Bind(nullptr, nullptr, m_pPair.get(), nullptr);
    // The default rectangle is only 100 wide; this docks the window on the right at the full 215.
    if (!rect)
        m_pFrame->Reposition(m_pFrame->GetPlacement());

    IICF* registry = ekGetRegistry();
    auto* video = registry ? static_cast<IVideo*>(registry->CreateObject("video", "IVideo", 1)) : nullptr;
    platform::Rect client;
    if (!video || !m_pPair->chat->GetClientRect(&client) ||
        !video->Init(m_pPair->chat, 1, client.right - client.left, client.bottom - client.top)) {
        // Nothing owns the video yet, so it is released by hand here; Destroy does not know of it.
        if (video)
            video->Release();
        Destroy();
        return 0;
    }

    m_pSink = new (std::nothrow) SecondRenderSink;
    ekFrameTask* frameTask = new (std::nothrow) ekFrameTask;
    // The sink is already a member and Destroy releases it, but the frame task is still a local
    // and must be released here.
    if (!m_pSink || !frameTask) {
        video->Release();
        if (frameTask)
            frameTask->Release();
        Destroy();
        return 0;
    }
    m_pSink->SetTarget(taskMgr, target, value);
    frameTask->SetVideo(video);
    // From here the frame task keeps the video alive, and releasing the frame task is enough to
    // let it go.
    video->Release();
    m_pFrameTask = frameTask;
    m_pFrameTask->AddSink(m_pSink, kSinkName);
    m_pFrame->Bind(taskMgr, m_pFrameTask, m_pPair.get(), m_pSink);

    if (!taskMgr->AddTask(kTaskName, m_pFrameTask)) {
        Destroy();
        return 0;
    }
    // Set only after AddTask succeeded, so that Destroy after a failure does not remove a task
    // that was never added.
    m_pTaskMgr = taskMgr;
    return 1;
}

void DetachedChatWnd::Destroy() {
    // The task goes first, so nothing renders into a window on its way out;
    // the frame task then takes the video object, and the video its
    // output, before the window itself goes.
    if (m_pTaskMgr) {
        // The plain m_pTaskMgr is still good here because the sink, released further down, holds a
        // counted reference to the task manager.
        m_pTaskMgr->RemoveTask(kTaskName);
        m_pTaskMgr = nullptr;
    }
    if (m_pFrame)
        m_pFrame->Bind(nullptr, nullptr, nullptr, nullptr);
    if (m_pSink) {
        m_pSink->Release();
        m_pSink = nullptr;
    }
    if (m_pFrameTask) {
        m_pFrameTask->Release();
        m_pFrameTask = nullptr;
    }
    m_pFrame.reset();
    m_pPair.reset();
}

void DetachedChatWnd::Reposition(int placement) {
    if (m_pFrame)
        m_pFrame->Reposition(placement);
}

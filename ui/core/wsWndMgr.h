// The window manager: owns every window of the client in three sets (tip,
// top-most, normal) and two z-ordered lists (back first, front last), draws
// them each frame with a short fade when they are shown or hidden, routes
// keyboard and mouse events to them, hands raw window messages to the
// active window and then to the hooks, shows the tool-tip of the control
// under the mouse, re-anchors windows on a desktop resize, and is the image
// source of every window and control over its own MGFF cache.
//
// Top-most windows are drawn after normal ones and hit-tested before them;
// tip windows are drawn last and never hit-tested, activated or given
// input; child windows are drawn and fed by their parent dialog.
#pragma once
#include <set>
#include <vector>

#include "engine/image/ekMGFF.h"
#include "platform/window/InputMethod.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsImageSource.h"

class IGraphicx;

// A raw-message hook; non-zero means handled.
class wsMessageHook {
public:
    virtual int OnMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

protected:
    ~wsMessageHook() = default;
};

// TCreateWindow flags.
enum wsWindowFlags {
    kWndTip = 0x1,
    kWndTopMost = 0x80,
};

class wsWndMgr : public wsImageSource {
public:
    enum : unsigned { kFadeInMs = 100 };

    wsWndMgr();
    virtual ~wsWndMgr();
    wsWndMgr(const wsWndMgr&) = delete;
    wsWndMgr& operator=(const wsWndMgr&) = delete;

    // Frees first. desktop null: 800 x 600; clip null: {0, 0, 800, 600}.
    // 0 when the image cache cannot be set up.
    int Init(wsHwnd hwnd, unsigned imageBytes, int imageHandles, const ekSize* desktop, const ekRect* clip);
    // Destroys every window (tips, then top-most, then normal ones), the
    // desktop window and every image.
    void Free();

    // Image interface.
    int LoadImage(const char* path, const ekRecolorKey* key) override;
    void ReleaseImage(int id) override;
    int GetFrameCount(int id) override;
    void SetFrame(int id, int index) override;
    void AdvanceFrame(int id, int backwards) override;
    void DrawImage(int id, int x, int y, ekPixelBuffer* surface) override;
    ekSprite* GetFrame(int id) override;
    ekMGFFFrame* GetFrameRecord(int id) override;
    int HitTestPixel(int id, int x, int y) override;
    void GetFrameSize(int id, int* w, int* h) override;
    void GetFrameOffset(int id, int* x, int* y) override;
    int GetBlend() override { return m_bBlend; }
    void SetBlend(int flag) override { m_bBlend = flag; }
    int GetAlpha() override { return m_nAlpha; }
    void SetAlpha(int alpha) override { m_nAlpha = alpha; }
    ekMGFF* GetImageCache() override { return &m_cache; }
    uint32_t GetImageSerial(int id) override;

    // Queries. A live window is one in any of the three sets.
    int IsWindow(wsDialogBase* w) const;
    int IsTopMost(wsDialogBase* w) const { return w && m_topMostSet.count(w) ? 1 : 0; }
    int IsNormalWindow(wsDialogBase* w) const { return w && m_normalSet.count(w) ? 1 : 0; }
    int IsTipWindow(wsDialogBase* w) const { return w && m_tipSet.count(w) ? 1 : 0; }
    wsDialogBase* FindWindow(const char* name);
    wsDialogBase* GetDesktop() const { return m_pDesktop; }
    wsDialogBase* GetActiveWindow() const { return m_pActive; }
    wsDialogBase* GetPrevActiveWindow() const { return m_pPrevActive; }
    void GetCursorPos(int* x, int* y) const;
    // Follows the parents up to the window below the desktop.
    wsDialogBase* GetTopLevelWindow(wsDialogBase* w) const;
    const std::vector<wsDialogBase*>& GetNormalList() const { return m_normalList; }
    const std::vector<wsDialogBase*>& GetTopMostList() const { return m_topMostList; }
    const ekRect& GetDesktopRect() const { return m_tDesktop; }
    const ekRect& GetClipRect() const { return m_tClip; }
    wsDialogBase* GetTipWindow() const { return m_pTipWindow; }
    unsigned GetTipDelay() const { return m_nTipDelay; }
    wsControl* GetTipControl() const { return m_pTipCtrl; }
    void SetAutoFocus(int flag) { m_bAutoFocus = flag; }
    int GetAutoFocus() const { return m_bAutoFocus; }
    // Gives the main window its input context (1) or none (0).
    void EnableIme(int flag);

    // Creates a hidden window of class T; flags kWndTip or kWndTopMost. A
    // child (parent neither null nor the desktop) joins its live parent's
    // child windows. Null when construction or OnCreate fails.
    template <class T>
    T* TCreateWindow(const char* name, int flags, int x, int y, int w, int h, wsDialogBase* parent = nullptr) {
        T* window = new (std::nothrow) T();
        if (!window)
            return nullptr;
        return AddWindow(window, name, flags, x, y, w, h, parent) ? window : nullptr;
    }
    // Deletes a live window; 0 for any other pointer (nothing deleted).
    int TDestroyWindow(wsDialogBase* w);
    void TBringWindowToTop(wsDialogBase* w);
    int ShowWindow(wsDialogBase* w, int show);
    // level 0x80 moves a normal window into the top-most list, 0 back.
    void MoveWindow(wsDialogBase* w, int x, int y, int width, int height, int level);
    wsDialogBase* GetNextWindow(wsDialogBase* w, int backwards);
    wsDialogBase* TWindowFromPoint(int x, int y);
    void SetDesktopSize(int width, int height);
    int SetTipWindow(wsDialogBase* tip, unsigned delayMs);
    void AddMessageHook(wsMessageHook* hook);
    int RemoveMessageHook(wsMessageHook* hook);

    // Once per frame, after the scene drew its world.
    void Render(ekPixelBuffer* surface, unsigned deltaMs);
    // Render in two halves, for a scene that may keep its picture: Step
    // runs the frame's timers and updates and plans the drawing, DrawFrame
    // draws what Step planned; AddPictureKey adds what DrawFrame would draw.
    void Step(unsigned deltaMs);
    void DrawFrame(ekPixelBuffer* surface);
    void AddPictureKey(ekPictureKey& key);
    // Every key and mouse event of the scene; non-zero: a window took it.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers);
    // Every raw message of the main window; non-zero: handled.
    int DispatchWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Called before a control is deleted: the tip stops pointing at it.
    void ForgetControl(wsControl* ctrl);

private:
    bool AddWindow(wsDialogBase* w, const char* name, int flags, int x, int y, int width, int height,
                   wsDialogBase* parent);
    bool IsTopLevelParent(wsDialogBase* parent) const { return !parent || parent == m_pDesktop; }
    void DestroyAll(std::set<wsDialogBase*>& set);
    wsDialogBase* WindowFromPoint(int x, int y);
    void BringToTop(wsDialogBase* w);
    void RenderTip(unsigned deltaMs);
    void RenderNormal(wsDialogBase* w, ekPixelBuffer* surface, unsigned deltaMs, uint32_t now);
    void PlaceTip(int x, int y);
    // One window of the frame Step planned.
    struct PlannedWindow {
        enum Kind { kFading, kNormal, kOnTop };
        wsDialogBase* w;
        int kind;
        int alpha;  // kFading: the fade's alpha
        int blend;  // kNormal: the window's first frame after a fade
    };
    // The manager's and the window's drawing state for a planned window, and back.
    void EnterPlanned(const PlannedWindow& p);
    void LeavePlanned(const PlannedWindow& p, int savedAlpha);
    void ReAnchor(wsDialogBase* w, int oldWidth, int oldHeight, int width, int height);
    int Handle(int id) const { return id - 1; }

    ekMGFF m_cache;
    std::vector<uint32_t> m_imageSerials;  // by handle
    uint32_t m_nImageSerial = 0;
    void NextImageSerial(int handle);
    int m_bBlend = 0;
    int m_nAlpha = -1;
    std::vector<PlannedWindow> m_plan;
    std::vector<wsMessageHook*> m_hooks;
    std::set<wsDialogBase*> m_tipSet;
    std::set<wsDialogBase*> m_topMostSet;
    std::set<wsDialogBase*> m_normalSet;
    std::vector<wsDialogBase*> m_topMostList;
    std::vector<wsDialogBase*> m_normalList;
    wsDialogBase* m_pActive = nullptr;
    wsDialogBase* m_pPrevActive = nullptr;
    wsDialogBase* m_pDesktop = nullptr;
    int m_bAutoFocus = 1;
    int m_nMouseX = 0;
    int m_nMouseY = 0;
    ekRect m_tDesktop{0, 0, 800, 600};
    ekRect m_tClip{0, 0, 800, 600};
    wsDialogBase* m_pTipWindow = nullptr;
    wsControl* m_pTipCtrl = nullptr;
    unsigned m_nTipDelay = 0;
    unsigned m_nTipTime = 0;
    wsHwnd m_hMainWnd = nullptr;
    platform::InputContext m_hImc = nullptr;
    IGraphicx* m_pGraphicx = nullptr;
};

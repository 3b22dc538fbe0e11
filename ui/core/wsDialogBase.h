// The base of every dialog and top-level window: it owns its controls and
// child windows, draws its background, title and controls, routes input to
// its front child, its focused control, its hot keys and the control under
// the mouse, cycles the focus with Tab, drags by its caption and reports
// control events to a listener or to OnCtrlNotify.
//
// Windows are made with wsWndMgr::TCreateWindow and destroyed with
// wsWndMgr::TDestroyWindow, never with new and delete; controls are made
// with TCreateControl and live until their dialog destroys them.
#pragma once
#include <new>
#include <vector>

#include "ui/core/wsControl.h"

class wsWndMgr;
class wsDialogBase;

// Receives the reports of a dialog's controls in place of OnCtrlNotify.
class IDlgListener {
public:
    virtual int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) = 0;

protected:
    ~IDlgListener() = default;
};

class wsDialogBase : public wsObject {
public:
    // Explicit control ids lie in 1 .. kMaxCtrlId; automatic ones count up
    // from kFirstAutoId and start again there after 0xFFFFFFF0.
    enum : uint32_t { kMaxCtrlId = 0x1000000, kFirstAutoId = 0x1F7F08F };
    // How long after a change of visibility the manager fades the window.
    enum : uint32_t { kFadeMs = 200 };

    wsDialogBase();
    ~wsDialogBase() override;

    int Show(int flag) override;
    virtual void Draw(ekPixelBuffer* surface);
    virtual void Update(unsigned deltaMs);
    void AddPictureKey(ekPictureKey& key) override;
    virtual int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers);
    virtual int OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl);
    // Fetches the font; derived dialogs call it first, then build controls.
    virtual int OnCreate();
    virtual void OnShow(int shown);
    // Moves the caption and every control along; child windows stay.
    virtual void MoveBy(int dx, int dy);
    virtual void SetSize(int w, int h);
    virtual void OnDesktopResize(int width, int height);
    // The last visible control (in creation order) under the point.
    virtual wsControl* ControlFromPoint(int x, int y);
    virtual int HitTest(int x, int y);
    virtual void OnActivate(int active);
    // The close-window key closes the front dialog of its scene's group:
    // 1 when the dialog closed, 0 when it stays open (it closes itself).
    // By default it is hidden.
    virtual int CloseByKey();

    int Notify(int code, int ctrlId, wsControl* ctrl);
    void SetFocusCtrl(wsControl* ctrl);
    // Gives the keys to a control that Tab cycling passes over (CanFocus 0),
    // as a list box takes its arrows after a click.
    void SetKeyFocusCtrl(wsControl* ctrl);
    // Relative to the dialog's top-left; w or h <= 0 gives an empty caption.
    void SetCaption(int x, int y, int w, int h, int showTitle);
    int GetCaption(ekRect* out);
    int SetBackImage(const char* path);
    void SetNoTabCycle(int flag) { m_bNoTabCycle = flag; }
    void Activate(int flag);
    void ShowWindow(int show);
    int RaiseAndShow(int show);

    wsControl* GetControl(int id);
    int GetControlCount() const { return int(m_vecCtrls.size()); }
    int GetChildWindowCount() const { return int(m_vecChildWnds.size()); }
    // -1: the front visible child; null for other negative or past-the-end
    // indexes.
    wsDialogBase* GetChildWindow(int index);
    void RemoveChildWindow(wsDialogBase* w);
    void DestroyCtrl(int id);
    void RemoveCtrl(wsControl* ctrl);
    void DestroyAllCtrl();

    // Creates a control at (x, y) from the dialog's top-left; id -1 takes
    // the next automatic id. Null for id 0 or above kMaxCtrlId, or when the
    // control's OnCreate fails.
    template <class T>
    T* TCreateControl(const char* name, int x, int y, int w, int h, int id = -1) {
        if (id == 0 || id > int(kMaxCtrlId))
            return nullptr;
        T* ctrl = new (std::nothrow) T();
        if (!ctrl)
            return nullptr;
        return AddControl(ctrl, name, x, y, w, h, id) ? ctrl : nullptr;
    }

    wsWndMgr* m_pManager;
    IDlgListener* m_pListener;
    IWinFont* m_pFont;
    uint32_t m_dwShowTime;
    int m_bNoTabCycle;
    int m_bTipWindow;
    int m_bActive;
    int m_bShowTitle;
    ekRect m_tCaption;
    int m_nBackImage;
    uint32_t m_dwAnimTimer;
    int m_nDragAnchorX;
    int m_nDragAnchorY;
    int m_nDragX;
    int m_nDragY;
    int m_bDragging;
    std::vector<wsDialogBase*> m_vecChildWnds;  // last = front
    std::vector<wsControl*> m_vecCtrls;         // creation order
    int m_bFadeFlag;
    wsControl* m_pLastFocus;

protected:
    // What wsDialogBase::Draw reads: for a derived dialog that draws no
    // more, its AddPictureKey calls this.
    void AddDialogKey(ekPictureKey& key);
    // The whole AddPictureKey of a dialog class T that draws through
    // wsDialogBase::Draw alone; a class derived from T stays unknown.
    template <class T>
    void AddDialogKeyAs(const T* self, ekPictureKey& key) {
        if (!KeyedAs(self))
            key.MarkUnknown();
        else
            AddDialogKey(key);
    }

private:
    // The common steps of TCreateControl; deletes ctrl on failure.
    bool AddControl(wsControl* ctrl, const char* name, int x, int y, int w, int h, int id);
    // Clears every pointer to ctrl (the three control pointers, the
    // manager's tip control, the last focused control; the hovered control
    // is told it was left), then deletes it.
    void DeleteControl(wsControl* ctrl);
    bool Owns(const wsControl* ctrl) const { return ctrl && ctrl->m_pParent == this; }
    // On the background image's pixels, or in the rectangle without one.
    int IsOnDialog(int x, int y);
    int OnMouseEvent(uint32_t code, int x, int y, uint32_t modifiers);
    int OnUnhandled(uint32_t code, int x, int y, uint32_t modifiers);
    void CycleFocus(bool backwards);
    bool IsLive(wsDialogBase* w) const;
};

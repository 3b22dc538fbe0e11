// Help tips: small bubble windows with a text, an arrow and a blinking
// rectangle that point a new player at a part of the screen. Their texts,
// places and shapes are rows of "Reslib\helpTip.csv"; the manager keeps
// the open bubbles by tip id.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ekRef.h"
#include "include/IGraphicx.h"
#include "ui/controls/wsPicture.h"
#include "ui/core/wsDialogBase.h"

class ekTextTokenizer;
class wsChatOutput;
class wsWndMgr;

struct HelpTipRow {
    static constexpr int kColumns = 19;
    static constexpr size_t kNameChars = 128;

    int32_t id = 0;
    std::string name;
    std::string text;
    int32_t x = 0, y = 0;  // for the desktop's width
    int32_t panelX = 0, panelY = 0;
    int32_t arrowX = 0, arrowY = 0;
    int32_t direction = 0;  // 0 up, 1 down, 2 left, 3 right
    int32_t rect[4] = {};   // left, top, right, bottom from (x, y)
};

// The first row of the tip in the table's text, its place chosen for the
// desktop width; 0 when no row of 19 columns before the first other one
// has that id.
int FindHelpTipRow(ekTextTokenizer& table, int tipId, int desktopWidth, HelpTipRow* row);

// The bubble's arrow: its picture's current frame at its place, in the
// window manager's alpha.
class UITipHelpArrow : public wsPicture {
public:
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    int CanFocus() override { return 0; }
};

// The bubble's panel: a top, as many middles as the height needs, a bottom.
class UITipHelpPanel : public wsPicture {
public:
    ~UITipHelpPanel() override;
    // 0 unless all three pictures load.
    int SetImages(const char* top, const char* middle, const char* bottom);
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    int CanFocus() override { return 0; }
    // Middle pieces for the total height.
    int MiddleCount() const;

    int32_t m_nImages[3] = {-1, -1, -1};
    int32_t m_nHeights[3] = {};
    int32_t m_nTotalHeight = 1;
};

class UITipHelp : public wsDialogBase {
public:
    static constexpr uint16_t kRed = 0xF800, kWhite = 0xFFFF;
    static constexpr unsigned kBlinkMs = 1000;

    ~UITipHelp() override;
    int OnCreate() override;
    void Setup(const HelpTipRow& row);
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned ms) override;
    // A left press on the bubble hides it; the next sweep destroys it.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int, int, wsControl*) override {}
    bool HasRectangle() const { return m_tHighlight.left != m_tHighlight.right; }

    uint16_t m_wHighlight = kRed;
    uint32_t m_dwBlink = 0;
    wsDialogBase* m_pTarget = nullptr;
    UITipHelpArrow* m_pArrow = nullptr;
    UITipHelpPanel* m_pPanel = nullptr;
    wsChatOutput* m_pInfo = nullptr;
    ekRef<IGraphicx> m_pGraphicx;
    ekRect m_tHighlight{0, 0, 0, 0};
};

class HelpTipManager {
public:
    static constexpr const char* kTable = "Reslib\\helpTip.csv";

    explicit HelpTipManager(wsWndMgr* manager) : m_pManager(manager) {}
    ~HelpTipManager() { DestroyAll(); }
    HelpTipManager(const HelpTipManager&) = delete;
    HelpTipManager& operator=(const HelpTipManager&) = delete;

    // The table is read afresh; a missing table or row shows nothing.
    void ShowTip(int tipId);
    // 1 when the tip has a bubble; the target is set only when the manager
    // holds that window.
    int SetTipTarget(int tipId, wsDialogBase* target);
    // One tip's bubble goes; -1 sweeps the hidden ones away.
    void CloseTip(int tipId);
    void DestroyAll();
    UITipHelp* FindBubble(int tipId) const;

    // The row read last.
    static HelpTipRow s_Row;

    struct Entry {
        int32_t id;
        UITipHelp* bubble;
    };
    std::vector<Entry> m_Entries;
    wsWndMgr* m_pManager;

private:
    int LoadTipRow(int tipId);
    void DestroyBubble(UITipHelp* bubble);
};

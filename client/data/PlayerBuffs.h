// The item-use status effects of the own character: the server's
// announcements turned into entries of the status-effect list, the
// effects items consume, and whether an item may be used while an effect
// lasts. One process-wide object made by the start-up; after each change
// its caller calls Refresh.
#pragma once
#include <cstdint>
#include <string>

class CIDParseTool;
class IPlayerViews;
class StatusEffectList;
struct SItemStatusProp;
struct SPlayerInitScene;

// The answer of the item-use check.
struct SUseItemCheck {
    int32_t m_bRefused = 0;
    std::string m_strMessage;
};

class PlayerBuffs {
public:
    enum {
        kNoTimeLimit = -1,
        kNoticeMs = 5000,
        kLongEffectLimit = 172800,  // seconds an item may stack 1001 to 1005 up to
        kShortEffectLimit = 28800,  // the same for 1008
    };

    // Times are in milliseconds as the server gives them. A selector or
    // key that no effect answers does nothing.
    void SetEffect1001to1004(int value, int timeMs, int selector);
    void SetEffect1001(int value, int timeMs) { SetValueEffect(1001, 100, value, timeMs); }
    void SetEffect1002(int value, int timeMs) { SetValueEffect(1002, 100, value, timeMs); }
    void SetEffect1003(int value, int timeMs) { SetValueEffect(1003, 100, value, timeMs); }
    void SetEffect1004(int value, int timeMs) { SetValueEffect(1004, 100, value, timeMs); }
    // Carries the value negated.
    void SetEffect1005(int value, int timeMs);
    // Bit 1: 1006, bit 2: 1007; no time limit.
    void SetEffectById(uint32_t mask);
    void SetEffect1008or1009(int selector, int timeMs);
    void SetEffect1008(int timeMs);
    void SetEffect1009(int timeMs);
    // Selectors 1 to 4: 1010, 1013, 1012, 1011.
    void SetEffectFromTable(int value, int timeMs, int selector);
    void SetEffect1010(int value, int timeMs) { SetValueEffect(1010, 102, value, timeMs); }
    void SetEffect1011(int value, int timeMs) { SetValueEffect(1011, 102, value, timeMs); }
    void SetEffect1012(int value, int timeMs) { SetValueEffect(1012, 102, value, timeMs); }
    void SetEffect1013(int value, int timeMs) { SetValueEffect(1013, 102, value, timeMs); }
    // Keys 5 and 15 set it, 10 removes it.
    void SetEffect1014(int key, int timeMs);
    // Keys 1, 2 and 5 set it, 0 removes it.
    void SetEffect1015(int key, int timeMs);
    // No time limit; a value of 0 or less removes the effect.
    void SetEffect1016(int value) { SetCountEffect(1016, value); }
    void SetEffect1017(int value) { SetCountEffect(1017, value); }
    void SetEffect1018(int value) { SetCountEffect(1018, value); }
    // The status effects of the init record, in the order the server
    // means them, then Refresh.
    void ApplyInitEffects(const SPlayerInitScene& init);

    // 1 when the effect was there: it is removed, and its text goes to the
    // system chat channel and shows as a notice.
    int UseReviveItem();
    int UseNoExpLossItem();

    bool HasEffect1008() const;
    // Property 102 of 1012; 0 without it.
    int GetEffect1012Value() const;

    // Whether an item with these status properties may be used now; a
    // refusal carries the text to show.
    void CheckUseItem(const SItemStatusProp& props, SUseItemCheck* out) const;

    // Tells the dialogs of the change notes: the property pages' combat
    // values when 1012 changed, then the status dialog; the notes are
    // emptied.
    void Refresh();

    StatusEffectList* m_pStatus = nullptr;
    CIDParseTool* m_pTables = nullptr;
    IPlayerViews* m_pMapUIMgr = nullptr;
    IPlayerViews* m_pFightUIMgr = nullptr;

private:
    void SetValueEffect(int code, int key, int value, int timeMs);
    void SetCountEffect(int code, int value);
    int UseEffect(int code, const char* text);
};

// Null until the game-step controller has made it.
extern PlayerBuffs* g_pPlayerBuffs;

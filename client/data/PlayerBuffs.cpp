/*
 * Maps selectors, keys and values to effect codes 1001 to 1018 and writes them to the
 * status-effect list behind m_pStatus; without a list the setters do nothing. ApplyInitEffects
 * sends a whole init record through the same setters and ends with Refresh, while the single
 * setters leave that call to their caller. Refresh passes the list's change notes to the views and
 * then empties them. CheckUseItem only reads the list, comparing an item's properties with the
 * effect still running.
 */
#include "client/data/PlayerBuffs.h"

#include <cstdint>

#include "client/data/PlayerInitScene.h"
#include "client/data/RecipeTables.h"
#include "client/data/SceneHooks.h"
#include "client/shell/core/GamePointers.h"
#include "client/data/StatusEffectList.h"
#include "client/shell/text/GameString.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

PlayerBuffs* g_pPlayerBuffs = nullptr;

namespace {

// Items and running effects share the keys from 100 up, and CheckUseItem compares the two
// directly. The inline setters in the header pass 100 and 102 as plain numbers, so a change to
// kPropLongValue or kPropCombatValue must be made there too.
enum {
    kPropTime = 10,  // of an item's status properties: seconds
    kPropCode = 20,
    kPropLongValue = 100,    // 1001 to 1004
    kPropNegValue = 101,     // 1005
    kPropCombatValue = 102,  // 1010 to 1013
    kPropCritical = 103,     // 1014
    kPropMultiplier = 104,   // 1015
    kPropMultiplied = 105,
    kPropCount = 106,        // 1016 to 1018
};

int PropOr(const std::map<int32_t, int32_t>& props, int key, int absent) {
    const auto found = props.find(key);
    return found == props.end() ? absent : found->second;
}

}  // namespace

void PlayerBuffs::SetValueEffect(int code, int key, int value, int timeMs) {
    if (m_pStatus)
        m_pStatus->SetEffect(timeMs, code, {{key, value}});
}

void PlayerBuffs::SetCountEffect(int code, int value) {
    if (!m_pStatus)
        return;
    if (value <= 0)
        m_pStatus->RemoveEffect(code);
    else
        m_pStatus->SetEffect(kNoTimeLimit, code, {{kPropCount, value}});
}

void PlayerBuffs::SetEffect1001to1004(int value, int timeMs, int selector) {
    if (selector >= 1 && selector <= 4)
        SetValueEffect(1000 + selector, kPropLongValue, value, timeMs);
}

void PlayerBuffs::SetEffect1005(int value, int timeMs) {
    // Negating INT32_MIN would overflow, so it becomes INT32_MAX; an ordinary 5 is stored as -5.
    SetValueEffect(1005, kPropNegValue, value == INT32_MIN ? INT32_MAX : -value, timeMs);
}

// The bits only add effects: a mask of 3 sets both, and a clear bit leaves an effect already
// running in place.
void PlayerBuffs::SetEffectById(uint32_t mask) {
    if (!m_pStatus)
        return;
    if (mask & 1)
        m_pStatus->SetEffect(kNoTimeLimit, 1006, {});
    if (mask & 2)
        m_pStatus->SetEffect(kNoTimeLimit, 1007, {});
}

void PlayerBuffs::SetEffect1008or1009(int selector, int timeMs) {
    if (selector == 1)
        SetEffect1008(timeMs);
    else if (selector == 2)
        SetEffect1009(timeMs);
}

void PlayerBuffs::SetEffect1008(int timeMs) {
    if (m_pStatus)
        m_pStatus->SetEffect(timeMs, 1008, {});
}

void PlayerBuffs::SetEffect1009(int timeMs) {
    if (m_pStatus)
        m_pStatus->SetEffect(timeMs, 1009, {});
}

void PlayerBuffs::SetEffectFromTable(int value, int timeMs, int selector) {
    // The order is not numeric: selector 2 gives 1013 and selector 4 gives 1011.
    static const int codes[] = {1010, 1013, 1012, 1011};
    if (selector >= 1 && selector <= 4)
        SetValueEffect(codes[selector - 1], kPropCombatValue, value, timeMs);
}

void PlayerBuffs::SetEffect1014(int key, int timeMs) {
    if (!m_pStatus)
        return;
    // Key 5 stores 50 and key 15 stores -50. A key other than 5, 10 or 15 leaves a running effect
    // as it is.
    if (key == 5 || key == 15)
        m_pStatus->SetEffect(timeMs, 1014, {{kPropCritical, key == 5 ? 50 : -50}});
    else if (key == 10)
        m_pStatus->RemoveEffect(1014);
}

void PlayerBuffs::SetEffect1015(int key, int timeMs) {
    if (!m_pStatus)
        return;
    // Key 5, for example, stores 10 under property 104 and 1 under 105. A key without a row, such
    // as 3, changes nothing; 0 is handled before the search because it removes the effect.
    static const struct {
        int key, multiplier, multiplied;
    } keys[] = {{1, 1, 0}, {2, 1, 1}, {5, 10, 1}};
    if (key == 0) {
        m_pStatus->RemoveEffect(1015);
        return;
    }
    for (const auto& k : keys)
        if (k.key == key)
            m_pStatus->SetEffect(timeMs, 1015, {{kPropMultiplier, k.multiplier}, {kPropMultiplied, k.multiplied}});
}

void PlayerBuffs::ApplyInitEffects(const SPlayerInitScene& init) {
    // A value of 1 is skipped here as well as 0, unlike the 1010 to 1013 values below, where only
    // 0 is. The skipped entries do not remove an effect already in the list. The unsigned times
    // are cast to int, so 0xFFFFFFFF arrives as -1, which is kNoTimeLimit.
    for (int i = 0; i < 4; ++i)
        if (init.m_btValue1001to1004[i] > 1)
            SetEffect1001to1004(init.m_btValue1001to1004[i], int(init.m_nTime1001to1004[i]), i + 1);
    if (init.m_nValue1005 != 0)
        SetEffect1005(init.m_nValue1005, int(init.m_nTime1005));
    if (init.m_nMask1006and1007 != 0)
        SetEffectById(init.m_nMask1006and1007);
    if (init.m_nTime1008 != 0)
        SetEffect1008(int(init.m_nTime1008));
    if (init.m_nTime1009 != 0)
        SetEffect1009(int(init.m_nTime1009));
    // The array follows selector order, not code order, so index 1 becomes selector 2 and sets
    // 1013.
    for (int i = 0; i < 4; ++i)
        if (init.m_btValue1010to1013[i] != 0)
            SetEffectFromTable(init.m_btValue1010to1013[i], int(init.m_nTime1010to1013[i]), i + 1);
    // These two keys are passed on untested because some of them mean removal: 10 takes 1014 away
    // and 0 takes 1015 away.
    SetEffect1014(init.m_btKey1014, int(init.m_nTime1014));
    SetEffect1015(init.m_btKey1015, int(init.m_nTime1015));
    if (init.m_nValue1016to1018[0] != 0)
        SetEffect1016(int(init.m_nValue1016to1018[0]));
    if (init.m_nValue1016to1018[1] != 0)
        SetEffect1017(int(init.m_nValue1016to1018[1]));
    if (init.m_nValue1016to1018[2] != 0)
        SetEffect1018(int(init.m_nValue1016to1018[2]));
    Refresh();
}

// Without the effect there is no message and the result is 0. The notice does not depend on the
// chat: it is shown even when g_pChatChannels is null.
int PlayerBuffs::UseEffect(int code, const char* text) {
    if (!m_pStatus || !m_pStatus->Find(code))
        return 0;
    m_pStatus->RemoveEffect(code);
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, IChatChannels::kSystemChannel);
    wsMessageBoxDlg::ShowNotice(text, kNoticeMs, 0);
    return 1;
}

int PlayerBuffs::UseReviveItem() { return UseEffect(1006, GAME_TEXT("STR_PLAYER_RELIVE")); }

int PlayerBuffs::UseNoExpLossItem() { return UseEffect(1007, GAME_TEXT("STR_PLAYER_NOLOSTEXP")); }

bool PlayerBuffs::HasEffect1008() const { return m_pStatus && m_pStatus->Find(1008); }

int PlayerBuffs::GetEffect1012Value() const {
    const SStatusEffect* effect = m_pStatus ? m_pStatus->Find(1012) : nullptr;
    return effect && effect->HasProp(kPropCombatValue) ? effect->GetProp(kPropCombatValue) : 0;
}

void PlayerBuffs::CheckUseItem(const SItemStatusProp& props, SUseItemCheck* out) const {
    if (!out)
        return;
    out->m_bRefused = 0;
    out->m_strMessage.clear();
    const int time = PropOr(props.conditions, kPropTime, -1);
    const int code = PropOr(props.conditions, kPropCode, -1);
    // A code outside 1001 to 1018, a missing code (-1) or an effect that is not running leaves the
    // item allowed.
    const SStatusEffect* active = code >= 1001 && code <= 1018 && m_pStatus ? m_pStatus->Find(code) : nullptr;
    if (!active)
        return;
    // Both parts are in seconds, unlike the milliseconds the setters take, and the sum is 64-bit
    // so that large times cannot overflow.
    const int64_t total = int64_t(time) + active->m_nSecondsLeft;
    bool refused = false;
    const char* text = GAME_TEXT("STR_ITEM_TIME_LIMIT");
    if (code <= 1005) {
        // Stacking the same strength is limited; another strength replaces it.
        const int key = code == 1005 ? kPropNegValue : kPropLongValue;
        const auto item = props.conditions.find(key);
        // The limit itself is already refused: an item of 100000 seconds with 72800 left makes
        // 172800 and is refused, with 72799 left it passes. For 1005 the effect holds the negated
        // value, so the item's property 101 must be equally negative to count as the same
        // strength.
        refused = item != props.conditions.end() && active->HasProp(key) && active->GetProp(key) == item->second &&
                  time != -1 && total >= kLongEffectLimit;
    } else if (code == 1008) {
        // Strength plays no part for 1008: 7200 seconds on top of 21600 reach 28800 and are
        // refused.
        refused = total >= kShortEffectLimit;
    } else {
        // The remaining codes do not stack, so the item is refused for as long as the effect is in
        // the list, whatever its time.
        refused = true;
        text = GAME_TEXT("STR_ITEM_HAS_STAT");
    }
    if (refused) {
        out->m_bRefused = 1;
        out->m_strMessage = text;
    }
}

void PlayerBuffs::Refresh() {
    if (!m_pStatus)
        return;
    if (m_pStatus->m_Changes.count(1012))
        for (IPlayerViews* views : {m_pMapUIMgr, m_pFightUIMgr})
            if (views)
                views->RefreshCombatValues();
    if (m_pMapUIMgr)
        m_pMapUIMgr->ApplyStatusChanges();
    // Emptied last because the test for 1012 above needs the notes. They are dropped even when no
    // view is bound, so a view bound later does not hear of these changes.
    m_pStatus->m_Changes.clear();
}

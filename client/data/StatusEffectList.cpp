/*
 * Keeps the running status effects by id and turns frame times into whole-second countdowns.
 * Setting, removing and expiry each leave a note in m_Changes, one per id, where a later note
 * replaces an unread earlier one. Effects can be set only while tables are bound, since each
 * copies its status row from there.
 */
#include "client/data/StatusEffectList.h"

#include <algorithm>
#include <cstdint>

#include "client/data/CIDParseTool.h"
#include "client/data/DescTemplate.h"
#include "client/shell/text/GameString.h"

void SStatusEffect::Init(int32_t id, int32_t secondsLeft, const SSpecialStatusInfo& status) {
    m_nId = id;
    m_nSecondsLeft = secondsLeft;
    m_nFade = -1;
    m_bChanged = 0;
    m_Props.clear();
    m_Status = status;
}

void SStatusEffect::Elapse(int32_t seconds) {
    if (m_nSecondsLeft <= 0)
        return;
    // Stops at 0 because a negative count would read as no time limit; 64 bits keep the
    // subtraction from overflowing.
    m_nSecondsLeft = int32_t(std::max<int64_t>(int64_t(m_nSecondsLeft) - seconds, 0));
    m_bChanged = 1;
    if (m_nSecondsLeft == 0)
        return;
    const int32_t fadeFrom = m_Status.valueA;
    // With a value A of 30 and 20 seconds left, the fade is 254 - 10 * 254 / 100 = 229.
    if (m_nSecondsLeft < fadeFrom)
        m_nFade = 254 - ((fadeFrom - m_nSecondsLeft) % 200) * 254 / 100;
    else
        m_nFade = -1;
}

void StatusEffectList::SetEffect(int32_t timeMs, int32_t id, const PropMap& props) {
    if (timeMs == 0) {
        RemoveEffect(id);
        return;
    }
    const SSpecialStatusInfo* status = m_pTables ? m_pTables->GetSpecialStatus(id) : nullptr;
    if (!status)
        return;
    SStatusEffect effect;
    // A time of 999 ms becomes 0 seconds: the effect is still added, and the next full second in
    // Tick removes it.
    effect.Init(id, timeMs == -1 ? -1 : timeMs / 1000, *status);
    effect.m_Props = props;
    const auto placed = m_Effects.insert_or_assign(id, std::move(effect));
    m_Changes[id] = placed.second ? kAdded : kUpdated;
}

void StatusEffectList::RemoveEffect(int32_t id) {
    if (m_Effects.erase(id))
        m_Changes[id] = kRemoved;
}

SStatusEffect* StatusEffectList::Find(int32_t id) {
    const auto it = m_Effects.find(id);
    return it == m_Effects.end() ? nullptr : &it->second;
}

void StatusEffectList::Tick(int ms) {
    m_nCarriedMs += ms;
    if (m_nCarriedMs < 1000)
        return;
    const int32_t seconds = int32_t(std::min<int64_t>(m_nCarriedMs / 1000, INT32_MAX));
    // With 900 ms carried, a frame of 150 takes off one second and carries 50.
    m_nCarriedMs %= 1000;
    for (auto& entry : m_Effects)
        entry.second.Elapse(seconds);
    for (auto it = m_Effects.begin(); it != m_Effects.end();) {
        if (it->second.m_nSecondsLeft == 0) {
            m_Changes[it->first] = kRemoved;
            it = m_Effects.erase(it);
        } else {
            ++it;
        }
    }
}

// The text lives in m_strTooltip, so the returned pointer holds only until the next call.
const char* StatusEffectList::BuildTooltip(int32_t id) {
    m_strTooltip.clear();
    const SStatusEffect* effect = Find(id);
    if (!effect)
        return nullptr;
    m_strTooltip = effect->m_Status.name + "\n";
    m_strTooltip += DescTemplate::Expand(*effect);
    m_strTooltip += "\n";
    if (effect->m_nSecondsLeft > 0)
        m_strTooltip += "<hms>\n";
    if (effect->m_Status.valueB != 0) {
        m_strTooltip += GAME_TEXT("STR_CLICK_RIGHT_CANCAL");
        m_strTooltip += "\n";
    }
    return m_strTooltip.c_str();
}

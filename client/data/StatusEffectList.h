// The status effects on the own character, counted down in whole seconds,
// and the changes the status dialog has not applied yet.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "client/data/WorldTables.h"

class CIDParseTool;

// Holds nothing: its address is what the status effects are bound to.
struct SEffectContext {};

struct SStatusEffect {
    int32_t m_nId = 0;
    int32_t m_nSecondsLeft = 0;  // -1 no time limit
    int32_t m_nFade = -1;        // the icon's fade below the status's value A; -1 none
    int32_t m_bChanged = 0;      // the countdown changed the seconds
    std::map<int32_t, int32_t> m_Props;
    SSpecialStatusInfo m_Status;

    void Init(int32_t id, int32_t secondsLeft, const SSpecialStatusInfo& status);
    // Counts s seconds down; finished and unlimited effects stay as they are.
    void Elapse(int32_t seconds);
    bool HasProp(int32_t key) const { return m_Props.count(key) != 0; }
    // -1 when the effect does not carry the property.
    int32_t GetProp(int32_t key) const {
        const auto found = m_Props.find(key);
        return found == m_Props.end() ? -1 : found->second;
    }
};

class StatusEffectList {
public:
    using PropMap = std::map<int32_t, int32_t>;
    enum Change : int32_t { kAdded = 0, kRemoved = 1, kUpdated = 2 };

    // Nulls unbind.
    void Bind(CIDParseTool* tables, SEffectContext* context) {
        m_pTables = tables;
        m_pContext = context;
    }
    // The effects and the change notes emptied.
    void Clear() {
        m_Effects.clear();
        m_Changes.clear();
    }

    // A time of 0 removes the effect; -1 is no time limit. A status the
    // table lacks is ignored.
    void SetEffect(int32_t timeMs, int32_t id, const PropMap& props);
    void RemoveEffect(int32_t id);
    SStatusEffect* Find(int32_t id);
    // The countdown, called every frame with the frame's time: whole
    // seconds are taken off, the rest is carried; effects that run out go.
    void Tick(int ms);
    // Name, expanded description, "<hms>" for the dialog to fill while
    // time is left and the cancel hint; null for an absent effect.
    const char* BuildTooltip(int32_t id);

    CIDParseTool* GetTables() const { return m_pTables; }
    SEffectContext* GetContext() const { return m_pContext; }
    std::map<int32_t, SStatusEffect> m_Effects;
    // Effect id to change; the status dialog reads and clears them.
    std::map<int32_t, int32_t> m_Changes;

private:
    CIDParseTool* m_pTables = nullptr;
    SEffectContext* m_pContext = nullptr;
    std::string m_strTooltip;
    int64_t m_nCarriedMs = 0;
};

// The status effects on the own character and the changes the status
// dialog has not applied yet.
#pragma once
#include <cstdint>
#include <vector>

class CIDParseTool;

// Holds nothing: its address is what the status effects are bound to.
struct SEffectContext {};

class StatusEffectList {
public:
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

    CIDParseTool* GetTables() const { return m_pTables; }
    SEffectContext* GetContext() const { return m_pContext; }
    std::vector<int32_t> m_Effects;
    std::vector<int32_t> m_Changes;

private:
    CIDParseTool* m_pTables = nullptr;
    SEffectContext* m_pContext = nullptr;
};

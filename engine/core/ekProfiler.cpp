/*
 * Measures named sections of code in a tree that grows as they are entered. StartProfile moves the
 * current node down to a child and StopProfile moves it back up, so the calls must pair and nest.
 * The display keeps a separate cursor over the same tree. Nothing here locks, so the shared
 * current node expects a single thread.
 */
#include "engine/core/ekProfiler.h"

#include "platform/CycleCounter.h"
#include "platform/Time.h"

namespace {

ekProfileNode g_root("Root", nullptr);

float tickRate() {
    static float rate = -1.0f;
    if (rate < 0.0f) {
        int64_t frequency = 0;
        // Asked once and remembered; the negative value marks it as not yet asked. Without a
        // usable frequency the rate is 1, and times stay in raw ticks.
        rate = platform::counterFrequency(&frequency) && frequency > 0 ? static_cast<float>(frequency) : 1.0f;
    }
    return rate;
}

}  // namespace

int ekProfileManager::s_nFrameCounter = 0;
uint64_t ekProfileManager::s_nResetTime = 0;
ekProfileNode* ekProfileManager::s_pCurrent = &g_root;

ekProfileNode::ekProfileNode(const char* name, ekProfileNode* parent) : m_pName(name), m_pParent(parent) {}

ekProfileNode::~ekProfileNode() {
    delete m_pChild;
    delete m_pSibling;
}

ekProfileNode* ekProfileNode::GetSubNode(const char* name) {
    for (ekProfileNode* child = m_pChild; child; child = child->m_pSibling)
        if (child->m_pName == name)
            return child;
    auto* node = new ekProfileNode(name, this);
    // New nodes go in front, so the newest child is first and the oldest last.
    node->m_pSibling = m_pChild;
    m_pChild = node;
    return node;
}

void ekProfileNode::Reset() {
    // Siblings are walked in a loop, children by recursion: a long sibling
    // chain must not deepen the stack.
    for (ekProfileNode* node = this; node; node = node->m_pSibling) {
        // Only the totals are cleared. Nodes stay in place, so pointers to them remain valid, and
        // sections still open keep their start time and recursion counter.
        node->m_nTotalCalls = 0;
        node->m_fTotalTime = 0.0f;
        if (node->m_pChild)
            node->m_pChild->Reset();
    }
}

void ekProfileNode::Call() {
    ++m_nTotalCalls;
    // The clock starts at the outermost entry only. A section entered twice before it returns
    // counts two calls, but its time is added once, when the counter is back at 0.
    if (m_nRecursionCounter++ == 0)
        m_nStartTime = platform::cycleCounter();
}

bool ekProfileNode::Return() {
    if (--m_nRecursionCounter == 0) {
        m_fTotalTime += static_cast<float>(platform::cycleCounter() - m_nStartTime) / tickRate();
        return true;
    }
    return false;
}

ekProfileIterator::ekProfileIterator(ekProfileNode* parent)
    : m_pCurrentParent(parent), m_pCurrentChild(parent->GetChild()) {}

ekProfileNode* ekProfileManager::GetRoot() { return &g_root; }

void ekProfileManager::Reset() {
    g_root.m_nTotalCalls = 0;
    g_root.m_fTotalTime = 0.0f;
    if (g_root.m_pChild)
        g_root.m_pChild->Reset();
    if (g_root.m_pSibling)
        g_root.m_pSibling->Reset();
    s_nFrameCounter = 0;
    s_nResetTime = platform::cycleCounter();
}

float ekProfileManager::GetTimeSinceReset() {
    return static_cast<float>(platform::cycleCounter() - s_nResetTime) / tickRate();
}

ekProfileIterator* ekProfileManager::GetIterator() { return new ekProfileIterator(&g_root); }

void ekProfileManager::StartProfile(const char* name) {
    // A section that calls itself directly stays on its node. Through another one it does not: A,
    // B, A makes a second A below B.
    if (name != s_pCurrent->GetName())
        s_pCurrent = s_pCurrent->GetSubNode(name);
    s_pCurrent->Call();
}

void ekProfileManager::StopProfile() {
    // An inner return of a recursive section stays on the node, and the root has no parent to move
    // to.
    if (s_pCurrent->Return() && s_pCurrent->GetParent())
        s_pCurrent = s_pCurrent->GetParent();
}

bool ekProfileDisplay::s_bShown = false;
ekProfileNode* ekProfileDisplay::s_pParent = nullptr;

void ekProfileDisplay::EnterChild(int index) {
    if (index < 0)
        return;
    ekProfileNode* child = GetParent()->GetChild();
    // Index 0 is the child made last; an index past the end leaves the cursor where it was.
    for (int i = 0; child && i < index; ++i)
        child = child->GetSibling();
    if (child)
        s_pParent = child;
}

void ekProfileDisplay::EnterLast() {
    ekProfileNode* child = GetParent()->GetChild();
    if (!child)
        return;
    while (child->GetSibling())
        child = child->GetSibling();
    s_pParent = child;
}

void ekProfileDisplay::EnterParent() {
    if (ekProfileNode* parent = GetParent()->GetParent())
        s_pParent = parent;
}

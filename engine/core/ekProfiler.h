// A small hierarchical profiler: a tree of named nodes under "Root", a
// reset that clears the counters and records the time-stamp counter, and
// the time since that reset.
#pragma once
#include <cstdint>

class ekProfileNode {
public:
    ekProfileNode(const char* name, ekProfileNode* parent);
    ~ekProfileNode();  // deletes the child subtree and the siblings

    // The child of that name (compared by pointer, as names are literals),
    // made on first use.
    ekProfileNode* GetSubNode(const char* name);
    void Reset();  // this node, its siblings and all their children
    // Enter and leave the section; recursive entries count once.
    void Call();
    bool Return();  // true when the outermost entry ended

    const char* GetName() const { return m_pName; }
    int GetTotalCalls() const { return m_nTotalCalls; }
    float GetTotalTime() const { return m_fTotalTime; }
    ekProfileNode* GetParent() const { return m_pParent; }
    ekProfileNode* GetChild() const { return m_pChild; }
    ekProfileNode* GetSibling() const { return m_pSibling; }

    ekProfileNode(const ekProfileNode&) = delete;
    ekProfileNode& operator=(const ekProfileNode&) = delete;

private:
    friend class ekProfileManager;
    const char* m_pName;
    int m_nTotalCalls = 0;
    float m_fTotalTime = 0.0f;
    uint64_t m_nStartTime = 0;
    int m_nRecursionCounter = 0;
    ekProfileNode* m_pParent;
    ekProfileNode* m_pChild = nullptr;
    ekProfileNode* m_pSibling = nullptr;
};

class ekProfileIterator {
public:
    explicit ekProfileIterator(ekProfileNode* parent);
    void First() { m_pCurrentChild = m_pCurrentParent->GetChild(); }
    void Next() { m_pCurrentChild = m_pCurrentChild ? m_pCurrentChild->GetSibling() : nullptr; }
    bool IsDone() const { return m_pCurrentChild == nullptr; }
    ekProfileNode* GetCurrentParent() const { return m_pCurrentParent; }
    ekProfileNode* GetCurrent() const { return m_pCurrentChild; }

private:
    ekProfileNode* m_pCurrentParent;
    ekProfileNode* m_pCurrentChild;
};

class ekProfileManager {
public:
    static ekProfileNode* GetRoot();
    static void Reset();
    static int GetFrameCount() { return s_nFrameCounter; }
    // Time-stamp ticks since Reset divided by the performance counter's
    // rate: seconds only where the two counters run at the same rate.
    static float GetTimeSinceReset();
    // A new iterator over the root (the caller deletes it).
    static ekProfileIterator* GetIterator();
    // Time a section: the current node's child of that name.
    static void StartProfile(const char* name);
    static void StopProfile();

private:
    static int s_nFrameCounter;
    static uint64_t s_nResetTime;
    static ekProfileNode* s_pCurrent;
};

// The profiler's on-screen display, drawn by the map and battle scenes
// while it is shown: a cursor over the tree, the node whose children are
// listed (the root at start).
class ekProfileDisplay {
public:
    static bool IsShown() { return s_bShown; }
    static void Toggle() { s_bShown = !s_bShown; }
    static ekProfileNode* GetParent() { return s_pParent ? s_pParent : ekProfileManager::GetRoot(); }
    // The child of that index from the top (0 first); nothing when there
    // is none.
    static void EnterChild(int index);
    static void EnterLast();
    static void EnterParent();
    // Back to the root.
    static void Home() { s_pParent = nullptr; }

private:
    static bool s_bShown;
    static ekProfileNode* s_pParent;
};

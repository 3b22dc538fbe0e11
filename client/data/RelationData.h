// The player's teacher, students and buddies, and the dialogs told when
// they change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/ChangeListeners.h"

class IRelationListener {
public:
    virtual void OnRelationChanged(int32_t moralityPoints) = 0;
    virtual ~IRelationListener() = default;
};

class RelationData {
public:
    RelationData() = default;

    // An owned listener is deleted when it leaves.
    void RegisterListener(IRelationListener* listener, int owned) { m_Listeners.Register(listener, owned); }
    void UnregisterListener(IRelationListener* listener) { m_Listeners.Unregister(listener); }
    void ClearListeners() { m_Listeners.Clear(); }
    // What one stay in the world gathered; role and teacher stay.
    void Reset();

    int32_t m_nRole = 0;
    int32_t m_nMoralityPoints = 0;
    int32_t m_nGraduatedCount = 0;
    int32_t m_bStudentListReceived = 0;
    int32_t m_bBuddyListRequested = 0;
    uint32_t m_nLastRefreshTime = 0;
    std::string m_strTeacher;
    std::vector<std::string> m_Students;
    std::vector<std::string> m_Buddies;
    std::string m_strRequesterName;

    size_t GetListenerCount() const { return m_Listeners.Size(); }

    RelationData(const RelationData&) = delete;
    RelationData& operator=(const RelationData&) = delete;

private:
    ListenerRegistry<IRelationListener> m_Listeners;
};

#include "client/data/RelationData.h"

void RelationData::Reset() {
    m_nMoralityPoints = 0;
    m_nGraduatedCount = 0;
    m_bStudentListReceived = 0;
    m_bBuddyListRequested = 0;
    m_nLastRefreshTime = 0;
    m_Students.clear();
    m_Buddies.clear();
    m_strRequesterName.clear();
}

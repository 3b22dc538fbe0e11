// What the object manager's drawing would draw, folded into a picture key.
#include "engine/map/ekObjectMgr.h"
#include "engine/raster/ekPictureKey.h"

// Unless a set overrides this, the whole key becomes unknown, which also ends the record loop in
// the manager.
void IMapObjectSet::AddPictureKey(int, int, int, int, ekPictureKey& key) { key.MarkUnknown(); }

void ekObjectMgr::AddPictureKey(int x, int y, ekPictureKey& key) {
    key.Add(x);
    key.Add(y);
    key.Add(m_bCoverPass);
    if (!m_pOrder) {
        key.Add(0);
        return;
    }
    auto add = [&](int begin, int end) {
        // The count goes in before the records, so the same records split differently between the
        // static and dynamic lists give different keys.
        key.Add(end - begin);
        for (int i = begin; i < end && key.IsKnown(); ++i) {
            const ekObjectRecord& r = m_pRecords[m_pOrder[i].record];
            if (r.index == -1 || !r.set) {
                key.Add(-1);
                continue;
            }
            key.Add(r.set);
            key.Add(r.index);
            key.Add(r.frame);
            key.Add(r.drawMode);
            key.Add(r.drawValue);
            r.set->AddPictureKey(r.index, r.frame, r.drawMode, r.drawValue, key);
        }
    };
    // Static entries sit at the back of the order array.
    add(m_nStaticBegin, m_nStaticBegin + m_nStatic);
    add(0, m_nDynamic);
}

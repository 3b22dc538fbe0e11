// The draw list of everything standing on a map above the tiles. Each
// record names an object of a set (IMapObjectSet) by its index there; the
// manager advances each record's frame by time, keeps the records in
// drawing order (back to front by y), draws them through their sets and
// finds the top-most one under a point. It owns none of the objects.
#pragma once
#include <cstdint>
#include <vector>
#include "engine/map/IMapObjectSet.h"
#include "engine/raster/ekCoverMask.h"

class ekPictureKey;

enum {
    kObjAnimLoop = 0,      // wrap to frame 0 after the last frame
    kObjAnimStopAtEnd = 1, // hold the last frame
    kObjAnimHold = 2,      // show the mode value as the frame
    kObjFlagOwnPeriod = 1, // the record's own frame period is in use
    kObjDefaultPeriod = 100,
    kObjKindNone = 6,      // hit-test answer when nothing was hit
};

// What a draw reads comes first, so a record's draw touches one cache
// line.
struct ekObjectRecord {
    int32_t kind;         // caller's code; kind 0 is never hit
    int32_t index;        // object index in its set; -1 = free record
    IMapObjectSet* set;
    int32_t frame;        // current frame, -1 before the first step
    int32_t drawMode, drawValue;
    int32_t x, y, z;
    int32_t reserved;
    uint32_t time;        // millisecond accumulator
    int32_t flags;
    int32_t period;       // frame period in ms
    int32_t animMode, modeValue;
    int32_t frameCount;
};

struct ekObjectHit {
    int32_t kind;
    int32_t index;
};

class ekObjectMgr {
public:
    ekObjectMgr() = default;
    virtual ~ekObjectMgr();
    ekObjectMgr(const ekObjectMgr&) = delete;
    ekObjectMgr& operator=(const ekObjectMgr&) = delete;

    // Record index, or -1 for a null set, a negative kind or index, or a
    // table that cannot grow.
    int AddObject(IMapObjectSet* set, int kind, int objectIndex);
    // The same without re-sorting: bulk loads add this way, then sort once.
    int AddObjectNoSort(IMapObjectSet* set, int kind, int objectIndex);
    int DelObject(int record);
    void Clear();
    // Makes this table a copy of source's, record for record and in the
    // same drawing order; every live record then names set (its own set
    // when null). 0 when memory runs out, leaving this table empty.
    int CopyFrom(const ekObjectMgr& source, IMapObjectSet* set);

    // None of the setters re-sorts; all ignore an index out of range.
    void SetPosition(int record, int x, int y, int z);
    void SetFlags(int record, int flags);
    void SetDrawParams(int record, int mode, int value);
    void SetAnimation(int record, int mode, int value);
    void SetFramePeriod(int record, int ms);
    void UpdateObjectInfo(int record);

    void SortDrawOrder();
    void Update(uint32_t elapsedMs);
    void DrawStaticLayer(int x, int y, ekPixelBuffer* dest);
    void Draw(int x, int y, ekPixelBuffer* dest);
    // Whether Draw leaves out the objects the later ones wholly cover (on
    // by default; the frame is the same either way).
    void SetCoverPass(bool on) { m_bCoverPass = on; }
    void DrawOverlay(int x, int y, ekPixelBuffer* dest);
    // What DrawStaticLayer, Draw and DrawOverlay at (x, y) would draw, as
    // far as the sets can tell (every record: their draws also move the
    // objects' selected frames on).
    void AddPictureKey(int x, int y, ekPictureKey& key);
    // Record index of the top-most dynamic record under (x, y), or -1.
    // kindFilter -1 takes every kind but 0; exact != 0 asks the set's pixel
    // test instead of the bounds.
    int HitTest(int x, int y, ekObjectHit* out, int kindFilter, int exact);

    const ekObjectRecord* GetRecord(int record) const;
    int GetUsedCount() const { return m_nUsed; }
    int GetCapacity() const { return m_nCapacity; }
    int GetLiveCount() const { return m_nLive; }
    int GetDynamicCount() const { return m_nDynamic; }
    int GetStaticCount() const { return m_nStatic; }

private:
    struct OrderEntry {
        int32_t record;
        int32_t key;
    };

    int Add(IMapObjectSet* set, int kind, int objectIndex, bool sort);
    int Grow();
    bool Valid(int record) const { return record >= 0 && record < m_nUsed; }
    void Step(ekObjectRecord& r, uint32_t elapsedMs);
    void SortStable(OrderEntry* entries, int count);
    // Asks the set for the position (and frame count); notes when a listed
    // record's place in the order may have changed.
    void Refresh(ekObjectRecord& r);
    OrderEntry* PlaceOf(int record);
    void Insert(int record);
    bool Remove(int record);
    // Draw's pass over the covering records, back to front: made anew, or
    // repeated from the last one; false when it cannot be.
    void MakeCoverPass(int x, int y, const ekPixelBuffer& dest);
    bool RepeatCoverPass(int x, int y, const ekPixelBuffer& dest);

    ekObjectRecord* m_pRecords = nullptr;
    int m_nCapacity = 0;
    int m_nUsed = 0;
    int m_nLive = 0;
    int m_nFreeHint = 0;  // lowest record index that may be free
    OrderEntry* m_pOrder = nullptr;  // dynamic list at the front, static at the back
    int m_nDynamic = 0;
    int m_nStatic = 0;
    int m_nStaticBegin = 0;  // the static list ends at the capacity
    // Draw's pass before drawing: what the later draws cover, and which
    // dynamic records (by place in the order) draw nothing that stays.
    ekCoverMask m_Cover;
    bool m_bCoverPass = true;
    std::vector<uint8_t> m_Hidden;
    // The last pass's view and its covering records in the order asked:
    // a frame that asks the same of the same records repeats it.
    struct CoverEntry {
        int32_t record, index, frame;
        bool hidden;
        IMapObjectSet* set;
    };
    std::vector<CoverEntry> m_CoverAsked;
    std::vector<IMapObjectSet*> m_CoverSets;  // each once
    int m_CoverX = 0, m_CoverY = 0;
    bool m_bCoverKept = false;
    // Set when the lists may differ from what a sort would give now (an add
    // without sorting, a listed record moved to another key); while clear,
    // adds and deletes place their one record and updates need no sort.
    bool m_bStale = false;
    std::vector<OrderEntry> m_scratch;  // the sort's second buffer
};

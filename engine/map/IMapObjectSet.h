// What the object manager asks of every set of objects standing on a map
// (static objects, players, NPCs, pets, magic ...). Each call names the
// object by its index in the set. The manager does not own the sets and
// keeps no reference count on them.
#pragma once
#include "include/ekPixelBuffer.h"

class ekCoverMask;
class ekPictureKey;

class IMapObjectSet {
public:
    // z == 0 puts the object into the static layer; any other z is a depth
    // offset added to y for sorting.
    virtual void GetPosition(int index, int* x, int* y, int* z) = 0;
    virtual int GetFrameCount(int index) = 0;
    // Coarse box for hit tests (right and bottom exclusive), or null.
    virtual const ekRect* GetBounds(int index) = 0;
    // Non-zero when the object covers the map point exactly.
    virtual int HitTest(int index, int x, int y) = 0;
    // (x, y) is the map position of the destination's top-left corner.
    virtual void Draw(int index, int frame, int x, int y, ekPixelBuffer* dest,
                      int drawMode, int drawValue) = 0;
    // Second pass over the dynamic objects: names, labels and the like.
    virtual void DrawOverlay(int index, int x, int y, ekPixelBuffer* dest) = 0;
    // A hint that the object is drawn soon: a set whose objects lie apart
    // may start fetching it.
    virtual void Prefetch(int) {}
    // Asked back to front over the sorted objects before they are drawn,
    // with (x, y) as for Draw: false when every pixel the object's draw
    // touches is covered already, so the draws after it overwrite all it
    // would leave. Draw is then called with a null frame, for the object's
    // state to move on as if drawn. Otherwise true, with the pixels the
    // draw sets whatever lies under them added to covered.
    virtual bool Cover(int, int, int, int, ekCoverMask*) { return true; }
    // Whether Cover may answer false or add to the mask: only such sets
    // are asked. A set that overrides Cover overrides this too.
    virtual bool Covers() { return false; }
    // Asked, once per set, instead of Cover when the manager's frame asks
    // what its last pass asked under covered (the same view, the same
    // objects with the same frames in the same order): true when nothing
    // of the set changed since, the set then drawing as after those
    // Covers; the manager keeps their answers. False, and the manager
    // makes the pass anew.
    virtual bool RepeatCovers(const ekCoverMask&) { return false; }
    // Adds to key everything the object's Draw and DrawOverlay would read
    // with these arguments (what the manager's record holds is added
    // already); a set that cannot tell marks the key unknown.
    virtual void AddPictureKey(int index, int frame, int drawMode, int drawValue, ekPictureKey& key);

protected:
    ~IMapObjectSet() = default;
};

// The three unit tables from untrusted bytes ("UnitIndex.ini",
// "UnitFrameTime.csv", "NPCPartDb.csv", one input split in three), then
// every action of the first units opened, drawn and released as the map
// does.
#include <cstddef>
#include <cstdint>

#include "engine/actors/ekUnitImageMgr.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "tests/fuzz/FuzzImages.h"
#include "tests/fuzz/FuzzInputFile.h"

// Writes the input's three parts to disk as the unit tables, builds a fresh manager over them, and
// walks at most six units through two paths. The first goes straight through the manager: open an
// action, query and draw from it, release it. The second lets a unit object drive the same
// manager.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18))
        return 0;
    const std::vector<fuzz::Part> parts = fuzz::Split(data, size, 3);
    static const char* const names[] = {"units/UnitIndex.ini", "units/UnitFrameTime.csv", "units/NPCPartDb.csv"};
    for (int i = 0; i < 3; ++i)
        if (!fuzz::WriteFile(names[i], parts[size_t(i)]))
            return 0;

    // The images and the screen are built once and outlive every input; only the manager starts
    // anew each time.
    static fuzz::Images images;
    static ekPixelBuffer* screen = ekCreatePixelBuffer(16, 32, 16);
    ekUnitImageMgr mgr(&images);
    if (!mgr.Init("units", 1u << 20))
        return 0;
    const int units = mgr.GetUnitCount() < 6 ? mgr.GetUnitCount() : 6;
    for (int unit = 0; unit < units; ++unit) {
        for (int action = 0; action < kUnitActionCount; ++action) {
            if (!mgr.Open(unit, action))
                continue;
            mgr.GetFrameCount(unit, action);
            mgr.SetActionFrame(unit, action, unit + action);
            // The bound is inclusive, so the last round asks for one index past the part count.
            // GetPartCount and ReleaseAction take the action first, unlike their neighbours.
            for (int part = 0; part <= mgr.GetPartCount(action, unit); ++part)
                mgr.GetFrame(unit, action, part);
            mgr.GetFrameTime(unit, action);
            mgr.ReleaseAction(action, unit);
        }
        ekUnitObj obj;
        if (obj.Initialize(&mgr, unit)) {
            obj.SetPosition(8.0f, 8.0f);
            obj.SetTarget(2.0f, 14.0f);
            obj.ChangeAction(unit % kUnitActionCount);
            obj.Draw(0, 0, 0, 0, screen);
            obj.HitTest(8, 8);
            obj.Release();
        }
    }
    mgr.CheckRelease();
    return 0;
}

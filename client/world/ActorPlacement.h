// What the player and NPC sets answer the object manager alike for a
// record's actor (an ekPlayerObj or an ekUnitObj): its whole-pixel map
// position, its frames per direction and the footprint the picking uses.
#pragma once
#include <cmath>

#include "base/ekReport.h"
#include "client/world/MapPixel.h"
#include "client/world/tPathList.h"
#include "include/ekPixelBuffer.h"

// (0, 0, 0) without an actor, z 1 with one.
template <class Actor>
void ActorMapPosition(const Actor* actor, int* x, int* y, int* z) {
    *x = actor ? MapPixel(double(actor->GetX())) : 0;
    *y = actor ? MapPixel(double(actor->GetY())) : 0;
    *z = actor ? 1 : 0;
}

// 0 without an actor, at least 1 with one.
template <class Actor>
int ActorFrameCount(const Actor* actor) {
    if (!actor)
        return 0;
    return actor->GetFramesPerDir() > 0 ? actor->GetFramesPerDir() : 1;
}

// The 16 x 40 box around the actor's feet in *bounds; null without an actor.
template <class Actor>
const ekRect* ActorFootprint(const Actor* actor, ekRect* bounds) {
    if (!actor)
        return nullptr;
    const int x = MapPixel(double(actor->GetX()));
    const int y = MapPixel(double(actor->GetY()));
    *bounds = {x - 8, y - 32, x + 8, y + 8};
    return bounds;
}

// One frame of a walk along the path: the actor heads for the first
// waypoint and, once within a pixel, stands on it and the node goes back
// to the pool. False when the path had no waypoint left (its count then
// is 0, a wrong count is logged and mended).
template <class Actor>
bool ActorStepAlongPath(Actor* actor, tPathList& path, ekNodePool* nodes, int elapsedMs) {
    if (ekPointNode* node = path.first) {
        actor->SetTarget(float(node->x), float(node->y));
        if (std::fabs(actor->GetX() - float(node->x)) <= 1.0f && std::fabs(actor->GetY() - float(node->y)) <= 1.0f) {
            actor->SetPosition(float(node->x), float(node->y));
            path.first = node->next;
            node->next = nullptr;
            if (nodes)
                nodes->Free(node);
            if (path.count)
                --path.count;
        } else {
            actor->MoveStep(elapsedMs);
        }
        return true;
    }
    if (path.count != 0) {
        ekReport(kLevelError, "assert(tPathList.btPosCount(:%d) == 0) failed", int(path.count));
        path.count = 0;
    }
    return false;
}

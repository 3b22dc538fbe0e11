// What the player and NPC sets answer the object manager alike for a
// record's actor (an ekPlayerObj or an ekUnitObj): its whole-pixel map
// position, its frames per direction and the footprint the picking uses.
#pragma once
#include "client/world/MapPixel.h"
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

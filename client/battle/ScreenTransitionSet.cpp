/*
 * Owns the entry effects and starts a random one over a snapshot that passes into the caller's
 * holder.
 */
#include "client/battle/ScreenTransitionSet.h"

#include <cstdlib>

#include "engine/raster/ekPixelBufferOps.h"

bool ScreenTransitionSet::Init() {
    Destroy();
    m_effects = {new RaggedWipeTransition(), new RowWipeTransition(), new MiddleOpenTransition(),
                 new SquareOpenTransition(), new DissolveTransition(), new ZoomTransition()};
    return true;
}

void ScreenTransitionSet::Destroy() {
    for (ScreenTransition* effect : m_effects) delete effect;
    m_effects.clear();
    m_effects.shrink_to_fit();
    m_pCurrent = nullptr;
}

void StartRandomScreenTransition(ekPixelBuffer* snapshot, ekPixelBuffer** heldSnapshot, ScreenTransitionSet* set) {
    // Without the inequality test, passing the buffer already held would free it before the effect
    // reads it.
    if (heldSnapshot && snapshot != *heldSnapshot) {
        ekFreePixelBuffer(heldSnapshot);
        *heldSnapshot = snapshot;
    }
    // The count check also keeps the modulo from dividing by zero.
    if (!set || set->GetCount() == 0)
        return;
    ScreenTransition* effect = set->SetCurrent(std::rand() % set->GetCount());
    effect->Reset();
    effect->SetOldPicture(snapshot);
}

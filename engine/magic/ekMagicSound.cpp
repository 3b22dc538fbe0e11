#include "engine/magic/ekMagicSound.h"

#include "base/ekRegistry.h"

I3DAudio* ekTakeMagicSound() {
    IICF* registry = ekGetRegistry();
    // Published under its interface name: the object is an "I3DAudio".
    return registry ? static_cast<I3DAudio*>(registry->GetObject("I3DAudio")) : nullptr;
}

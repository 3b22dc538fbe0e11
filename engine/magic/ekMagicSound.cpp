#include "engine/magic/ekMagicSound.h"

#include "base/ekRegistry.h"

I3DAudio* ekTakeMagicSound() {
    // Published under its interface name: the object is an "I3DAudio".
    return ekGetPublished<I3DAudio>("I3DAudio");
}

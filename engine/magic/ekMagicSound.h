// The 3D-sound object a magic object plays its waves on: the object
// published as "I3DAudio". Magic calls only PlaySound and Close.
#pragma once
#include "include/I3DAudio.h"

// The published "I3DAudio" with one reference, or null.
I3DAudio* ekTakeMagicSound();

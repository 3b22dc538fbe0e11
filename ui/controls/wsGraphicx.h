// The published drawing interface, as the controls that draw lines and
// boxes of their own take it.
#pragma once
#include "base/ekRegistry.h"
#include "include/IGraphicx.h"

// "IGraphicx" with one reference, or null.
inline IGraphicx* wsQueryGraphicx() {
    return ekGetPublished<IGraphicx>("IGraphicx");
}

/*
 * Default existence test: passes the path straight to the file layer.
 */
#include "engine/image/ekImageSource.h"

#include "base/ekFile.h"

bool ekImageSource::Exists(const char* path) { return ekFileExists(path); }

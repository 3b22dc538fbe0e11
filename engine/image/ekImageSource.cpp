#include "engine/image/ekImageSource.h"

#include "base/ekFile.h"

bool ekImageSource::Exists(const char* path) {
    if (!path || !*path)
        return false;
    ekFile file;
    return file.OpenRead(path) != 0;
}

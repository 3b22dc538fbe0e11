// Facts about the machine and the session for diagnostics. Every query
// answers false (or an empty text) when the fact cannot be had.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

bool processorName(char* out, size_t size);
bool processorMHz(int* out);
unsigned processorCount();
// EDX of the processor's identification function 1; 0 when unknown.
uint32_t processorFeatures();

// Safe inside a fatal-signal handler: reads /proc with open and read into
// a fixed buffer. Call it from one thread at a time.
struct MemoryStatus {
    unsigned loadPercent;
    uint64_t totalPhysical, availablePhysical;
    uint64_t totalVirtual, availableVirtual;
};
bool memoryStatus(MemoryStatus* out);

// System name, release and build, e.g. "Linux 6.1.0 (Build #1 SMP ...)".
bool systemDescription(char* out, size_t size);
bool userName(char* out, size_t size);

}  // namespace platform

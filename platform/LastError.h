// A per-thread last-error code with the numbers the system reports.
#pragma once
#include <cstdint>

namespace platform {

enum : uint32_t {
    kErrorSuccess = 0,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorTooManyOpenFiles = 4,
    kErrorAccessDenied = 5,
    kErrorInvalidHandle = 6,
    kErrorNotEnoughMemory = 8,
    kErrorNoMoreFiles = 18,
    kErrorWriteFault = 29,
    kErrorGenFailure = 31,
    kErrorReadFault = 30,
    kErrorSharingViolation = 32,
    kErrorHandleEof = 38,
    kErrorFileExists = 80,
    kErrorInvalidParameter = 87,
    kErrorDiskFull = 112,
    kErrorInsufficientBuffer = 122,
    kErrorInvalidName = 123,
    kErrorNegativeSeek = 131,
    kErrorDirNotEmpty = 145,
    kErrorAlreadyExists = 183,
    kErrorFilenameTooLong = 206,
    kErrorFileInvalid = 1006,
};

void SetLastError(uint32_t code);
uint32_t GetLastError();
// The nearest code for a POSIX errno value; 31 (general failure) when
// there is none.
uint32_t errorFromErrno(int err);
// SetLastError(errorFromErrno(err)).
void setLastErrorFromErrno(int err);

}  // namespace platform

/*
 * Keeps one last-error code per thread, starting at success, and folds errno values into the
 * smaller set of codes.
 */
#include "platform/LastError.h"

#include <cerrno>

namespace platform {

namespace {
thread_local uint32_t t_lastError = kErrorSuccess;
}

void SetLastError(uint32_t code) { t_lastError = code; }
uint32_t GetLastError() { return t_lastError; }

uint32_t errorFromErrno(int err) {
    switch (err) {
    case 0: return kErrorSuccess;
    // A missing folder on the way also yields ENOENT, so it gets this code too; only ENOTDIR
    // becomes kErrorPathNotFound.
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return kErrorAccessDenied;
    case EBADF: return kErrorInvalidHandle;
    case ENOMEM: return kErrorNotEnoughMemory;
    case EBUSY:
    case ETXTBSY: return kErrorSharingViolation;
    case EEXIST: return kErrorFileExists;
    case EINVAL: return kErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT: return kErrorDiskFull;
    case ENAMETOOLONG: return kErrorFilenameTooLong;
    case ENOTEMPTY: return kErrorDirNotEmpty;
    case EFBIG:
    case EOVERFLOW: return kErrorInvalidParameter;
    case EIO: return kErrorGenFailure;
    default: return kErrorGenFailure;
    }
}

// An err of 0 stores success and so replaces an earlier code.
void setLastErrorFromErrno(int err) { SetLastError(errorFromErrno(err)); }

}  // namespace platform

// The names of recently searched folders, kept so that finding a name
// without regard to case does not list the folder on every call. An index
// is trusted only while the folder's identity and change times stay as
// they were when it was read, and only once those times are older than the
// file system's timestamp granularity, so a change made in the same clock
// tick as the listing is never missed.
//
// Opens come in bursts, so a trusted index is not checked on every use: a
// check (one stat of the folder) holds for kFolderTrustMs. Names this
// process adds or removes through the platform layer, and a change of the
// current directory through setCurrentDirectory, are seen at once; names
// another program (or a direct system call) adds, removes or renames, and a
// direct chdir, are seen at the latest kFolderTrustMs later.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int kFolderTrustMs = 100;

enum class FolderMatch {
    kFound,      // *onDisk holds the name as on disk
    kMissing,    // nothing in the folder matches: opening it fails with "not found"
    kNotListed,  // nothing matches, but the folder refuses searches: opening fails otherwise
    kUnknown,    // no trusted index, or the folder cannot be listed
};

// Looks name up in folder ("" is the current directory): the exact name
// when present, else the byte-wise smallest name equal to it with ASCII
// case folded. With list false only an index already trusted answers; with
// list true a missing or stale index is read again first. Thread-safe.
FolderMatch findInFolder(const std::string& folder, std::string_view name, bool list, std::string* onDisk);

// The platform layer added, removed or renamed a name (or changed the
// current directory): every index is checked again on its next use.
void noteFolderChange();

// Drops every index (tests of the index itself).
void forgetFolderIndexes();

// A moment of the indexes' view of the folders, for callers that keep an
// answer of their own (a name not on disk): the answer holds while the
// view is current, that is no change went through the platform layer
// since and less than kFolderTrustMs passed, as an index's answer does.
struct FolderView {
    uint64_t changes = 0;
    int64_t at = 0;
};
FolderView folderView();
bool isFolderViewCurrent(const FolderView& view);

}  // namespace platform

// Magic project files (".ekm") from untrusted bytes: header, source
// entries, counts and keys, then every key walked as a player would.
#include <cstddef>
#include <cstdint>

#include "engine/image/ekImageSource.h"
#include "engine/magic/ekMagicProject.h"

namespace {

// Opens nothing: the sources of fuzzed files stay placeholders unless a
// wave of that name happens to exist.
class NoImages final : public ekImageSource {
public:
    int Init(uint32_t, int) override { return 1; }
    void Reset() override {}
    int Open(const char*, const ekRecolorKey*, int) override { return -1; }
    int Close(int) override { return 0; }
    int GetFrameCount(int) override { return 0; }
    void SetFrame(int, int) override {}
    const ekImageFrame* GetCurrentFrame(int) override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NoImages images;
    mgProject project(&images);
    if (!project.LoadFromBytes("fuzz.ekm", data, size))
        return 0;
    mgSource* sources = project.GetSourceList();
    mgTrackSet* tracks = project.GetTrackSet();
    int64_t sum = 0;
    for (int t = 0; t < 3; ++t) {
        mgTrack* track = tracks->GetTrack(t);
        // Each value on its own: a file can push any of them to the int limits.
        sum += int64_t(tracks->GetEndTime(t, sources)) + track->GetDividerIndex();
        for (int i = 0; i < track->GetKeyCount(); ++i) {
            int s = track->GetKeySource(i);
            sum += int64_t(sources->GetSourceLength(s)) + sources->GetSourceType(s) + track->GetKeyDrawMode(i);
            sum += sources->GetSourceRecord(track->GetKeySound(i)).path[0];
        }
    }
    (void)sum;
    return 0;
}

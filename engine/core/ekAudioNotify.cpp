#include "engine/core/ekAudioNotify.h"

#include "base/ekRegistry.h"
#include "include/IAudio.h"

int ReportAudioNotify(uintptr_t wParam, intptr_t lParam) {
    IICF* registry = ekGetRegistry();
    if (!registry)
        return 0;
    if (auto* audio = static_cast<IAudio*>(registry->GetObject("IAudio"))) {
        audio->OnMciNotify(wParam, lParam);
        audio->Release();
    }
    return 0;
}

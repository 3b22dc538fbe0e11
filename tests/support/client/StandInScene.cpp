#include "tests/support/client/StandInScene.h"

#include <cstring>

#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "engine/image/ekScreenFx.h"
#include "include/IWinFont.h"

namespace {

// What a player who got this far reads: the world is not built yet, and
// closing the window ends the game.
constexpr const char kNotYet[] = "游戏世界尚未建成,关闭窗口即可退出游戏。";

}  // namespace

void StandInScene::Render(ekPixelBuffer* surface, int, int delta) {
    ekScreenFx::DrawFade(uint32_t(delta > 0 ? delta : 0), surface);
    IWinFont* font = surface ? ekGetPublished<IWinFont>("IWinFont") : nullptr;
    if (!font)
        return;
    font->SetTarget(surface);
    font->SetTransparent(1);
    font->SetFontSize(kLineSize);
    font->SetTextColor(kLineColour);
    // Double-byte characters take a whole cell, the others half of one.
    const int width = int(std::strlen(kNotYet)) * kLineSize / 2;
    font->DrawText((surface->width - width) / 2, surface->height / 2 - kLineSize / 2, kNotYet, 0);
    font->ReleaseTarget();
    font->Release();
}

int StandInScene::OnSubscribedEvent(const ekEvent* event) {
    if (!event)
        return 0;
    if (event->eventClass == kEventSystem && event->code == kSystemCloseRequest && m_pLogicTask)
        m_pLogicTask->PostEvent(kEventSystem, kSystemQuit, 0, 0, nullptr);
    if (event->eventClass == kEventMain && event->code == kMainEnterWorld && event->param) {
        m_WorldEntry = *reinterpret_cast<const SWorldEntryBlock*>(event->param);
        ++m_nWorldEntries;
        ekReport(kLevelWarning, "%s: the world is not built yet; the game stops here (entry %u %u %u %u %u %u)",
                 m_name.c_str(), m_WorldEntry.values[0], m_WorldEntry.values[1], m_WorldEntry.values[2],
                 m_WorldEntry.values[3], m_WorldEntry.values[4], unsigned(m_WorldEntry.flag));
    }
    return 0;
}

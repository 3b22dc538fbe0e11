/*
 * Runs one turn of drawing over an ordered list of sinks: it steps them, then either shows the
 * kept picture again or clears, draws and presents a new one. The step pass leaves one answer per
 * sink in m_Steps, which the later passes read by the same index as m_Sinks. Adding or removing a
 * sink raises m_bListChanged, which stops a running step or render pass, and drops the kept
 * picture. When a sink throws, the turn falls back to a recovery pass that draws the whole list
 * afresh.
 */
#include "engine/core/ekFrameTask.h"

#include <cstring>
#include <string>

#include "base/ekReport.h"
#include "platform/DebugOutput.h"

namespace {

// A null name matches nothing, not even another null, so a sink added without a name cannot be
// found or removed by name.
bool SameName(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// Nothing reads it but a developer at a debugger.
void DebugOutput(const char* text) { PlatformDebugOutput(text); }

}  // namespace

ekFrameTask::~ekFrameTask() {
    // The list is emptied before the first release, so a sink whose destructor calls back here
    // finds no entries.
    std::vector<Sink> sinks;
    sinks.swap(m_Sinks);
    for (Sink& s : sinks)
        s.sink->Release();
    if (m_pVideo)
        m_pVideo->Release();
}

void ekFrameTask::SetVideo(IVideo* video) {
    // The new video is referenced before the old one is released: setting the same video again
    // must not drop its last reference in between.
    if (video)
        video->AddRef();
    if (m_pVideo)
        m_pVideo->Release();
    m_pVideo = video;
    m_bPictureKept = 0;
}

IVideo* ekFrameTask::GetVideo() {
    if (m_pVideo)
        m_pVideo->AddRef();
    return m_pVideo;
}

int ekFrameTask::AddSink(IVideoTask* sink, const char* name) {
    if (!sink)
        return 1;
    m_bListChanged = 1;
    m_bPictureKept = 0;
    sink->AddRef();
    // The name is kept as a pointer, so the caller's text must outlive the entry. Duplicates are
    // not refused; FindSink and RemoveSink take the first match.
    m_Sinks.push_back(Sink{sink, name});
    return 1;
}

IVideoTask* ekFrameTask::FindSink(const char* name) {
    if (!name || !*name)
        return nullptr;
    for (Sink& s : m_Sinks) {
        if (SameName(s.name, name)) {
            // The caller gets a reference of its own and has to release it.
            s.sink->AddRef();
            return s.sink;
        }
    }
    return nullptr;
}

int ekFrameTask::RemoveSink(const char* name) {
    if (!name || !*name)
        return 0;
    m_bListChanged = 1;
    m_bPictureKept = 0;
    for (auto it = m_Sinks.begin(); it != m_Sinks.end(); ++it) {
        if (SameName(it->name, name)) {
            IVideoTask* sink = it->sink;
            // Out of the list before the release, which may destroy the sink and run code that
            // calls back here.
            m_Sinks.erase(it);
            sink->Release();
            return 1;
        }
    }
    return 0;
}

bool ekFrameTask::StepPass(int time, int delta) {
    m_Steps.clear();
    bool still = true;
    for (size_t i = 0; i < m_Sinks.size() && !m_bListChanged; ++i) {
        IVideoTask* sink = m_Sinks[i].sink;
        // Held over the call, since a sink may remove itself while it steps; the list's own
        // reference would then be gone.
        sink->AddRef();
        int step = IVideoTask::kNotSplit;
        try {
            step = sink->Step(time, delta);
        } catch (...) {
            sink->Release();
            throw;
        }
        sink->Release();
        m_Steps.push_back(step);
        // One sink that moved, or that does not split its turn, is enough to have the whole frame
        // drawn.
        still = still && step == IVideoTask::kStill;
    }
    return still && !m_bListChanged;
}

void ekFrameTask::RenderPass(ekPixelBuffer* surface, int time, int delta) {
    // Sinks the step pass did not reach (the list changed) wait for the next turn.
    for (size_t i = 0; i < m_Steps.size() && i < m_Sinks.size() && !m_bListChanged; ++i) {
        IVideoTask* sink = m_Sinks[i].sink;
        sink->AddRef();  // it may remove itself while it draws
        try {
            // The answer at index i belongs to the sink at index i only while the list is
            // unchanged, hence the flag in the loop condition. A sink that answered Step has had
            // its step for this turn and gets Draw alone.
            if (m_Steps[i] == IVideoTask::kNotSplit)
                sink->Render(surface, time, delta);
            else
                sink->Draw(surface, time, delta);
        } catch (...) {
            sink->Release();
            throw;
        }
        sink->Release();
    }
}

void ekFrameTask::RecoveryPass(ekPixelBuffer* surface, int time, int delta) {
    // The walk runs over a referenced copy, so a sink that adds or removes entries while it draws
    // cannot upset it.
    std::vector<IVideoTask*> copy;
    copy.reserve(m_Sinks.size());
    for (Sink& s : m_Sinks) {
        s.sink->AddRef();
        copy.push_back(s.sink);
    }
    // A sink that throws again must not end the program: each one is
    // caught on its own and the rest still draw.
    for (IVideoTask* sink : copy) {
        try {
            sink->Render(surface, time, delta);
        } catch (...) {
        }
    }
    for (IVideoTask* sink : copy)
        sink->Release();
}

void ekFrameTask::KeepForCheck(const ekPixelBuffer& surface) {
    m_nKeptWidth = surface.width;
    m_nKeptHeight = surface.height;
    // Rows are packed without gaps, so pixel (x, y) lies at y * width + x whatever the distance
    // between the surface's own rows.
    m_Kept.resize(size_t(surface.width) * size_t(surface.height));
    for (int y = 0; y < surface.height; ++y)
        std::memcpy(&m_Kept[size_t(y) * size_t(surface.width)], surface.rows[y], size_t(surface.width) * 2);
}

void ekFrameTask::CompareWithKept(const ekPixelBuffer& surface) {
    int differ = 0;
    // The box starts inside out so that the first differing pixel sets all four sides. Right and
    // bottom are exclusive: on a 640 x 480 surface a single difference at (10, 20) turns (640,
    // 480, 0, 0) into (10, 20, 11, 21).
    ekRect box = {surface.width, surface.height, 0, 0};
    if (surface.width != m_nKeptWidth || surface.height != m_nKeptHeight) {
        differ = 1;
        box = {0, 0, surface.width, surface.height};
    } else {
        for (int y = 0; y < surface.height; ++y) {
            const uint16_t* kept = &m_Kept[size_t(y) * size_t(surface.width)];
            for (int x = 0; x < surface.width; ++x)
                if (kept[x] != surface.rows[y][x]) {
                    ++differ;
                    box.left = x < box.left ? x : box.left;
                    box.top = y < box.top ? y : box.top;
                    box.right = x + 1 > box.right ? x + 1 : box.right;
                    box.bottom = y + 1 > box.bottom ? y + 1 : box.bottom;
                }
        }
    }
    if (!differ)
        return;
    ++m_nStillMisses;
    std::string sinks;
    for (size_t i = 0; i < m_Sinks.size(); ++i) {
        sinks += i ? ", " : "";
        sinks += m_Sinks[i].name ? m_Sinks[i].name : "?";
        sinks += i < m_Steps.size() && m_Steps[i] == IVideoTask::kStill ? " still" : " moved";
    }
    ekReport(kLevelError,
             "ekFrameTask: a still frame was not the same (%d pixels in (%d, %d) - (%d, %d)); sinks: %s", differ,
             box.left, box.top, box.right, box.bottom, sinks.c_str());
}

void ekFrameTask::RenderFrame(int time, int delta) {
    if (!m_pVideo)
        return;
    // Changes made between turns need no stop here; they have already cleared m_bPictureKept. From
    // now on the flag means a change during this turn.
    m_bListChanged = 0;
    bool failed = false;
    bool checking = false;
    try {
        // A kept picture goes stale when the list changes, and is drawn
        // anew now and then whatever the sinks say.
        const bool kept = m_bPictureKept && !m_Sinks.empty() && uint32_t(time - m_nDrawnAt) < uint32_t(kMaxStillMs);
        // StepPass stands first in the condition because the sinks must step every turn, even when
        // no picture is kept and the frame will be drawn anyway.
        if (StepPass(time, delta) && kept && m_pVideo->IsFrameKept()) {
            ekPixelBuffer* surface = m_bStillCheck ? m_pVideo->Lock() : nullptr;
            if (!surface || !surface->rows) {
                if (!m_pVideo->PresentUnchanged())
                    m_bPictureKept = 0;
                // m_nDrawnAt stays as it was, so the limit counts from the last drawn frame: after
                // one at 5000, still turns may pass up to 5999 and the turn at 6000 draws.
                return;
            }
            // Drawn as any other turn, then held against what it kept.
            KeepForCheck(*surface);
            checking = true;
        }
    } catch (...) {
        failed = true;
    }
    m_bPictureKept = 0;
    // Only a first sink that is sure to be drawn may take the clear over.
    bool taken = false;
    // A step pass cut short leaves fewer answers than sinks, and the first sink might then not be
    // drawn over the area it was asked to fill.
    if (!failed && !m_bListChanged && !m_Steps.empty() && m_Steps.size() == m_Sinks.size()) {
        try {
            taken = m_Sinks[0].sink->TakeClear(m_nClearColor);
        } catch (...) {
            failed = true;
        }
    }
    if (!taken)
        m_pVideo->Clear(m_nClearColor);
    ekPixelBuffer* surface = m_pVideo->Lock();
    if (surface && !failed) {
        try {
            RenderPass(surface, time, delta);
        } catch (...) {
            failed = true;
        }
    }
    if (surface && failed) {
        // What the sink left half drawn is no picture to recover over.
        if (taken)
            m_pVideo->Clear(m_nClearColor);
        // Every sink gets Render here, whatever it answered to Step, because the answers may be
        // incomplete after a throw.
        RecoveryPass(surface, time, delta);
        DebugOutput("ekFrameTask::RenderFrame(): Exception catched!");
    }
    // A turn that failed or changed its list may rightly look different, so it is not compared.
    if (surface && checking && !failed && !m_bListChanged)
        CompareWithKept(*surface);
    const int shown = m_pVideo->Present();
    // Only a whole picture, drawn without trouble by a full list, is kept.
    m_bPictureKept = surface && shown && !failed && !m_bListChanged && m_Steps.size() == m_Sinks.size();
    m_nDrawnAt = time;
}

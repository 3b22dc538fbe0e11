// A control and a dialog that record what the window system does to them.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/raster/ekPixelBufferOps.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsImageSource.h"

namespace uitest {

// Paints its rectangle in one colour; takes the focus when asked to.
class ProbeCtrl : public wsControl {
public:
    // Shared by all probes and never reset here; a test should zero it first or compare with an
    // earlier count.
    static inline int s_nLeaves = 0;

    int OnCreate() override { return createResult; }
    int CanFocus() override { return focusable; }
    void OnMouseLeave() override {
        wsControl::OnMouseLeave();
        ++s_nLeaves;
    }
    void OnHotKey() override { ++hotKeys; }
    void Draw(ekPixelBuffer* surface) override { ekFillRect(m_tWndRect.left, m_tWndRect.top, Width(), Height(), colour, surface, 255); }
    void Update(unsigned ms) override { updated += ms; }
    // The event is recorded whether or not it is consumed; consume only sets the answer that the
    // caller gets.
    int OnEvent(uint32_t code, uint32_t, uint32_t) override {
        events.push_back(code);
        return consume;
    }
    int OnWinMessage(wsHwnd, uint32_t message, uintptr_t, intptr_t) override {
        messages.push_back(message);
        return consume;
    }

    int createResult = 1;
    int focusable = 0;
    int consume = 0;
    int hotKeys = 0;
    // The sum of the milliseconds passed in, unlike ProbeDialog's updates, which counts calls.
    unsigned updated = 0;
    uint16_t colour = 0x07E0;
    std::vector<uint32_t> events;
    std::vector<uint32_t> messages;
};

// Creation, hit testing, drawing, updates and events go on to wsDialogBase, so the probe still
// works as a dialog. OnShow, OnActivate and OnCtrlNotify only record.
class ProbeDialog : public wsDialogBase {
public:
    // The base is created first, so with createResult 0 the failure comes after the base has done
    // its work.
    int OnCreate() override { return wsDialogBase::OnCreate() && createResult; }
    void OnShow(int shown) override { shows.push_back(shown); }
    void OnActivate(int active) override {
        // Throws before recording, so a failed activation leaves no entry in activations.
        if (throwOnActivate)
            throw std::runtime_error("activate");
        activations.push_back(active);
    }
    void OnCtrlNotify(int code, int ctrlId, wsControl*) override { notes.push_back({code, ctrlId}); }
    int HitTest(int x, int y) override {
        if (throwOnHitTest)
            throw std::runtime_error("hit test");
        return wsDialogBase::HitTest(x, y);
    }
    void Draw(ekPixelBuffer* surface) override {
        // Taken before the base draws. Each Draw adds one entry to both lists, so the same index
        // in alphas and blends means the same frame; without an image source both get 0.
        alphas.push_back(m_pImageSource ? m_pImageSource->GetAlpha() : 0);
        blends.push_back(m_pImageSource ? m_pImageSource->GetBlend() : 0);
        wsDialogBase::Draw(surface);
    }
    void Update(unsigned deltaMs) override {
        ++updates;
        wsDialogBase::Update(deltaMs);
    }
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override {
        // Recorded before the base handles the event, so a nested event raised while handling it
        // appears later in the list.
        events.push_back(code);
        return wsDialogBase::OnEvent(code, data, modifiers);
    }

    struct Note {
        int code, id;
        bool operator==(const Note& o) const { return code == o.code && id == o.id; }
    };
    // Set to 0 to make OnCreate fail; it has to be set before the dialog is created.
    int createResult = 1;
    bool throwOnActivate = false;
    bool throwOnHitTest = false;
    int updates = 0;
    std::vector<int> shows, activations, alphas, blends;
    std::vector<Note> notes;
    std::vector<uint32_t> events;
};

}  // namespace uitest

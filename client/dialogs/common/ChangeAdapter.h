// The small member through which a dialog hears of changes in the bag: it
// is the IChangeListener a registry of the game data holds (not owned) and
// forwards the two notices to the dialog's own operations. It leaves the
// registry when unbound or destroyed, so no registry keeps a listener of a
// dialog that is gone; the registry must outlive the binding.
#pragma once
#include <string>

#include "client/data/ChangeListeners.h"
#include "client/dialogs/common/TeardownJournal.h"

// Registration as a listener the registry does not own.
void RegisterChangeListener(ListenerRegistry<IChangeListener>* registry, IChangeListener* listener);
void UnregisterChangeListener(ListenerRegistry<IChangeListener>* registry, IChangeListener* listener);

template <class Owner>
class ChangeAdapter final : public IChangeListener {
public:
    using Notice = void (Owner::*)();

    // A null notice does nothing; step names the adapter in the teardown
    // journal.
    ChangeAdapter(Owner* owner, Notice changed, Notice rebuilt, const char* step)
        : m_pOwner(owner), m_changed(changed), m_rebuilt(rebuilt), m_pStep(step) {}
    ~ChangeAdapter() override {
        Unbind();
        if (m_pStep)
            TeardownJournal::Journal(m_pStep);
    }
    ChangeAdapter(const ChangeAdapter&) = delete;
    ChangeAdapter& operator=(const ChangeAdapter&) = delete;

    void Bind(ListenerRegistry<IChangeListener>* registry) {
        Unbind();
        if (registry) {
            RegisterChangeListener(registry, this);
            m_pRegistry = registry;
        }
    }
    void Unbind() {
        if (m_pRegistry)
            UnregisterChangeListener(m_pRegistry, this);
        m_pRegistry = nullptr;
    }

    void OnChanged() override {
        if (m_changed)
            (m_pOwner->*m_changed)();
    }
    void OnChanged2() override {
        if (m_rebuilt)
            (m_pOwner->*m_rebuilt)();
    }

private:
    Owner* m_pOwner;
    Notice m_changed;
    Notice m_rebuilt;
    const char* m_pStep;
    ListenerRegistry<IChangeListener>* m_pRegistry = nullptr;
};

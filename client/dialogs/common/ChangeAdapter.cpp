#include "client/dialogs/common/ChangeAdapter.h"

// Out of line: the registry deletes the listeners it owns, which an adapter
// (a member of its dialog) never is.
void RegisterChangeListener(ListenerRegistry<IChangeListener>* registry, IChangeListener* listener) {
    registry->Register(listener, 0);
}

void UnregisterChangeListener(ListenerRegistry<IChangeListener>* registry, IChangeListener* listener) {
    registry->Unregister(listener);
}

/*
 * Takes messages from a queue and runs each through the filters and then the window's handler.
 * Pump repeats this until the queue is empty or a quit message turns up, which PostQuit sends
 * through the same queue.
 */
#include "platform/window/Message.h"

#include <algorithm>

#include "platform/window/Window.h"

namespace platform {

bool MessageLoop::AddFilter(MessageFilter* filter) {
    if (!filter)
        return false;
    m_filters.push_back(filter);
    return true;
}

// Erases one entry, so a filter added twice must be removed twice.
void MessageLoop::RemoveFilter(MessageFilter* filter) {
    auto it = std::find(m_filters.begin(), m_filters.end(), filter);
    if (it != m_filters.end())
        m_filters.erase(it);
}

void MessageLoop::Dispatch(const Message& message) {
    // A filter may remove itself while it runs: walk a copy.
    const std::vector<MessageFilter*> filters = m_filters;
    // A filter removed during this walk may still be called from the copy, so it must stay alive
    // until Dispatch returns.
    for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
        if ((*it)->PreTranslate(message))
            return;
    }
    if (message.window && message.window->GetHandler())
        message.window->GetHandler()->OnMessage(message);
}

bool MessageLoop::Pump() {
    if (!m_queue)
        return true;
    Message message;
    while (m_queue->Peek(&message)) {
        if (message.type == MessageType::kQuit)
            return false;
        Dispatch(message);
    }
    return true;
}

void MessageLoop::PostQuit(int exitCode) {
    if (!m_queue)
        return;
    Message quit;
    quit.type = MessageType::kQuit;
    quit.value = exitCode;
    m_queue->Post(quit);
}

bool FakeMessageQueue::Peek(Message* message) {
    // Taken messages stay in the vector behind m_next; the storage is emptied once a read finds
    // nothing left.
    if (m_next >= m_messages.size()) {
        m_messages.clear();
        m_next = 0;
        return false;
    }
    *message = m_messages[m_next++];
    return true;
}

void FakeMessageQueue::Post(const Message& message) { m_messages.push_back(message); }

}  // namespace platform

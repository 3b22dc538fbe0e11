/*
 * Numbers a chat dialog's lines, drops the oldest beyond kMaxLines, and collects those numbered
 * from the logged mark on.
 */
#include "client/messenger/MessengerWindows.h"

void UIQChatDialog::AppendLine(const std::string& line) {
    if (m_Lines.size() >= kMaxLines)
        m_Lines.pop_front();
    m_Lines.emplace_back(m_nNextLine++, line);
}

std::string UIQChatDialog::UnloggedText() const {
    std::string text;
    for (const auto& line : m_Lines)
        if (line.first >= m_nLogged)
            text += line.second + "\r\n";
    return text;
}

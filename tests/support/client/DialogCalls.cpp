/*
 * Turns a call into a text note such as "Show(1)", journals it under the owner's name and keeps it
 * in a bounded list that Count searches by operation name.
 */
#include "tests/support/client/DialogCalls.h"

#include <cstring>

#include "client/dialogs/common/TeardownJournal.h"

void DialogCalls::StandIn(const char* op, std::initializer_list<long long> args) {
    std::string note = op ? op : "";
    if (args.size()) {
        note += '(';
        bool first = true;
        for (long long a : args) {
            if (!first)
                note += ',';
            note += std::to_string(a);
            first = false;
        }
        note += ')';
    }
    // Journalled first, because the push_back below moves the text out of note.
    TeardownJournal::Journal(std::string(m_pOwner ? m_pOwner : "") + "::" + note);
    // At 256 notes the oldest goes, so Count can miss early calls.
    if (m_Calls.size() >= kKeep)
        m_Calls.erase(m_Calls.begin());
    m_Calls.push_back(std::move(note));
}

int DialogCalls::Count(const char* op) const {
    if (!op)
        return 0;
    // The name must fill the note or be followed by '(': "Show" counts "Show(1)" but not
    // "ShowNames(1)".
    const size_t n = std::strlen(op);
    int count = 0;
    for (const std::string& c : m_Calls)
        if (c.compare(0, n, op) == 0 && (c.size() == n || c[n] == '('))
            ++count;
    return count;
}

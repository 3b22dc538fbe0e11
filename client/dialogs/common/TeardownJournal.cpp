/*
 * Appends reported steps to one process-wide journal pointer; while that is null, steps are
 * dropped.
 */
#include "client/dialogs/common/TeardownJournal.h"

namespace {
std::vector<std::string>* g_pJournal = nullptr;
}

void TeardownJournal::Watch(std::vector<std::string>* journal) { g_pJournal = journal; }

void TeardownJournal::Journal(const std::string& step) {
    if (g_pJournal)
        g_pJournal->push_back(step);
}

// The steps of a teardown that a dialog and its members report ("UIBank
// adapter", "UIBank::Destroy"): while a test watches they go into one
// journal, so the order of a teardown can be checked across a dialog and
// its members.
#pragma once
#include <string>
#include <vector>

class TeardownJournal {
public:
    // Null stops watching; the journal belongs to the caller.
    static void Watch(std::vector<std::string>* journal);
    static void Journal(const std::string& step);
};

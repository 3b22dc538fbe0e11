// What a test's stand-in for a dialog or a manager was asked: each
// operation notes its name and its numbers by StandIn and succeeds, and
// the test checks the notes. Only the latest kKeep notes are kept.
//
// Every note also goes into the teardown journal as
// "Owner::Operation(numbers)", beside the steps that members report.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

class DialogCalls {
public:
    enum { kKeep = 256 };

    explicit DialogCalls(const char* owner) : m_pOwner(owner) {}

    // "Show(1)", "Refresh", "Init(0,1)".
    void StandIn(const char* op, std::initializer_list<long long> args = {});
    const std::vector<std::string>& List() const { return m_Calls; }
    // The notes of that operation, whatever their numbers.
    int Count(const char* op) const;
    // The latest note, empty when none.
    std::string Last() const { return m_Calls.empty() ? std::string() : m_Calls.back(); }
    void Clear() { m_Calls.clear(); }
    const char* Owner() const { return m_pOwner; }

private:
    const char* m_pOwner;
    std::vector<std::string> m_Calls;
};

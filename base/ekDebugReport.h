// A debug report: lines that reach its minimum level go to its file (each
// ended by CR LF) and, when asked, to standard output (ended by LF).
#pragma once
#include <atomic>

#include "base/ekFile.h"
#include "base/ekObjectImpl.h"
#include "include/IDebugReport.h"

class ekDebugReport final : public ekObjectImpl<ekDebugReport, IDebugReport> {
public:
    static constexpr const char* kInterfaceName = "IDebugReport";
    static constexpr int kVersion = 1;

    ekDebugReport() = default;
    ~ekDebugReport();

    // Creates the file, replacing one that exists. A file that cannot be
    // created leaves no destination: later lines go nowhere.
    int Open(const char* fileName, int destinations) override;
    void SetDestination(int destinations) override;
    void SetLevel(int minimumLevel) override;
    void Write(int level, const char* text) override;
    void Printf(int level, const char* format, ...) override;

    // Whether a line of this level goes anywhere: asked before formatting
    // it, so a line below the level costs no more than this.
    bool Wants(int level) const {
        return (m_nDest.load(std::memory_order_relaxed) & (kReportToFile | kReportToConsole)) &&
               level >= m_nLevel.load(std::memory_order_relaxed);
    }

private:
    // Read without the lock by Wants; written under it.
    std::atomic<int> m_nLevel{1};
    std::atomic<int> m_nDest{kReportInert};
    ekFile m_file;
    platform::RecursiveLock m_lock;
    char m_szText[1024] = {};
};

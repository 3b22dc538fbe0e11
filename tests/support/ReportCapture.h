// Records every line this module's ekReport writes while it lives, from
// any thread.
#pragma once
#include <mutex>
#include <string>
#include <vector>
#include "base/ekReport.h"

namespace ektest {

class ReportCapture {
public:
    ReportCapture() {
        clear();
        ekAddReportListener(&ReportCapture::Add, 0);
    }
    ~ReportCapture() { ekRemoveReportListener(&ReportCapture::Add); }
    // A copy: worker threads may still be adding lines.
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> guard(Lock());
        return Lines();
    }
    // True when some line holds text.
    bool has(const std::string& text) const {
        std::lock_guard<std::mutex> guard(Lock());
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    // How many lines hold text.
    int count(const std::string& text) const {
        std::lock_guard<std::mutex> guard(Lock());
        int n = 0;
        for (const std::string& line : Lines())
            n += line.find(text) != std::string::npos;
        return n;
    }
    void clear() {
        std::lock_guard<std::mutex> guard(Lock());
        Lines().clear();
    }

    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static void Add(int, int, const char* text) {
        std::lock_guard<std::mutex> guard(Lock());
        Lines().push_back(text);
    }
};

}  // namespace ektest

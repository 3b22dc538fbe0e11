// Records every line this module's ekReport writes while it lives.
#pragma once
#include <string>
#include <vector>
#include "base/ekReport.h"

namespace ektest {

class ReportCapture {
public:
    ReportCapture() {
        Lines().clear();
        ekAddReportListener(&ReportCapture::Add, 0);
    }
    ~ReportCapture() { ekRemoveReportListener(&ReportCapture::Add); }
    const std::vector<std::string>& lines() const { return Lines(); }
    // True when some line holds text.
    bool has(const std::string& text) const {
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    void clear() { Lines().clear(); }

    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Add(int, int, const char* text) { Lines().push_back(text); }
};

}  // namespace ektest

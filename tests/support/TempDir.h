// A temporary folder for one test, removed afterwards; optionally made the
// current directory for the test's life.
#pragma once
#include <string>

namespace ektest {

class TempDir {
public:
    explicit TempDir(bool enter = false);
    ~TempDir();
    const std::string& path() const { return m_path; }
    // path() + "/" + relative
    std::string file(const std::string& relative) const;
    // Writes bytes to a file below the folder, making its parent folders.
    void write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const;

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

private:
    std::string m_path;
    std::string m_previous;  // current directory before enter
};

// The folder of the running test program (where plug-ins are built).
std::string programFolder();

}  // namespace ektest

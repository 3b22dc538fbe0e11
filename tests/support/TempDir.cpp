#include "tests/support/TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/FolderIndex.h"

namespace fs = std::filesystem;

namespace ektest {

TempDir::TempDir(bool enter) {
    std::string pattern = (fs::temp_directory_path() / "ektest-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    if (enter) {
        m_previous = fs::current_path().string();
        fs::current_path(m_path);
        // A direct chdir, unseen by the platform layer's folder views.
        platform::noteFolderChange();
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!m_previous.empty())
        fs::current_path(m_previous, ec);
    fs::remove_all(m_path, ec);
    platform::noteFolderChange();
}

std::string TempDir::file(const std::string& relative) const { return m_path + "/" + relative; }

void TempDir::write(const std::string& relative, const std::string& bytes) const {
    fs::path p = file(relative);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Written behind the platform layer's back: its folder indexes would
    // otherwise miss the new name for up to their trust time.
    platform::noteFolderChange();
}

std::string TempDir::read(const std::string& relative) const {
    std::ifstream in(file(relative), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string programFolder() {
    return fs::canonical("/proc/self/exe").parent_path().string();
}

}  // namespace ektest

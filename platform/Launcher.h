// Starting other programs and opening web addresses and folders for the
// user: always an argument vector handed to posix_spawn, never a shell, so
// no text given here is ever read as a command.
#pragma once
#include <string>
#include <vector>

namespace platform {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts program, an absolute path, with these arguments (after the
    // program's own name) in folder (empty: the current one). The process
    // id, or -1.
    virtual long startProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& folder) = 0;
    // Opens an http or https address with the desktop's opener; anything
    // else is refused.
    virtual bool openAddress(const std::string& address) = 0;
    // Opens an existing folder (absolute path) with the desktop's opener.
    virtual bool openFolder(const std::string& folder) = 0;
};

class SpawnLauncher final : public Launcher {
public:
    // opener: the program given addresses and folders, found on PATH
    // unless absolute.
    explicit SpawnLauncher(std::string opener = "xdg-open");
    ~SpawnLauncher() override;

    long startProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder) override;
    bool openAddress(const std::string& address) override;
    bool openFolder(const std::string& folder) override;

    // Waits for a program this launcher started; false when pid is not one.
    bool wait(long pid, int* exitCode);

private:
    long spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
               bool searchPath);
    // Collects children that have ended, so none is left a zombie.
    void reap();

    std::string m_opener;
    std::vector<long> m_children;
};

// "http://" or "https://" (any case), a host, and printable ASCII only: no
// blank, control byte or byte of 0x80 and above.
bool isWebAddress(const std::string& address);

// The process's launcher over xdg-open.
Launcher& systemLauncher();

}  // namespace platform

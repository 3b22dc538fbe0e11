// String values of the current user under a key path such as
// "Software\vorn", kept in "registry.ini" of the user's config folder: one
// section per key path.
#pragma once
#include <string>

namespace platform {

class UserRegistry {
public:
    // The file of userRegistryFile() unless another is given.
    UserRegistry();
    explicit UserRegistry(std::string file);

    bool read(const std::string& key, const std::string& name, std::string* value) const;
    // Creates the file and its folder (mode 0700) when missing.
    bool write(const std::string& key, const std::string& name, const std::string& value) const;

    const std::string& file() const { return m_file; }

private:
    std::string m_file;
};

// "$XDG_CONFIG_HOME/tarnwick/registry.ini", else under "$HOME/.config";
// empty when neither is set to an absolute folder.
std::string userRegistryFile();

}  // namespace platform

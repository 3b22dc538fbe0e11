// The map as the family model reaches it, recorded: every call as a line
// ("own 5", "id 10 5", "acquire 5", ...) and the use count of each
// family's emblem.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/data/IFamilyWorld.h"

namespace familytest {

// Stands in for the map behind g_pFamilyWorld. The calls made through the interface only leave a
// line in calls, except AcquireIcon and ReleaseIcon, which also move the use count of a family's
// Icon.
class RecordingFamilyWorld final : public IFamilyWorld {
public:
    RecordingFamilyWorld() { g_pFamilyWorld = this; }
    // Clears the global whatever it points to, so keep one instance alive at a time.
    ~RecordingFamilyWorld() { g_pFamilyWorld = nullptr; }

    void SetOwnFamilyId(int32_t familyId) override { Note("own " + std::to_string(familyId)); }
    void SetFamilyIdById(int64_t playerId, int32_t familyId) override {
        Note("id " + std::to_string(playerId) + " " + std::to_string(familyId));
    }
    void ReacquireFamilyEmblems(int32_t familyId) override { Note("reacquire " + std::to_string(familyId)); }
    void DropFamilyMembers(int32_t familyId) override { Note("drop " + std::to_string(familyId)); }
    SFamilyIconEntry* AcquireIcon(int32_t familyId) override {
        Note("acquire " + std::to_string(familyId));
        // A negative id is still recorded as "acquire -1" but creates no Icon, so Uses stays 0 for
        // it.
        if (familyId < 0)
            return nullptr;
        Icon& icon = icons[familyId];
        icon.familyId = familyId;
        ++icon.uses;
        // The pointer is only a handle: ReleaseIcon casts it back to Icon. It stays valid while
        // other families are added, because map elements do not move.
        return reinterpret_cast<SFamilyIconEntry*>(&icon);
    }
    void ReleaseIcon(SFamilyIconEntry* entry) override {
        Icon* icon = reinterpret_cast<Icon*>(entry);
        Note("release " + std::to_string(icon->familyId));
        --icon->uses;
    }
    void AddIcon(int32_t familyId, const char* name, const uint8_t* emblem) override {
        // Reads bytes 0 and 255, so the emblem needs at least 256 bytes. An emblem starting with 1
        // and ending with 9 ends the line with "1-9".
        Note("add " + std::to_string(familyId) + " " + name + " " + std::to_string(emblem[0]) + "-" +
             std::to_string(emblem[255]));
    }
    void UpdateIcon(int32_t familyId, const uint8_t* emblem) override {
        Note("update " + std::to_string(familyId) + " " + std::to_string(emblem[0]) + "-" + std::to_string(emblem[255]));
    }
    void RemoveIcon(int32_t familyId) override { Note("remove " + std::to_string(familyId)); }

    // The calls since the last Take.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
    int Uses(int32_t familyId) const {
        auto it = icons.find(familyId);
        // Gives 0 both for a family never acquired and for one released as often as acquired.
        return it == icons.end() ? 0 : it->second.uses;
    }

    struct Icon {
        int32_t familyId = -1;
        int uses = 0;
    };
    std::map<int32_t, Icon> icons;
    std::vector<std::string> calls;

private:
    void Note(const std::string& call) { calls.push_back(call); }
};

}  // namespace familytest

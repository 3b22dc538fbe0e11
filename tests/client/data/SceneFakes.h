// What the data models ask of the scenes, recorded: the chat lines, the
// dialogs refreshed and the battle scene's state; the resources' own id;
// and records built field by field at their offsets.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "client/data/SceneHooks.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IGameResources.h"

namespace scenetest {

class RecordingChat final : public IChatChannels {
public:
    void AddChannelMessage(const char* text, int channel) override { lines.emplace_back(text, channel); }
    std::vector<std::pair<std::string, int>> lines;
};

// Each call as a word: "combat", "status", "pets", "vehicle 4", "look".
class RecordingViews final : public IPlayerViews {
public:
    void RefreshCombatValues() override { calls.push_back("combat"); }
    void ApplyStatusChanges() override { calls.push_back("status"); }
    void RefreshPetViews() override { calls.push_back("pets"); }
    void RefreshVehicleAndEndurance(int position) override { calls.push_back("vehicle " + std::to_string(position)); }
    void EquipmentToAppearance() override { calls.push_back("look"); }
    // The calls since the last Take.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
    std::vector<std::string> calls;
};

class FakeFightState final : public IFightState {
public:
    int GetMirrorFlag() const override { return mirrored; }
    int GetOwnPosition() const override { return own; }
    int mirrored = 0;
    int own = 0;
};

// The three scene pointers set to recorders while it lives.
class SceneHooksScope {
public:
    SceneHooksScope() {
        g_pChatChannels = &chat;
        g_pMapViews = &views;
        g_pFightState = &fight;
    }
    ~SceneHooksScope() {
        g_pChatChannels = nullptr;
        g_pMapViews = nullptr;
        g_pFightState = nullptr;
    }
    SceneHooksScope(const SceneHooksScope&) = delete;
    SceneHooksScope& operator=(const SceneHooksScope&) = delete;

    RecordingChat chat;
    RecordingViews views;
    FakeFightState fight;
};

// Resources that answer only the own player's id.
class OwnIdResources final : public IGameResources {
public:
    int InitAllResource() override { return 1; }
    int LoadGameImages(wsWndMgr*) override { return 1; }
    void ReleaseGameImages() override {}
    void CheckRelease() override {}
    void ResetPlayers() override {}
    void CreatePlayerBuffs() override {}
    void FreePlayerBuffs() override {}
    void Release() override {}
    ekCursor* GetCursor() override { return nullptr; }
    int64_t GetOwnPlayerId() const override { return own; }
    int64_t own = -1;
};

// A record of a given length, written little-endian at offsets.
class Record {
public:
    explicit Record(size_t length) : m_bytes(length) {}
    Record& U8(size_t at, uint32_t v) { return Put(at, v, 1); }
    Record& U16(size_t at, uint32_t v) { return Put(at, v, 2); }
    Record& U32(size_t at, uint32_t v) { return Put(at, v, 4); }
    Record& Text(size_t at, const std::string& text) {
        Grow(at + text.size());
        std::memcpy(m_bytes.data() + at, text.data(), text.size());
        return *this;
    }
    // Cut or grown to a length.
    Record& Resize(size_t length) {
        m_bytes.resize(length);
        return *this;
    }
    const unsigned char* data() const { return m_bytes.data(); }
    size_t size() const { return m_bytes.size(); }

private:
    Record& Put(size_t at, uint32_t v, size_t n) {
        Grow(at + n);
        for (size_t i = 0; i < n; ++i)
            m_bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
        return *this;
    }
    void Grow(size_t length) {
        if (m_bytes.size() < length)
            m_bytes.resize(length);
    }
    std::vector<unsigned char> m_bytes;
};

}  // namespace scenetest

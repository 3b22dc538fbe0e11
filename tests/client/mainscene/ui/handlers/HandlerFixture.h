// The map UI handlers' fixture: the game-data models on the minimal
// tables, the own player (id 7) and a host that writes down everything a
// handler asks of the manager, one line each.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerDataState.h"
#include "client/mainscene/ui/handlers/MapUIContext.h"
#include "tests/client/data/ModelFixture.h"

namespace handlertest {

// Lines and sent are both kept in call order, so a test can check the order of events as well as
// their presence. Nothing is cleared between calls; a test that compares a whole list clears it
// first.
struct RecordingHost final : IMapUIHost {
    std::vector<std::string> lines;
    std::vector<std::string> sent;  // type and bytes, as "type:hex"
    CKelGameClient* client = nullptr;  // also sends through it when set

    // Implicit this counts as argument 1, so the format string is 2 and the values start at 3.
    // Text past 2047 bytes is cut.
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char text[2048];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        lines.push_back(text);
    }
    int Send(uint16_t type, const void* record, int length) override {
        // Bytes appear in record order, so the id 0x1234 in a little-endian field reads 34120000.
        // A record without bytes leaves just the type and the colon.
        std::string hex;
        for (int i = 0; i < length; ++i) {
            char b[3];
            std::snprintf(b, sizeof b, "%02x", static_cast<const unsigned char*>(record)[i]);
            hex += b;
        }
        // A send is written down twice, with its bytes here and as type and length among the
        // lines, before the client is tried. A send that fails is therefore still recorded.
        sent.push_back(std::to_string(type) + ":" + hex);
        Add("send %u %d", type, length);
        if (client) {
            // The client is given a copy through a mutable pointer, so the handler's const record
            // stays untouched. A length of 0 passes null.
            std::string copy(static_cast<const char*>(record), size_t(length));
            return client->SendPacket(length ? &copy[0] : nullptr, type, length) > 0 ? 1 : 0;
        }
        return 1;
    }
    void PostChat(int channel, const char* text) override { Add("chat %d %s", channel, text); }
    void ShowNotice(const char* text, int ms) override { Add("notice %s %d", text, ms); }
    void SystemNotice(const char* text) override { Add("system %s", text); }
    void PlaySound(const char* file) override { Add("sound %s", file); }
    void PlayMagic(uint32_t id, int effect) override { Add("magic %u %d", id, effect); }
    void EnterEscapeState(int flag, uint32_t ms) override { Add("escape %d %u", flag, ms); }
    void Log(int level, const std::string& text) override { Add("log %d %s", level, text.c_str()); }
    // The key itself unless the test gave the key a text.
    const char* Text(const char* key) override {
        // With no text set, a message shows up under its key, as in "chat 7 STR_LEVEL_UP". A found
        // text points into the map and holds only until that entry is changed or removed.
        const auto found = texts.find(key);
        return found == texts.end() ? key : found->second.c_str();
    }
    std::map<std::string, std::string> texts;
    void Refresh(MapView view, int arg) override { Add("refresh %d %d", int(view), arg); }
    void ShowDescription(const unsigned char*, size_t length) override { Add("description %d", int(length)); }
    void RefreshTeamRow(int member, int gain) override { Add("team row %d %d", member, gain); }
    // A fixed clock makes recorded start times exact: a cool-down begun in a test starts at 1000.
    uint32_t Now() override { return 1000; }
    void PostEvent(int kind, int a, int b) override { Add("event %d %d %d", kind, a, b); }
    void Command(MapCommand command, int arg) override { Add("command %d %d", int(command), arg); }
    void SetVolume(int music, int volume) override { Add("volume %d %d", music, volume); }
    void RefreshPetViews() override { Add("pet views"); }
    void EquipmentToAppearance() override { Add("appearance"); }
    void RefreshVehicleList() override { Add("vehicle list"); }
    void ShowEquipModel(int whose) override { Add("equip model %d", whose); }
    void RefreshBagTooltips() override { Add("bag tooltips"); }
    void RefreshSlotViews(int bagSlot) override { Add("slot views %d", bagSlot); }
    void RefreshEquipGrid(int equipSlot) override { Add("equip grid %d", equipSlot); }
    void SetPortraitTip(int playerId) override { Add("portrait tip %d", playerId); }
    void SetPropertyAlert(int on) override { Add("property alert %d", on); }
    void RefreshOwnTeamRow(int level) override { Add("own team row %d", level); }
    void OpenNpcPage() override { Add("npc page"); }
    void OpenNpcShop(int goods) override { Add("npc shop %d", goods); }
    void OpenNpcSell() override { Add("npc sell"); }
    void RefreshNpcSell() override { Add("npc sell again"); }
    void RefreshShortcuts() override { Add("shortcuts"); }
    void RefreshSkillBook(int skills) override { Add("skill book %d", skills); }
    void ToggleSkillBook() override { Add("toggle skill book"); }
    void LeaveWorld(bool changeRole) override { Add("leave world %d", changeRole ? 1 : 0); }
    void ResetTargetViews() override { Add("reset target views"); }
    void OpenPetDetails(int petRow) override { Add("pet details %d", petRow); }
    void HideTaskPage() override { Add("hide task page"); }
    void CloseNpcDialog() override { Add("close npc dialog"); }
    void ToggleEquipment() override { Add("toggle equipment"); }
    void DropSelectedTask() override { Add("drop task"); }
    void ToggleFriendList() override { Add("friend list"); }
    void ShowMessengerChat() override { Add("messenger chat"); }
    void ToggleMessengerPanel() override { Add("messenger panel"); }
    void OpenChatWith(uint32_t playerId) override { Add("chat with %u", playerId); }
    void AddFriend(uint32_t playerId) override { Add("add friend %u", playerId); }
    void ShowTradeRequest(const char* name) override { Add("trade request shown %s", name); }
    void HideTradeRequest() override { Add("trade request hidden"); }
    void ShowTradeDialog(int show) override { Add("trade dialog %d", show); }
    void RefreshTrade() override { Add("trade refreshed"); }
    void SetTradeOtherSide(int notice) override { Add("trade other side %d", notice); }
    void RequestTrade(uint32_t playerId) override { Add("trade asked of %u", playerId); }

    // Matches the whole line, arguments included; Count matches only the beginning.
    bool Has(const std::string& line) const {
        for (const std::string& l : lines)
            if (l == line)
                return true;
        return false;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        // The prefix may end inside a number: "command 1" also counts "command 12 0". A line
        // shorter than the prefix does not match, and an empty prefix counts every line.
        for (const std::string& l : lines)
            n += l.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
};

// A record of n zero bytes, written field by field.
struct Rec {
    std::vector<unsigned char> b;
    explicit Rec(size_t n) : b(n, 0) {}
    // The comma stores the byte first and then yields the record, so writes can be chained.
    // Offsets are not checked: at must be below the size given to the constructor.
    Rec& u8(size_t at, unsigned v) { return b[at] = static_cast<unsigned char>(v), *this; }
    Rec& u16(size_t at, unsigned v) { return u8(at, v & 0xFF).u8(at + 1, v >> 8 & 0xFF); }
    // Low half first, each half low byte first: 0x00031234 at 0 becomes 34 12 03 00.
    Rec& u32(size_t at, uint32_t v) { return u16(at, v & 0xFFFF).u16(at + 2, v >> 16); }
    Rec& str(size_t at, const std::string& s) {
        // No terminator is added. In a fresh record the zero bytes that follow end the text,
        // unless it fills its field or a later write covers them.
        for (size_t i = 0; i < s.size(); ++i) b[at + i] = static_cast<unsigned char>(s[i]);
        return *this;
    }
    const unsigned char* data() const { return b.data(); }
    size_t size() const { return b.size(); }
};

class HandlerFixture : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The rows must be written before Load reads the tables, and the models can be initialised
        // only on loaded tables.
        WriteTables();
        Load();
        ASSERT_EQ(1, set.Init(&player, &tables, &context));
        // A test of trading or stalls needs a larger id, since ids up to 100100 count as game
        // masters; DesktopCommandsTest sets 200000 after this.
        player.m_Info.m_nId = 7;
        // With no part marked as loaded, the initial data handler asks for all of them; a test
        // sets a flag to 1 to suppress that request.
        for (int32_t& flag : state.m_bFlags) flag = 0;
        // Slots 0 to 39 exist, so a record naming slot 45 tests the range check.
        set.m_Bag.SetCapacity(40);
        // The context only points at the fixture's members, so changes a handler makes are visible
        // in them directly. The scene is not set here; a test that needs one sets it itself.
        ctx.data = &set;
        ctx.player = &player;
        ctx.state = &state;
        ctx.host = &host;
    }

    // Rows a test adds to the tables before they load.
    virtual void WriteTables() {}

    // Runs the type's handler of the table; -1 when the table lacks it.
    int Run(const MapUIHandlerTable& table, uint16_t type, const Rec& r) {
        // A negative result lets a caller try another table, as the world script test does, so it
        // must stay distinct from the handlers' own 0 and 1.
        const MapUIHandlerRow* row = table.Find(type);
        return row ? row->handler(ctx, type, r.data(), r.size()) : -1;
    }

    // Declared before the set, which receives its address in Init, so it is destroyed after it.
    SEffectContext context;
    CGameDataSet set;
    CPlayerDataState state;
    RecordingHost host;
    MapUIContext ctx;
};

}  // namespace handlertest

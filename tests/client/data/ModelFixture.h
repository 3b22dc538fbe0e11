// What the bag, equipment, skill and shortcut models stand on in a test:
// the sample tables with rows of the test's own, a string table whose
// texts are their keys, a player and a tooltip builder, the shared notice
// box, a clock that moves only when told, and a game connection to the
// test server that records every request.
#pragma once
#include <string>
#include <vector>

#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/ItemTooltip.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/net/CKelGameClient.h"
#include "tests/client/data/TooltipFixture.h"
#include "tests/client/shell/NetFixture.h"
#include "tests/client/shell/ShellUiFixture.h"
#include "tools/mapdata/AutoPathWriter.h"
#include "tools/tabledata/TableWriter.h"
#include "tools/testserver/TestGameServer.h"

namespace modeltest {

using tablestest::Columns;

class ModelFixture : public shelltest::ShellUiFixture {
protected:
    static constexpr uint16_t kMarker = 0x7FFF;

    void SetUp() override {
        ShellUiFixture::SetUp();
        dir().write("ResLib/gamestring.txt", tooltiptest::KeysAsTexts());
        ASSERT_TRUE(tabledata::WriteMinimalTables(dir().path()));
        // The map manager needs the auto-path tables.
        ASSERT_TRUE(mapdata::WriteAutoPathTables(dir().path()));
        // The task dialogs' panes load the task texts' colour patterns.
        dir().write("ResLib/TaskLib/TaskDescPattle.csv", "R,63488");
        tooltip.Bind(&tables, &player, &player);
    }
    void TearDown() override {
        if (g_pGameClient == &client)
            g_pGameClient = nullptr;
        client.Close();
        ShellUiFixture::TearDown();
    }

    void WriteRows(const std::string& name, const std::vector<Columns>& rows) {
        ASSERT_TRUE(tabledata::WriteTable(dir().path(), name, tablestest::Rows(name, rows)));
    }
    void Load() { ASSERT_EQ(1, tables.Init()); }
    // The connection the models send through, as the game step sets it.
    void Connect() {
        ASSERT_TRUE(server.Start());
        ASSERT_EQ(1, client.Connect("127.0.0.1", server.Port()));
        g_pGameClient = &client;
    }
    // Every request sent since the last call: a marker record goes out
    // last, so the server has all of them once it has the marker.
    std::vector<testserver::Record> Requests() {
        nettest::Send(client, {kMarker, "end"});
        std::vector<testserver::Record> got;
        for (size_t want = m_nSeen + 1; server.WaitForRecords(want, 5000); ++want) {
            const std::vector<testserver::Record> all = server.Received();
            if (all.back().type == kMarker)
                break;
        }
        const std::vector<testserver::Record> all = server.Received();
        for (size_t i = m_nSeen; i < all.size(); ++i)
            if (all[i].type != kMarker)
                got.push_back(all[i]);
        m_nSeen = all.size();
        return got;
    }
    // The lifetime of the first notice waiting, -1 when none.
    int NoticeMs() {
        const auto& notices = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox)->GetNotices();
        return notices.empty() ? -1 : notices.front().remainingMs;
    }
    // The texts of the notices shown since the last call.
    std::vector<std::string> Notices() {
        std::vector<std::string> texts;
        auto& notices = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox)->m_notices;
        for (const auto& n : notices)
            texts.push_back(n.text);
        notices.clear();
        return texts;
    }

    CIDParseTool tables;
    CPlayerData player;
    ItemTooltip tooltip;
    testserver::TestGameServer server{testserver::Script{}, 10000};
    CKelGameClient client{64, 5, 4096, 4096};

private:
    size_t m_nSeen = 0;
};

// A detail request for a slot: {uint32 0, slot, three zero bytes}.
inline testserver::Record DetailRequest(uint16_t type, int slot) {
    std::string bytes(8, '\0');
    bytes[4] = char(slot);
    return {type, bytes};
}

}  // namespace modeltest

// What the world-set and movement tests stand on: the sample folder loose
// in a temporary current folder, its two player models, map 1 with its
// block grid, a recording font, and a game connection to the test server
// that records every request.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/shell/net/CKelGameClient.h"
#include "client/world/clGameMap.h"
#include "engine/actors/ekCharPartDB.h"
#include "engine/actors/ekPlayerModel.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/image/ekMGFFImageSource.h"
#include "tests/client/shell/NetFixture.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ui/RecordingFont.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/samplefolder/SampleMap.h"
#include "tools/testserver/TestGameServer.h"

namespace worldtest {

class WorldFixture : public ::testing::Test {
protected:
    static constexpr uint16_t kMarker = 0x7FFF;

    void SetUp() override { ASSERT_TRUE(samplefolder::WriteLooseFiles(dir.path())); }
    void TearDown() override { client.Close(); }

    // Both sample models, their figures wearing body and shirt.
    void LoadModels() {
        ASSERT_EQ(1, LoadCharPartDB("Reslib\\CharPartDB.csv"));
        for (int i = 0; i < 2; ++i) {
            images[i].reset(new ekMGFFImageSource());
            models[i].SetImageSource(images[i].get());
            char folder[32];
            std::snprintf(folder, sizeof folder, "NPC\\MLib%03d", i);
            ASSERT_EQ(1, models[i].Initialize(8 << 20, folder, 23, i));
        }
    }
    // A standing figure of the model set at (x, y).
    ekPlayerObj* Figure(int modelSet, float x = 0, float y = 0) {
        ekPlayerObj* p = new ekPlayerObj();
        EXPECT_EQ(1, p->Initialize(modelSet, &models[modelSet]));
        p->SetPosition(x, y);
        p->SetSpeed(160);
        return p;
    }
    // Map 1 with its block grid, the camera on its size.
    void LoadMap() {
        map.SetMapId(samplefolder::kSampleMapId);
        ASSERT_EQ(1, map.GetBar().LoadBarFile("map\\map00001.bar"));
        map.GetCamera().SetMapSize(2560, 1920);
    }

    void Connect() {
        ASSERT_TRUE(server.Start());
        ASSERT_EQ(1, client.Connect("127.0.0.1", server.Port()));
    }
    // Every request sent since the last call: a marker record goes out
    // last, so the server has all of them once it has the marker.
    std::vector<testserver::Record> Requests() {
        nettest::Send(client, {kMarker, "end"});
        for (size_t want = m_nSeen + 1; server.WaitForRecords(want, 5000); ++want)
            if (server.Received().back().type == kMarker)
                break;
        const std::vector<testserver::Record> all = server.Received();
        std::vector<testserver::Record> got;
        for (size_t i = m_nSeen; i < all.size(); ++i)
            if (all[i].type != kMarker)
                got.push_back(all[i]);
        m_nSeen = all.size();
        return got;
    }

    ektest::TempDir dir{true};
    ektest::ReportCapture log;
    ektest::RecordingFont font;
    std::unique_ptr<ekMGFFImageSource> images[2];
    ekPlayerModel models[2];
    clGameMap map;
    testserver::TestGameServer server{testserver::Script{}, 10000};
    CKelGameClient client{64, 5, 4096, 4096};

private:
    size_t m_nSeen = 0;
};

}  // namespace worldtest

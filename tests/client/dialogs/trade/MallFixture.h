// What the mall, bank, account bar and market tests share: the sample
// folder's window pictures in the test's folder (the boxes these dialogs
// make cannot be made without their backgrounds) and the sample item's
// icon, so that a shown item draws.
#pragma once
#include <algorithm>
#include <string>

#include "client/data/CIDParseTool.h"
#include "client/data/ItemTables.h"
#include "tests/client/data/ModelFixture.h"
#include "tools/samplefolder/SampleFolder.h"

namespace malltest {

class MallFixture : public modeltest::ModelFixture {
protected:
    static constexpr int kItem = 1001;

    void SetUp() override {
        ModelFixture::SetUp();
        for (const ekArchiveItem& item : samplefolder::UiDataFiles()) {
            std::string name = item.name;
            std::replace(name.begin(), name.end(), '\\', '/');
            dir().write(name, std::string(item.bytes.begin(), item.bytes.end()));
        }
        Load();
        const SItemInfo* item = tables.GetItemInfo(kItem);
        ASSERT_NE(nullptr, item);
        std::string icon = item->icon;
        std::replace(icon.begin(), icon.end(), '\\', '/');
        if (icon.size() > 5 && icon.compare(icon.size() - 5, 5, ".mgff") == 0)
            PutImage(icon.substr(0, icon.size() - 5), 40, 40, 0x07E0);
        Connect();
    }
};

}  // namespace malltest

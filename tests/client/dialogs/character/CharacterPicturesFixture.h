// The model fixture of the character dialogs that draw with the pictures
// the sample folder makes for them, written before each test.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "tests/client/data/ModelFixture.h"
#include "tools/samplefolder/SampleCharacter.h"

namespace charactertest {

class CharacterPicturesFixture : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        std::vector<ekArchiveItem> items;
        samplefolder::AddCharacterImages(&items);
        for (const ekArchiveItem& item : items) {
            std::string name = item.name;
            std::replace(name.begin(), name.end(), '\\', '/');
            dir().write(name, item.bytes);
        }
    }
};

}  // namespace charactertest

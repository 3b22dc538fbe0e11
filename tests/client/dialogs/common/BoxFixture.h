// What the tests of the common boxes share: a window manager whose folder
// holds the sample folder's box pictures, and a box's controls as text
// rows {name, class, place relative to the box, size, id}.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/ui/UiFixture.h"
#include "tools/samplefolder/SampleBoxes.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsMultiEdit.h"

namespace boxtest {

inline std::string Kind(wsControl* c) {
    if (dynamic_cast<NumScrollCtrl*>(c))
        return "NumScrollCtrl";
    if (dynamic_cast<wsButton*>(c))
        return "wsButton";
    if (dynamic_cast<wsEdit*>(c))
        return "wsEdit";
    if (dynamic_cast<wsMultiEdit*>(c))
        return "wsMultiEdit";
    if (dynamic_cast<wsChatOutput*>(c))
        return "wsChatOutput";
    if (dynamic_cast<wsLabel*>(c))
        return "wsLabel";
    return "?";
}

// "name class x,y wxh id" per control in creation order; "auto" for an
// automatic id.
inline std::vector<std::string> Rows(wsDialogBase* box) {
    std::vector<std::string> out;
    if (!box)
        return out;
    for (wsControl* c : box->m_vecCtrls) {
        const ekRect& r = c->m_tWndRect;
        const bool automatic = uint32_t(c->m_nCtrlId) >= wsDialogBase::kFirstAutoId;
        out.push_back(std::string(c->Name()) + " " + Kind(c) + " " + std::to_string(r.left - box->m_tWndRect.left) +
                      "," + std::to_string(r.top - box->m_tWndRect.top) + " " + std::to_string(r.right - r.left) +
                      "x" + std::to_string(r.bottom - r.top) + " " +
                      (automatic ? std::string("auto") : std::to_string(c->m_nCtrlId)));
    }
    return out;
}

class BoxFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        std::vector<ekArchiveItem> items;
        samplefolder::AddCommonBoxImages(&items);
        for (const ekArchiveItem& item : items) {
            std::string name = item.name;
            std::replace(name.begin(), name.end(), '\\', '/');
            dir().write(name, item.bytes);
        }
    }

    // The centre of a control, for a click.
    void ClickOn(wsControl* c) {
        ASSERT_NE(nullptr, c);
        Click((c->m_tWndRect.left + c->m_tWndRect.right) / 2, (c->m_tWndRect.top + c->m_tWndRect.bottom) / 2);
    }
};

}  // namespace boxtest

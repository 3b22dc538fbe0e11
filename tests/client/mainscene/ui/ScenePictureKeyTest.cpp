// The picture keys of the map's and the fight's own controls: left alone a
// control keeps its key through further frames, and a change of one input
// its drawing reads gives another.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/battle/ui/FightShortcutList.h"
#include "client/dialogs/character/StatusIconGrid.h"
#include "client/dialogs/common/MultiImageCtrl.h"
#include "client/dialogs/maps/DesktopButtons.h"
#include "client/dialogs/maps/HelpTips.h"
#include "client/dialogs/maps/MapImageCtrl.h"
#include "client/dialogs/maps/MapWidgets.h"
#include "tests/ui/controls/ControlFixture.h"

namespace {

using uitest::kBlue;
using uitest::kRed;

// A still control must keep its picture key, and one changed input must give it another. The
// fixture adds nothing to ControlFixture and only names the suite.
class ScenePictureKeyTest : public uitest::ControlFixture {};

TEST_F(ScenePictureKeyTest, AStillControlKeepsItsKeyAndOneChangedInputChangesIt) {
    // Every builder and change below captures these strings by reference, so they must stay alive
    // until the cases have run at the end of the test.
    const std::string red = Image("red", 20, 10, kRed), blue = Image("blue", 20, 10, kBlue);
    const std::string twoFrames = Image("two", 20, 10, std::vector<uint16_t>{kRed, kBlue});
    // Each case holds a name, a builder that returns the control in its starting state, and a
    // change applied to that control afterwards. Whatever the change does not touch has to be set
    // in the builder, or the new key could come from something else.
    const KeyCase cases[] = {
        {"image sets: the next set",
         [&] {
             auto* m = dlg->TCreateControl<MultiImageCtrl>("m", 10, 10, 20, 10);
             m->AddImageSet(red.c_str(), nullptr, red.c_str(), nullptr);
             // The second set gives the click something to switch to. The click lands 5 pixels
             // inside the control, which starts at 10, 10 and measures 20 by 10.
             m->AddImageSet(blue.c_str(), nullptr, blue.c_str(), nullptr);
             return m;
         },
         [&](wsControl*) { Click(kLeft + 15, kTop + 15); }},
        {"status icons: one more",
         [&] {
             auto* g = dlg->TCreateControl<StatusIconGrid>("g", 10, 10, 88, 22);
             // One icon is already there, so the change tests a grid that goes from one icon to
             // two, not from empty to filled.
             g->SetIcon(1, red.c_str());
             return g;
         },
         [&](wsControl* c) { static_cast<StatusIconGrid*>(c)->SetIcon(2, blue.c_str()); }},
        {"desktop group: alert",
         [&] {
             auto* g = dlg->TCreateControl<DesktopButtonGroup>("g", 10, 100, 20, 10);
             g->SetButtonCount(1);
             g->SetButtonImages(0, red.c_str(), red.c_str(), red.c_str(), red.c_str());
             // The alert picture is loaded before the first key is taken, so SetAlert changes
             // nothing but the flag. Its blue also differs from the red of the four ordinary
             // pictures.
             g->SetAlertImage(0, blue.c_str());
             return g;
         },
         [&](wsControl* c) { static_cast<DesktopButtonGroup*>(c)->SetAlert(0, 1); }},
        {"desktop button: alert",
         [&] {
             auto* b = dlg->TCreateControl<DesktopButton>("b", 10, 10, 20, 10);
             b->SetImages(red.c_str(), red.c_str(), red.c_str(), red.c_str());
             // As in the group above, the picture is ready beforehand and only the alert flag
             // changes later.
             b->SetAlertImage(blue.c_str());
             return b;
         },
         [&](wsControl* c) { static_cast<DesktopButton*>(c)->SetAlert(1); }},
        {"notice: started",
         [&] {
             auto* n = dlg->TCreateControl<NoticeAnimPicture>("n", 10, 10, 20, 10);
             // The picture is set but not started; Start is the one input that changes.
             n->SetImage(twoFrames.c_str());
             return n;
         },
         [&](wsControl* c) { static_cast<NoticeAnimPicture*>(c)->Start(0); }},
        {"little map: the own place",
         [&] {
             auto* m = dlg->TCreateControl<MapImageCtrl>("m", 10, 10, 128, 124);
             m->SetMapImage(Image("map", 400, 300, kBlue).c_str());
             m->SetPlayerImage(red.c_str());
             // Only the first coordinate moves later, from 100 to 120, while map and player
             // pictures stay the same. The key therefore has to follow the place itself.
             m->CenterOn(100, 100);
             return m;
         },
         [&](wsControl* c) { static_cast<MapImageCtrl*>(c)->CenterOn(120, 100); }},
        {"little map through its mask: a marker",
         [&] {
             auto* m = dlg->TCreateControl<MapImageCtrl>("m", 10, 10, 128, 124);
             m->SetMapImage(Image("map", 400, 300, kBlue).c_str());
             m->SetMask(Image("mask", 60, 124, uitest::kWhite).c_str());
             // The picture for number 1 is registered before a marker uses it. The change then
             // adds a marker straight to m_Markers, so the key must take in the list's contents,
             // also when the map is drawn through a mask.
             m->SetMarkerImage(1, red.c_str());
             m->CenterOn(100, 100);
             return m;
         },
         [&](wsControl* c) { static_cast<MapImageCtrl*>(c)->m_Markers.Add("gate", 1, 1, 90, 90); }},
        {"tip arrow: another picture",
         [&] {
             auto* a = dlg->TCreateControl<UITipHelpArrow>("a", 10, 10, 20, 10);
             // The later picture has the same 20 by 10 size, so the key must tell pictures apart
             // by more than their measurements.
             a->SetImage(red.c_str());
             return a;
         },
         [&](wsControl* c) { static_cast<UITipHelpArrow*>(c)->SetImage(blue.c_str()); }},
        {"tip panel: taller",
         [&] {
             auto* p = dlg->TCreateControl<UITipHelpPanel>("p", 10, 10, 20, 40);
             // The change writes m_nTotalHeight directly, with no setter that could mark the panel
             // as changed. The key has to be worked out from the field's current value.
             p->SetImages(red.c_str(), blue.c_str(), red.c_str());
             return p;
         },
         [&](wsControl* c) { static_cast<UITipHelpPanel*>(c)->m_nTotalHeight = 60; }},
        {"fight bar: a cell's icon",
         [&] {
             auto* l = dlg->TCreateControl<FightShortcutList>("l", 10, 10, 230, 40);
             l->Layout(1, 6, nullptr);
             l->SetMaskImages(red.c_str(), red.c_str(), red.c_str(), red.c_str());
             // Cell 0 keeps its icon and the change fills cell 1, so a key built from the first
             // cell alone would fail here.
             l->SetCell(0, red.c_str(), nullptr);
             return l;
         },
         [&](wsControl* c) { static_cast<FightShortcutList*>(c)->SetCell(1, blue.c_str(), nullptr); }},
        {"fight bar: the current command's cell",
         [&] {
             auto* l = dlg->TCreateControl<FightShortcutList>("l", 10, 10, 230, 40);
             l->Layout(1, 6, nullptr);
             // One mask picture is blue here, where the case above has four red ones, so it cannot
             // be mistaken for the red icon in cell 0. The change writes m_nCurrentCell directly
             // and leaves icons and masks alone.
             l->SetMaskImages(red.c_str(), red.c_str(), blue.c_str(), red.c_str());
             l->SetCell(0, red.c_str(), nullptr);
             return l;
         },
         [&](wsControl* c) { static_cast<FightShortcutList*>(c)->m_nCurrentCell = 0; }},
        {"key strip: other labels",
         [&] {
             auto* s = dlg->TCreateControl<CellStripCtrl>("s", 10, 10, 60, 10);
             // The change passes the same four numbers with another picture, so only the picture
             // list can account for a new key.
             s->SetImages({red}, 20, 10, 0, 0);
             return s;
         },
         [&](wsControl* c) { static_cast<CellStripCtrl*>(c)->SetImages({blue}, 20, 10, 0, 0); }},
        {"page selector: page",
         [&] {
             auto* s = dlg->TCreateControl<ShortcutPageSelector>("s", 10, 10, 20, 40);
             s->Setup(4, ekRect{0, 15, 20, 27});
             // With the area given to Setup, the two parts divide the height of 40 into bands
             // without gaps: 0 to 15, 15 to 27 and 27 to 40.
             s->SetPartRect(1, ekRect{0, 0, 20, 15});
             s->SetPartRect(2, ekRect{0, 27, 20, 40});
             s->SetPartImages(1, red.c_str(), red.c_str(), red.c_str(), red.c_str());
             // Both parts use red throughout, so the new key after SetState(2) must come from the
             // state and not from a different part picture.
             s->SetPartImages(2, red.c_str(), red.c_str(), red.c_str(), red.c_str());
             return s;
         },
         [&](wsControl* c) { static_cast<ShortcutPageSelector*>(c)->SetState(2); }},
    };
    ExpectKeysFollowChanges(cases);
}

}  // namespace

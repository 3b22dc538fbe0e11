// The picture keys of the controls that stand on a still screen: a control
// left alone keeps its key through further frames, and a change of one
// input its drawing reads gives another key. A class whose drawing the key
// cannot read stays unknown.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/CellListCtrl.h"
#include "ui/controls/wsAlertButton.h"
#include "ui/controls/wsAnimImage.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsButtonList.h"
#include "ui/controls/wsCellItem.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsIconList.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsMenuButton.h"
#include "ui/controls/wsNameTag.h"
#include "ui/controls/wsOffsetPicture.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/controls/wsTintBar.h"
#include "ui/controls/wsTwinButton.h"
#include "ui/controls/wsValueBar.h"
#include "ui/controls/wsValueTip.h"
#include "ui/core/wsKeyCheck.h"

namespace {

using uitest::kBlue;
using uitest::kRed;

// Each test builds its controls in the fixture's dialog and asks them directly for a picture key.
// A key is either known, and then stands for what the control would draw, or unknown, when its
// drawing depends on something the key cannot read.
class PictureKeyTest : public uitest::ControlFixture {
protected:
    // Starts from a fresh key on each call, so the answer describes the control at that moment and
    // nothing is carried over from an earlier one. Call it again after a change or a frame instead
    // of keeping the result.
    static ekPictureKey KeyOf(wsObject* object) {
        ekPictureKey key;
        object->AddPictureKey(key);
        return key;
    }
    // Gives a list with a single text cell. The cells are held by unique_ptr, so the caller owns
    // the result and hands it on to ReloadCells as a temporary.
    std::vector<std::unique_ptr<wsCellItem>> TextCells(const char* text) {
        std::vector<std::unique_ptr<wsCellItem>> cells;
        cells.push_back(wsCellItem::Create(wsCellItem::kText));
        cells.back()->SetText(text);
        return cells;
    }
};

// A picture that draws more than its base knows of.
class MarkedPicture : public wsPicture {};

TEST_F(PictureKeyTest, AStillControlKeepsItsKeyAndOneChangedInputChangesIt) {
    const std::string red = Image("red", 20, 10, kRed), blue = Image("blue", 20, 10, kBlue);
    // A case is a label, a function that builds the control and a function that changes one input
    // of it. The lambdas capture red, blue and the fixture by reference, so they may run only
    // while this test's locals live. When a control's drawing gets a new input, add a case here
    // that changes that input and as little else as possible.
    const KeyCase cases[] = {
        {"picture: another image",
         [&] {
             auto* p = dlg->TCreateControl<wsPicture>("p", 10, 10, 20, 10);
             p->SetImage(red.c_str());
             return p;
         },
         [&](wsControl* c) { static_cast<wsPicture*>(c)->SetImage(blue.c_str()); }},
        {"offset picture: moved",
         [&] {
             // Moves the control by one pixel and leaves its image alone, so the position itself
             // has to be part of the key.
             auto* p = dlg->TCreateControl<wsOffsetPicture>("p", 10, 10, 20, 10);
             p->SetImage(red.c_str());
             return p;
         },
         [&](wsControl* c) { c->MoveBy(1, 0); }},
        {"progress bar: value",
         [&] {
             auto* b = dlg->TCreateControl<wsProgressBar>("b", 10, 10, 20, 10);
             // The kind goes first, because SetKind drops the image and the maximum that a bar
             // already has.
             b->SetKind(wsProgressBar::kHorizontal, 2);
             b->SetImage(red.c_str());
             b->SetValue(10);
             return b;
         },
         [&](wsControl* c) { static_cast<wsProgressBar*>(c)->SetValue(4); }},
        {"tint bar: tint",
         [&] {
             auto* b = dlg->TCreateControl<wsTintBar>("b", 10, 10, 20, 10);
             b->SetKind(wsProgressBar::kHorizontal, 2);
             b->SetImage(red.c_str());
             b->SetValue(10);
             // The tint has a set value before the first key is taken, so the later step from 3 to
             // 4 changes this one element and nothing else.
             b->m_nTint[0] = 3;
             return b;
         },
         [&](wsControl* c) { static_cast<wsTintBar*>(c)->m_nTint[0] = 4; }},
        {"value bar: value",
         [&] {
             auto* v = dlg->TCreateControl<wsValueBar>("v", 10, 10, 60, 10);
             // The ten digits get ten images under different names, each filled with its own
             // colour value. Going from 12 to 13 then swaps just the last digit's image, while the
             // maximum of 30 stays the same.
             for (int d = 0; d < 10; ++d)
                 v->SetDigitImage(d, Image("d" + std::to_string(d), 4, 4, uint16_t(d * 100)).c_str());
             v->SetValue(12);
             v->SetMax(30);
             return v;
         },
         [&](wsControl* c) { static_cast<wsValueBar*>(c)->SetValue(13); }},
        {"alert button: alerting",
         [&] {
             auto* b = dlg->TCreateControl<wsAlertButton>("a", 10, 10, 20, 10);
             b->Init();
             b->SetImages(red.c_str(), blue.c_str(), blue.c_str(), blue.c_str(), blue.c_str());
             b->SetCaption("Mail");
             return b;
         },
         [&](wsControl* c) { static_cast<wsAlertButton*>(c)->SetAlert(1); }},
        {"blink button: hover",
         [&] {
             // The hover is set by calling OnMouseEnter directly, without a mouse event, so no
             // other control is told of a pointer and only this button's state changes.
             auto* b = dlg->TCreateControl<wsBlinkButton>("b", 10, 10, 20, 10);
             b->SetImages(red.c_str(), blue.c_str(), blue.c_str(), blue.c_str());
             return b;
         },
         [&](wsControl* c) { c->OnMouseEnter(); }},
        {"menu button: caption",
         [&] {
             // The control's name serves as the caption here, which is why the change is a
             // SetName. SetShowCaption has to be on, or the name would not be an input of the
             // drawing.
             auto* b = dlg->TCreateControl<wsMenuButton>("Item", 10, 10, 20, 10);
             b->SetImages(red.c_str(), blue.c_str(), blue.c_str(), blue.c_str());
             b->SetShowCaption(1);
             return b;
         },
         [&](wsControl* c) { c->SetName("Other"); }},
        {"twin button: disabled",
         [&] {
             // Parts are numbered from 1 and lie side by side, 0 to 20 and 20 to 40, filling the
             // 40-pixel control. Both get the same images, so the disabled state is the one thing
             // that can change the key.
             auto* t = dlg->TCreateControl<wsTwinButton>("t", 10, 10, 40, 10);
             t->SetPartRect(1, ekRect{0, 0, 20, 10});
             t->SetPartRect(2, ekRect{20, 0, 40, 10});
             t->SetPartImages(1, red.c_str(), blue.c_str(), blue.c_str(), blue.c_str());
             t->SetPartImages(2, red.c_str(), blue.c_str(), blue.c_str(), blue.c_str());
             return t;
         },
         [&](wsControl* c) { c->Enable(0); }},
        {"tab strip: selection",
         [&] {
             auto* t = dlg->TCreateControl<wsTabCtrl>("t", 10, 10, 40, 10);
             t->CreateTabs(2);
             t->SetTabImages(0, red.c_str(), blue.c_str(), blue.c_str(), blue.c_str());
             t->SetTabImages(1, red.c_str(), blue.c_str(), blue.c_str(), blue.c_str());
             t->LayoutTabs(0, 0, 20, 10);
             // Selects tab 0 explicitly, so that selecting tab 1 later is a real change whatever a
             // new strip starts with.
             t->SelectTab(0);
             return t;
         },
         [&](wsControl* c) { static_cast<wsTabCtrl*>(c)->SelectTab(1); }},
        {"icon list: another icon",
         [&] {
             // The second icon differs in name, images and text, and it also makes the list one
             // longer. The list is large enough, 200 by 100, to have room for both.
             auto* l = dlg->TCreateControl<wsIconList>("l", 10, 10, 200, 100);
             l->AddIcon("a", red.c_str(), red.c_str(), "Fire", nullptr, 1);
             return l;
         },
         [&](wsControl* c) {
             static_cast<wsIconList*>(c)->AddIcon("b", blue.c_str(), blue.c_str(), "Ice", nullptr, 1);
         }},
        {"button list: state",
         [&] {
             auto* l = dlg->TCreateControl<wsButtonList>("l", 10, 100, 20, 10);
             l->SetButtonImages(0, red.c_str(), blue.c_str(), blue.c_str(), blue.c_str());
             return l;
         },
         [&](wsControl* c) { c->Enable(0); }},
        {"chat output: a line more",
         [&] {
             auto* o = dlg->TCreateControl<wsChatOutput>("o", 10, 10, 200, 60);
             o->AppendText("hello");
             return o;
         },
         [&](wsControl* c) { static_cast<wsChatOutput*>(c)->AppendText("again"); }},
        {"chat output: scrolled",
         [&] {
             auto* o = dlg->TCreateControl<wsChatOutput>("o", 10, 10, 200, 20);
             // Auto-scroll is switched off before the five lines go in, so the scroll position
             // changes only through SetScrollPos. The lines stay the same in this case, and a key
             // that held just the text would miss the change.
             o->SetAutoScroll(0);
             for (const char* line : {"one", "two", "three", "four", "five"})
                 o->AppendText(line);
             return o;
         },
         [&](wsControl* c) { static_cast<wsChatOutput*>(c)->SetScrollPos(2); }},
        {"slot list: count",
         [&] {
             auto* l = dlg->TCreateControl<wsIconSlotList>("l", 10, 10, 80, 40);
             l->CreateGrid(2, 2, 1);
             l->AddItems(2);
             // The same four images are given before and after, and only the count goes from 2 to
             // 3. A key made from the image ids alone would stay the same.
             l->SetItem(0, red.c_str(), red.c_str(), red.c_str(), red.c_str(), 2, nullptr);
             return l;
         },
         [&](wsControl* c) {
             static_cast<wsIconSlotList*>(c)->SetItem(0, red.c_str(), red.c_str(), red.c_str(), red.c_str(), 3,
                                                      nullptr);
         }},
        {"name tag: text",
         [&] {
             auto* t = dlg->TCreateControl<wsNameTag>("t", 10, 10, 60, 10);
             t->AttachFont();
             t->SetImages(red.c_str(), blue.c_str(), red.c_str());
             // "Hero" and "Hera" have the same length, so the number of middle tiles does not
             // change either. The key has to read the characters themselves, since the length
             // alone would not show the difference.
             t->SetText("Hero");
             return t;
         },
         [&](wsControl* c) { static_cast<wsNameTag*>(c)->SetText("Hera"); }},
        {"value tip: overlay",
         [&] {
             auto* t = dlg->TCreateControl<wsValueTip>("t", 10, 10, 60, 10);
             t->LoadFont();
             t->SetImages(red.c_str(), blue.c_str(), red.c_str());
             // The first text stays "120" and the second goes from "100" to "110", again with
             // equal lengths, so both texts have to be read in full.
             t->SetTexts("120", "100");
             return t;
         },
         [&](wsControl* c) { static_cast<wsValueTip*>(c)->SetTexts("120", "110"); }},
        {"animation: the next frame",
         [&] {
             auto* a = dlg->TCreateControl<wsAnimImage>("a", 10, 10, 20, 10);
             // The image has two frames, one red and one blue. The change switches playing on and
             // passes exactly one frame time to Update, which is enough for a single step to the
             // other frame.
             a->SetImage(Image("anim", 20, 10, std::vector<uint16_t>{kRed, kBlue}).c_str());
             return a;
         },
         [&](wsControl* c) {
             auto* a = static_cast<wsAnimImage*>(c);
             a->m_bPlaying = 1;
             a->Update(a->m_nFrameTime);
         }},
        {"cell list: a cell's text",
         [&] {
             auto* l = dlg->TCreateControl<CellListCtrl>("l", 10, 10, 80, 20);
             // The later change goes straight to the cell inside the matrix, past the control, so
             // the key has to read the cells each time and cannot count on the list being told of
             // a new text.
             l->ReloadCells(TextCells("one"), 1);
             l->m_matrix.SetCellSize(80, 20);
             return l;
         },
         [&](wsControl* c) { static_cast<CellListCtrl*>(c)->m_matrix.GetCell(0)->SetText("two"); }},
    };
    ExpectKeysFollowChanges(cases);
}

// A bar that takes its new length by the clock at some later draw changes
// on its own until that draw: unknown, whenever the turn's drawing comes.
TEST_F(PictureKeyTest, ABarWhoseRefreshIsOwedIsUnknownUntilItLands) {
    const std::string red = Image("red", 20, 10, kRed);
    auto* bar = dlg->TCreateControl<wsProgressBar>("bar", 10, 10, 20, 10);
    // Kind 5 is one of the kinds that take over a new length by the clock, at the first draw after
    // kRefreshMs has passed. A kind that follows its value at once would never owe a refresh and
    // would not test this.
    bar->SetKind(wsProgressBar::kHorizontal, 5);
    bar->SetImage(red.c_str());
    bar->SetValue(10);
    Settle();
    // The first value is itself owed a refresh, so one full interval has to pass before the bar
    // stands still and its key can be known.
    Render(wsProgressBar::kRefreshMs + 1);
    EXPECT_TRUE(KeyOf(bar).IsKnown());
    bar->SetValue(4);
    // This frame comes before the interval is over, so it still shows the old length. The key must
    // not be known now: a later frame will look different although nobody touches the bar again.
    Render();
    EXPECT_FALSE(KeyOf(bar).IsKnown()) << "the refresh is owed";
    Render(wsProgressBar::kRefreshMs + 1);
    EXPECT_TRUE(KeyOf(bar).IsKnown()) << "it landed";
}

// What the key cannot read leaves it unknown, and the check names the part.
TEST_F(PictureKeyTest, WhatTheKeyCannotReadStaysUnknownAndIsNamed) {
    const std::string red = Image("red", 20, 10, kRed);
    // Sets the baseline: with just a plain picture in the dialog the check finds nothing and
    // returns an empty string. A part named later can therefore only come from the control added
    // after it.
    auto* known = dlg->TCreateControl<wsPicture>("known", 10, 10, 20, 10);
    known->SetImage(red.c_str());
    Settle();
    EXPECT_EQ("", wsUnkeyedPart(mgr()));

    // MarkedPicture adds nothing to its base, yet its key is unknown. The key goes by the exact
    // class, since a derived class may draw more than the base can report.
    auto* marked = dlg->TCreateControl<MarkedPicture>("marked", 40, 10, 20, 10);
    Settle();
    EXPECT_FALSE(KeyOf(marked).IsKnown()) << "a derived class";
    const std::string part = wsUnkeyedPart(mgr());
    // Position 0 means that the message starts with the path of control names, followed by the
    // class in brackets. The class name is matched only together with its closing bracket, so a
    // prefix before it does no harm.
    EXPECT_EQ(0u, part.find("dlg/marked (")) << part;
    EXPECT_NE(std::string::npos, part.find("MarkedPicture)")) << part;
    marked->Show(0);
    EXPECT_EQ("", wsUnkeyedPart(mgr())) << "a hidden control draws nothing";

    // A picture of a provider's buffer.
    auto* list = dlg->TCreateControl<CellListCtrl>("cells", 10, 40, 80, 20);
    // The buffer cell gets no text or image. Its kind alone is enough to make the key of the whole
    // list unknown.
    std::vector<std::unique_ptr<wsCellItem>> cells;
    cells.push_back(wsCellItem::Create(wsCellItem::kBuffer));
    list->ReloadCells(std::move(cells), 1);
    list->m_matrix.SetCellSize(80, 20);
    Settle();
    EXPECT_FALSE(KeyOf(list).IsKnown());
}

}  // namespace

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ui/UiFixture.h"
#include "ui/dialogs/wsFrameDialog.h"

namespace {

// Fields by name; a field is changed once after its text is set.
class Fields final : public IFieldProvider {
public:
    void Update(unsigned ms) override { elapsed += ms; }
    int IsChanged(const wsFieldRun& run) override { return changed.count(run.key); }
    void GetText(std::string& out, const wsFieldRun& run) override {
        ++fetches;
        out = values[run.key];
        changed.erase(run.key);
    }
    char GetOpenChar() override { return '<'; }
    char GetCloseChar() override { return '>'; }

    void Set(const std::string& key, const std::string& value) {
        values[key] = value;
        changed.insert(key);
    }
    std::map<std::string, std::string> values;
    std::set<std::string> changed;
    unsigned elapsed = 0;
    int fetches = 0;
};

const uint16_t kTL = 0x2222, kCentre = 0x1111;

class FrameDialogTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The frame image the dialog loads: nine 16 x 16 tiles.
        ImageAt("UIGame/AssembleDlgBK.mgff", "frame", 16, 16,
                {kCentre, kTL, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0x9999});
        tip = mgr().TCreateWindow<wsFrameDialog>("FTip", kWndTip, 100, 100, 10, 10);
        ASSERT_NE(nullptr, tip);
        ASSERT_GE(tip->frame().GetImage(), 1);
    }

    // The runs as "key=text" (plain runs without "key=").
    std::vector<std::string> Runs() const {
        std::vector<std::string> out;
        for (int i = 0; i < tip->GetRunCount(); ++i) {
            const wsFieldRun& r = tip->GetRun(i);
            out.push_back(r.key.empty() ? r.text.plain : r.key + "=" + r.text.plain);
        }
        return out;
    }

    int Count(int left, int top, int right, int bottom, uint16_t colour) {
        Pixel(left, top);  // dumps the frame once
        return ektest::CountIn(*frame(), left, top, right, bottom, colour);
    }

    wsFrameDialog* tip = nullptr;
};

TEST_F(FrameDialogTest, FrameFitsTheText) {
    tip->SetText("abcd", nullptr);
    // 24 x 16 of text (a 12-pixel line and the gap of 4) in whole tiles.
    EXPECT_EQ(24, tip->textBlock().width);
    EXPECT_EQ(16, tip->textBlock().height);
    EXPECT_EQ(64, tip->frame().GetWidth());
    EXPECT_EQ(48, tip->frame().GetHeight());

    // Wider than the wrap width of 192: 16 double-byte characters a line.
    std::string wide;
    for (int i = 0; i < 20; ++i)
        wide += "\xB0\xA1";
    tip->SetText(wide + "\n#63488red", nullptr);
    EXPECT_EQ(192, tip->textBlock().width);
    EXPECT_EQ(3 * 16, tip->textBlock().height);
    EXPECT_EQ(192 + 32, tip->frame().GetWidth());
    EXPECT_EQ(48 + 32, tip->frame().GetHeight());

    mgr().ShowWindow(tip, 1);
    Render();
    EXPECT_EQ(kTL, Pixel(100, 100));
    EXPECT_EQ(kCentre, Pixel(116, 116));
    EXPECT_EQ(uitest::kBlack, Pixel(100 + 224, 100));
    // The text starts at (16, 14) plus half the line gap: the first
    // character in white, the third line's word in red.
    EXPECT_GT(Count(116, 116, 128, 128, uitest::kWhite), 0);
    EXPECT_GT(Count(116, 148, 134, 160, uitest::kRed), 0);
    EXPECT_EQ(0, Count(116, 148, 134, 160, uitest::kWhite));
}

TEST_F(FrameDialogTest, LiveFields) {
    Fields fields;
    fields.Set("cd", "5");
    tip->SetText("Ready in <cd> s<> #2016<name>", &fields);
    EXPECT_EQ((std::vector<std::string>{"Ready in ", "cd=5", " s", " ", "name="}), Runs());
    EXPECT_EQ(&fields, tip->GetProvider());
    const int width = tip->textBlock().width;

    // A change shows at the next update, and the frame grows with it.
    fields.Set("cd", "#63488120");
    tip->Update(40);
    EXPECT_EQ(40u, fields.elapsed);
    EXPECT_EQ("cd=120", Runs()[1]);
    EXPECT_EQ(width + 12, tip->textBlock().width);
    EXPECT_EQ(tip->textBlock().width + 32 + (16 - tip->textBlock().width % 16) % 16, tip->frame().GetWidth());

    // Nothing changed: nothing is fetched.
    const int fetches = fields.fetches;
    tip->Update(40);
    EXPECT_EQ(fetches, fields.fetches);

    mgr().ShowWindow(tip, 1);
    Render();
    EXPECT_GT(Count(100, 100, 400, 140, uitest::kRed), 0);  // the field's own colour code
}

TEST_F(FrameDialogTest, NothingLiveDropsTheProvider) {
    struct Case {
        std::string text;
        std::vector<std::string> runs;
    } cases[] = {
        {"plain text", {"plain text"}},
        // An open mark without a close ends the scan: the rest is plain.
        {"a<b c", {"a<b c"}},
        {"x<cd>y<open", {"x", "cd=", "y<open"}},
        {"<>", {}},
    };
    for (const auto& c : cases) {
        Fields fields;
        tip->SetText(c.text, &fields);
        EXPECT_EQ(c.runs, Runs()) << c.text;
        EXPECT_EQ(c.runs.size() == 1 && c.runs[0].find('=') == std::string::npos, tip->GetProvider() == nullptr)
            << c.text;
        fields.Set("cd", "1");
        tip->Update(10);
        EXPECT_EQ(tip->GetProvider() ? 10u : 0u, fields.elapsed) << c.text;
    }
    tip->SetText("z", nullptr);
    EXPECT_EQ(nullptr, tip->GetProvider());
}

TEST_F(FrameDialogTest, KeepsOnScreen) {
    tip->SetText("abcd", nullptr);  // a frame of 64 x 48
    mgr().ShowWindow(tip, 1);
    tip->SetTopLeft(750, 560);
    Render();
    // Beyond both edges: drawn its size plus 20 to the left and above.
    EXPECT_EQ(750 - 84, tip->m_tWndRect.left);
    EXPECT_EQ(560 - 68, tip->m_tWndRect.top);
    EXPECT_EQ(kTL, Pixel(666, 492));

    tip->SetTopLeft(736, 552);  // exactly inside
    Render();
    EXPECT_EQ(736, tip->m_tWndRect.left);
    EXPECT_EQ(552, tip->m_tWndRect.top);
}

}  // namespace

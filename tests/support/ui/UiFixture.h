// A headless window manager for window-system tests.
//
// Each test gets:
//   - mgr(): a wsWndMgr initialised as the client does it (800 x 600
//     desktop, clip rectangle {0, 0, 800, 568}), with no main window;
//   - the real "IWinFont" and "IGraphicx": the glyphora and pixelane
//     plug-ins loaded through the registry and published under those names
//     (the font made with CreateFont(134, 400, default face), a Chinese
//     Song face from fonts-arphic-uming);
//   - a temporary folder that is the current directory, where Image()
//     writes MGFF files (tools/mgff) that LoadImage opens by the returned
//     path, such as "UIGame\test\red.mgff";
//   - a clock that moves only through Advance() and Render();
//   - input as the scene and the main window hand it over: Mouse(), Key()
//     (wsWndMgr::OnEvent) and Message() (wsWndMgr::DispatchWinMessage);
//   - an 800 x 600 RGB565 frame: Render() clears it, advances the clock and
//     draws every window; Pixel() reads it. The first Pixel() of each
//     frame writes the frame as a PNG into $TARNWICK_DUMP_DIR when that is
//     set, named after the test.
//
// TearDown destroys every window and then checks that no control pointer
// is left behind and that every image was given back.
//
//   class ButtonTest : public uitest::UiFixture {};
//   TEST_F(ButtonTest, PressedLook) {
//       wsDialogBase* dlg = OpenDialog(100, 100, 200, 100);
//       auto* b = dlg->TCreateControl<wsButton>("OK", 10, 10, 60, 20);
//       b->SetImages(Image("n", 60, 20, uitest::kRed), ...);
//       Mouse(kLButtonDown, 115, 115);
//       Render();
//       EXPECT_EQ(uitest::kBlue, Pixel(115, 115));
//   }
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/raster/ekSpriteBuilder.h"
#include "include/IGraphicx.h"
#include "include/IWinFont.h"
#include "tests/support/ManualTime.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/Surface16.h"
#include "tests/support/TempDir.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace uitest {

constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kYellow = 0xFFE0;
constexpr uint16_t kCyan = 0x07FF;
constexpr uint16_t kMagenta = 0xF81F;
constexpr uint16_t kGrey = 0x8410;
constexpr uint16_t kOrange = 0xFC00;

// A w x h sprite of one colour.
ekSpritePtr SolidSprite(int w, int h, uint16_t colour);

// A listener that keeps every control report; OnDlgCommand answers answer.
struct NotifyLog : IDlgListener {
    struct Note {
        wsDialogBase* dialog;
        int code;
        int id;
        wsControl* ctrl;
    };
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override {
        notes.push_back({dialog, code, ctrlId, ctrl});
        return answer;
    }
    // The codes in order.
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const Note& n : notes)
            out.push_back(n.code);
        return out;
    }
    void clear() { notes.clear(); }

    std::vector<Note> notes;
    int answer = 0;
};

class UiFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override;
    void TearDown() override;

    wsWndMgr& mgr() { return *m_pMgr; }
    IWinFont* font() const { return m_pFont; }
    IGraphicx* graphics() const { return m_pGraphicx; }
    ektest::ReportCapture& report() { return m_report; }
    const ektest::TempDir& dir() const { return m_dir; }

    // Writes "UIGame\test\<name>.mgff" and returns that path. The first
    // form has one solid frame per colour; the second takes any sprites.
    std::string Image(const std::string& name, int w, int h, const std::vector<uint16_t>& frameColours);
    std::string Image(const std::string& name, int w, int h, uint16_t colour) {
        return Image(name, w, h, std::vector<uint16_t>{colour});
    }
    std::string Image(const std::string& name, const std::vector<const ekSprite*>& frames);
    // The same image written again at a path a class loads by itself
    // ("UIGame/UIQQ/scrollbar.mgff", "/" between folders).
    std::string ImageAt(const std::string& path, const std::string& name, int w, int h,
                        const std::vector<uint16_t>& frameColours);
    std::string ImageAt(const std::string& path, const std::string& name, int w, int h, uint16_t colour) {
        return ImageAt(path, name, w, h, std::vector<uint16_t>{colour});
    }

    // A normal window of class T made, shown and brought to the top.
    template <class T = wsDialogBase>
    T* OpenDialog(int x, int y, int w, int h, const char* name = "dlg", int flags = 0,
                  wsDialogBase* parent = nullptr) {
        T* dlg = mgr().TCreateWindow<T>(name, flags, x, y, w, h, parent);
        if (dlg)
            mgr().ShowWindow(dlg, 1);
        return dlg;
    }

    // Input, as the scene hands it to the manager.
    int Mouse(uint32_t code, int x, int y, uint32_t modifiers = 0);
    int Move(int x, int y) { return Mouse(kMouseMoved, x, y); }
    // Left button down then up at one point; the result of the up.
    int Click(int x, int y);
    int Key(uint32_t code, uint32_t modifiers = 0);
    // A raw message of the main window, as its handler passes it on.
    int Message(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Each byte of the text as a character message, as typing sends them.
    void Type(const std::string& bytes);

    void Advance(unsigned ms) { m_time.Advance(ms); }
    uint32_t Now() const;

    // Clears the frame to background, advances the clock by deltaMs and
    // draws every window.
    void Render(unsigned deltaMs = 16, uint16_t background = kBlack);
    uint16_t Pixel(int x, int y);
    // The bounding box of the pixels of one colour inside area (right and
    // bottom exclusive); all 0 when there are none.
    ekRect Bounds(const ekRect& area, uint16_t colour);
    ekPixelBuffer* frame() { return m_frame.get(); }
    // Writes the current frame now (when dumping is on), whatever was read.
    void DumpFrame();

    // Beeps since SetUp, by type.
    const std::vector<int>& beeps() const;

private:
    ektest::TempDir m_dir{true};
    ektest::ManualTime m_time;
    ektest::ReportCapture m_report;
    ektest::Surface16 m_frame{kWidth, kHeight};
    std::unique_ptr<wsWndMgr> m_pMgr;
    IWinFont* m_pFont = nullptr;
    IGraphicx* m_pGraphicx = nullptr;
    int m_nFrames = 0;
    bool m_bDumped = true;
};

}  // namespace uitest

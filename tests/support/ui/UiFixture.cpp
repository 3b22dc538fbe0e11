/*
 * Builds a window manager with its font and graphics plug-ins for a test, feeds it input and reads
 * back the pixels it draws. SetUp has to succeed first, because input and drawing both go through
 * the manager it creates. Pixels flow from Render, which fills and draws the frame, to Pixel, and
 * Bounds scans through Pixel. Render and Pixel share a dumped flag and a frame count, so reading
 * many pixels dumps a frame once.
 */
#include "tests/support/ui/UiFixture.h"

#include <algorithm>

#include "base/ekRegistry.h"
#include "platform/MessageBox.h"
#include "platform/window/WinMessage.h"
#include "tests/support/FrameDump.h"
#include "tools/mgff/MgffWriter.h"
#include "ui/core/wsImeContext.h"

namespace uitest {
namespace {

// RecordBeep is hooked in as a plain function with no object behind it, so its list is shared by
// the process and SetUp has to empty it.
std::vector<int>& Beeps() {
    static std::vector<int> beeps;
    return beeps;
}

void RecordBeep(int type) { Beeps().push_back(type); }

// The caller gets a borrowed pointer and must not release it; null means CreateObject failed and
// nothing was registered.
template <class T>
T* CreatePublished(IICF* registry, const char* className, const char* interfaceName, int version) {
    auto* object = static_cast<T*>(registry->CreateObject(className, interfaceName, version));
    if (object) {
        registry->RegisterObject(object, interfaceName);
        object->Release();  // the registry keeps it
    }
    return object;
}

}  // namespace

ekSpritePtr SolidSprite(int w, int h, uint16_t colour) {
    ekSpriteBuilder b(w, h);
    const std::vector<uint16_t> row(size_t(w), colour);
    for (int y = 0; y < h; ++y) {
        b.Pixels(row.data(), w);
        b.EndRow();
    }
    return b.Finish();
}

void UiFixture::SetUp() {
    Beeps().clear();
    platform::setBeepHook(&RecordBeep);
    ekCreateRegistry();
    IICF* registry = ekGetRegistry();
    ASSERT_NE(nullptr, registry);
    ASSERT_EQ(1, ekLoadLib("glyphora"));
    ASSERT_EQ(1, ekLoadLib("pixelane"));
    m_pFont = CreatePublished<IWinFont>(registry, "font", "IWinFont", 2);
    ASSERT_NE(nullptr, m_pFont);
    ASSERT_EQ(1, m_pFont->CreateFont(134, 400, nullptr));
    m_pGraphicx = CreatePublished<IGraphicx>(registry, "graphics", "IGraphicx", 1);
    ASSERT_NE(nullptr, m_pGraphicx);

    m_pMgr = std::make_unique<wsWndMgr>();
    const ekSize desktop{kWidth, kHeight};
    const ekRect clip{0, 0, kWidth, kHeight - 32};
    // Room for every dialog of the map UI at once, as the game has.
    ASSERT_EQ(1, m_pMgr->Init(nullptr, 1u << 25, 2048, &desktop, &clip));
}

// googletest calls this even when an ASSERT cut SetUp short, so the manager and the registry may
// both be missing here.
void UiFixture::TearDown() {
    // The manager goes first: the checks below look at what its windows leave behind, and the
    // registry that holds the font and graphics is released after it.
    m_pMgr.reset();
    EXPECT_EQ(nullptr, g_pFocusCtrl);
    EXPECT_EQ(nullptr, g_pMouseOverCtrl);
    EXPECT_EQ(nullptr, g_pPressedCtrl);
    EXPECT_FALSE(m_report.has("图片资源没有释放")) << "an image was not released";
    // Cleared even after a failed check, so one test's stale pointers don't reach the next.
    g_pFocusCtrl = g_pMouseOverCtrl = g_pPressedCtrl = nullptr;
    wsImeContext::Reset();
    if (IICF* registry = ekGetRegistry())
        registry->Release();
    platform::setBeepHook(nullptr);
}

std::string UiFixture::Image(const std::string& name, int w, int h, const std::vector<uint16_t>& frameColours) {
    // Owns the sprites that frames points to, so it must live until the other overload has built
    // the file.
    std::vector<ekSpritePtr> sprites;
    std::vector<const ekSprite*> frames;
    for (uint16_t colour : frameColours) {
        sprites.push_back(SolidSprite(w, h, colour));
        frames.push_back(sprites.back().get());
    }
    return Image(name, frames);
}

std::string UiFixture::Image(const std::string& name, const std::vector<const ekSprite*>& frames) {
    std::vector<mgff::Frame> records;
    for (const ekSprite* s : frames) {
        mgff::Frame f;
        f.sprite = s;
        records.push_back(f);
    }
    std::string bytes;
    // EXPECT, since ASSERT can't be used in a function that returns a value; after a failure the
    // path is still returned.
    EXPECT_TRUE(mgff::BuildMgff(records, mgff::Options(), &bytes)) << name;
    m_dir.write("UIGame/test/" + name + ".mgff", bytes);
    return "UIGame\\test\\" + name + ".mgff";
}

// Leaves two files with the same bytes and returns the path of the one under UIGame\test, not the
// path argument.
std::string UiFixture::ImageAt(const std::string& path, const std::string& name, int w, int h,
                               const std::vector<uint16_t>& frameColours) {
    std::string image = Image(name, w, h, frameColours);
    m_dir.write(path, m_dir.read("UIGame/test/" + name + ".mgff"));
    return image;
}

int UiFixture::Mouse(uint32_t code, int x, int y, uint32_t modifiers) {
    return m_pMgr->OnEvent(code, wsPackPoint(x, y), modifiers);
}

int UiFixture::Click(int x, int y) {
    Mouse(kLButtonDown, x, y);
    return Mouse(kLButtonUp, x, y);
}

// The code goes in twice, as the event and as its first parameter, where a mouse event has its
// packed point.
int UiFixture::Key(uint32_t code, uint32_t modifiers) { return m_pMgr->OnEvent(code, code, modifiers); }

int UiFixture::Message(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return m_pMgr->DispatchWinMessage(nullptr, message, wParam, lParam);
}

void UiFixture::Type(const std::string& bytes) {
    // Unsigned matters: as a signed char, byte 0xD6 would be -42 and widen to a huge wParam
    // instead of 214.
    for (unsigned char c : bytes)
        Message(platform::kWmChar, c, 1);
}

uint32_t UiFixture::Now() const { return ekGetTime(); }

void UiFixture::Render(unsigned deltaMs, uint16_t background) {
    m_frame.fill(background);
    // The clock moves before drawing, so the windows are drawn at the new time.
    m_time.Advance(deltaMs);
    m_pMgr->Render(m_frame.get(), deltaMs);
    ++m_nFrames;
    m_bDumped = false;
}

uint16_t UiFixture::Pixel(int x, int y) {
    if (!m_bDumped)
        DumpFrame();
    return m_frame.at(x, y);
}

ekRect UiFixture::Bounds(const ekRect& area, uint16_t colour) {
    ekRect box{0, 0, 0, 0};
    bool found = false;
    // Clamped to the frame, so an area reaching past its edges is fine.
    for (int y = std::max(0, area.top); y < std::min(kHeight, area.bottom); ++y)
        for (int x = std::max(0, area.left); x < std::min(kWidth, area.right); ++x) {
            if (Pixel(x, y) != colour)
                continue;
            // The first match seeds the box; otherwise the zeros would hold left and top at 0.
            // Matches at (10, 20) and (14, 22) give {10, 20, 15, 23}.
            if (!found)
                box = ekRect{x, y, x + 1, y + 1};
            found = true;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
}

void UiFixture::DumpFrame() {
    m_bDumped = true;
    // Null outside a running test, so call this from within one. The name comes out like
    // "ButtonTest.PressedLook-1" after one Render.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" +
                             std::to_string(m_nFrames);
    ektest::DumpFrame(m_frame.buffer, name);
}

const std::vector<int>& UiFixture::beeps() const { return Beeps(); }

}  // namespace uitest

#include "tools/samplefolder/SampleBoxes.h"

#include <memory>
#include <string>

#include "engine/raster/ekPixelBufferOps.h"
#include "tools/samplefolder/CaptionFont.h"
#include "tools/samplefolder/SampleImages.h"

namespace samplefolder {

namespace {

constexpr uint16_t kPanel = 0x3186, kButton = 0x0210, kFieldColour = 0x0841, kFieldRim = 0x8C71;

uint16_t Lighter(uint16_t c, int step) {
    int r = (c >> 11) + step, g = ((c >> 5) & 63) + 2 * step, b = (c & 31) + step;
    r = r > 31 ? 31 : r;
    g = g > 63 ? 63 : g;
    b = b > 31 ? 31 : b;
    const uint16_t out = uint16_t(r << 11 | g << 5 | b);
    return out == kSeeThrough ? uint16_t(kSeeThrough - 1) : out;
}

struct Words {
    const char* text;
    int x, y, w, h;
    int size = 12;
    uint16_t colour = kCaptionColour;
};
struct Field {
    int x, y, w, h;
};

class BoxPainter {
public:
    explicit BoxPainter(std::vector<ekArchiveItem>* out) : m_pOut(out) {}

    // A panel with a lighter rim, its fields framed and its words on it.
    void Panel(const std::string& name, int w, int h, uint16_t colour, const std::vector<Field>& fields,
               const std::vector<Words>& words) {
        if (Has(name))
            return;
        ekPixelBuffer* picture = ekCreatePixelBuffer(w, 2 * w, h);
        if (!picture)
            return;
        const uint16_t rim = Lighter(colour, 8);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture->rows[y][x] = x == 0 || y == 0 || x == w - 1 || y == h - 1 ? rim : colour;
        for (const Field& f : fields)
            for (int y = f.y; y < f.y + f.h && y < h; ++y)
                for (int x = f.x; x < f.x + f.w && x < w; ++x) {
                    const bool edge = x == f.x || y == f.y || x == f.x + f.w - 1 || y == f.y + f.h - 1;
                    picture->rows[y][x] = edge ? kFieldRim : kFieldColour;
                }
        if (!words.empty() && !m_pFont)
            m_pFont = std::make_unique<CaptionFont>();
        for (const Words& t : words) m_pFont->Draw(picture, t.text, t.x, t.y, t.w, t.h, t.size, t.colour);
        m_pOut->push_back({name, MgffOf({{picture, 0, 0}}), {}});
        ekFreePixelBuffer(&picture);
    }
    // One picture per state name, a shade darker each, every one captioned.
    void Button(const std::string& folder, const std::string& stem, const std::vector<std::string>& states, int w,
                int h, const char* caption, int size = 12) {
        uint16_t colour = kButton;
        for (const std::string& state : states) {
            Panel(folder + stem + state + ".mgff", w, h, colour, {}, {{caption, 0, 0, w, h, size}});
            colour = Lighter(colour, 3);
        }
    }

private:
    bool Has(const std::string& name) const {
        for (const ekArchiveItem& item : *m_pOut)
            if (item.name == name)
                return true;
        return false;
    }

    std::vector<ekArchiveItem>* m_pOut;
    std::unique_ptr<CaptionFont> m_pFont;
};

const std::vector<std::string> kBracketFour = {"(normal)", "(pass)", "(down)", "(disable)"};
const std::vector<std::string> kBracketThree = {"(normal)", "(pass)", "(down)"};
const std::vector<std::string> kWordFour = {"Normal", "Active", "Pressed", "Disabled"};
const std::vector<std::string> kWordThree = {"Normal", "Active", "Pressed"};

void CommonRes(BoxPainter& p) {
    const std::string confirm = "UIGame\\UICommonRes\\确定取消框\\";
    // The owner writes its question at (64, 22); the invitation's at (26, 22).
    p.Panel(confirm + "背景.mgff", 211, 95, kPanel, {}, {{"确认", 0, 3, 211, 16, 12, kTitleColour}});
    p.Panel(confirm + "邀请.mgff", 211, 95, 0x2A69, {}, {{"邀请", 0, 3, 211, 16, 12, kTitleColour}});
    p.Button(confirm, "确定", kBracketFour, 46, 19, "确定");
    p.Button(confirm, "取消", kBracketThree, 46, 19, "取消");

    const std::string desc = "UIGame\\UICommonRes\\描述输入框\\";
    p.Panel(desc + "背景.mgff", 214, 148, kPanel, {{10, 10, 193, 111}}, {});
    p.Button(desc, "确定", kBracketThree, 16, 13, "√");
    p.Button(desc, "取消", kBracketThree, 16, 13, "×");

    const std::string name = "UIGame\\UICommonRes\\名称输入框\\";
    p.Panel(name + "背景.mgff", 164, 84, kPanel, {{13, 29, 136, 19}}, {});
    p.Button(name, "确定", kBracketThree, 46, 19, "确定");
    p.Button(name, "取消", kBracketThree, 46, 19, "取消");

    const std::string use = "UIGame\\UICommonRes\\使用或装备框\\";
    p.Panel(use + "bg.mgff", 211, 95, kPanel, {}, {{"使用还是装备?", 0, 6, 211, 16, 12, kTitleColour}});
    p.Button(use, "装备", kBracketFour, 48, 21, "装备");
    p.Button(use, "使用", kBracketFour, 48, 21, "使用");
    p.Button(use, "取消", kBracketFour, 48, 21, "取消");
}

void Quantity(BoxPainter& p) {
    const std::string q = "UIGame\\UISysModalQuantity\\";
    // The edit at (25, 52) 68 x 12, the money's at (21, 52) 73 x 12.
    p.Panel(q + "BackGroundQuantity.mgff", 145, 124, kPanel, {{23, 50, 72, 16}},
            {{"数量", 10, 10, 127, 26, 14, kTitleColour}});
    p.Panel(q + "BackGroundMoney.mgff", 145, 124, kPanel, {{19, 50, 77, 16}},
            {{"金钱", 10, 10, 127, 26, 14, kTitleColour}});
    p.Button(q, "NumberUpButton", kWordThree, 15, 12, "▲", 10);
    p.Button(q, "NumberDownButton", kWordThree, 15, 12, "▼", 10);
    p.Button(q, "MaxValueButton", kWordThree, 25, 22, "最大");
    p.Button(q, "OK", kWordThree, 44, 18, "确定");
    p.Button(q, "Cancel", kWordThree, 44, 18, "取消");

    const std::string t = "UIGame\\UIThrowAwayItem\\";
    p.Panel(t + "ThrowAwayItemBG.mgff", 211, 95, kPanel, {}, {{"丢弃", 0, 3, 211, 16, 12, kTitleColour}});
    p.Button(t, "confirm", kWordFour, 46, 19, "确定");
    p.Button(t, "Cancel", kWordThree, 46, 19, "取消");
}

}  // namespace

void AddCommonBoxImages(std::vector<ekArchiveItem>* items) {
    if (!items)
        return;
    BoxPainter painter(items);
    CommonRes(painter);
    Quantity(painter);
}

}  // namespace samplefolder

/*
 * Draws the client's sample pictures as plain panels, boxes and captions, and encodes them as MGFF
 * bytes. A Look describes a picture; Painter::Mgff paints each of its frames into a 16-bit pixel
 * buffer, turns it into a sprite and hands the sprites to Encode. The functions from Logo to
 * Cursors are mostly tables of names, sizes and colours, which InterfaceImages runs through one
 * Painter, so they share its item list and font. PanelMgff, MgffOf and PaintedMgff give the bare
 * bytes to other modules. The names are what pictures are found by, so their odd spellings are
 * kept exactly.
 */
#include "tools/samplefolder/SampleImages.h"

#include <cstdio>
#include <memory>
#include <tuple>

#include "client/world/GameCursor.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteBuilder.h"
#include "tools/mgff/MgffWriter.h"
#include "tools/samplefolder/CaptionFont.h"

namespace samplefolder {

namespace {

// Pixels of this value are given to ekEncodeSprite as the key and come out see-through; a colour
// that has to be seen must differ from it.
constexpr uint16_t kKey = kSeeThrough;
// The inside of a field, where an edit's white text goes, and its rim.
constexpr uint16_t kFieldColour = 0x0841;
constexpr uint16_t kFieldRim = 0x8C71;

// Works on 5-6-5 colours. Green has one bit more, so it moves two for each step of red and blue.
// Each part stops at its own maximum instead of spilling into its neighbour: 0x3186 (6, 12, 6)
// with step 8 gives (14, 28, 14), which is 0x738E. Only the upper end is held, so step must not be
// negative.
uint16_t Lighter(uint16_t c, int step) {
    int r = (c >> 11) + step, g = ((c >> 5) & 63) + 2 * step, b = (c & 31) + step;
    r = r > 31 ? 31 : r;
    g = g > 63 ? 63 : g;
    b = b > 31 ? 31 : b;
    return uint16_t(r << 11 | g << 5 | b);
}

// A colour one step off the see-through key, so that it shows.
uint16_t Shown(uint16_t c) { return c == kKey ? 0xF81E : c; }

// One text of a picture, centred in its box.
struct Text {
    // Only the pointer is kept, so the characters must live until the Look has been painted. A
    // literal does; the c_str() of a temporary does only when the picture is added in the same
    // statement.
    const char* text;
    int x, y, w, h;
    int size = 12;
    uint16_t colour = kCaptionColour;
};
// A box drawn into a picture: the frame of an edit field, or a check box.
struct Box {
    // In pixels of the picture, from its top left corner; the far edge is at x + w - 1 and y + h -
    // 1.
    int x, y, w, h;
};

// What one picture shows.
struct Look {
    // Both sizes start at 0 and have to be set before painting; Captioned does this for most
    // pictures.
    int width = 0, height = 0;
    uint16_t colour = 0;
    // Each further frame repeats the boxes and texts on a lighter panel.
    int frames = 1;
    std::vector<Box> boxes;
    std::vector<Text> texts;
    bool seeThrough = false;  // no panel: only the boxes and texts show
};

// A whole-picture caption.
Look Captioned(int width, int height, uint16_t colour, const char* caption, int size = 12) {
    // A null caption gives a bare panel without texts, which many callers then fill with their own
    // list. The caption's box is the whole picture, so it is centred in it.
    Look look;
    look.width = width;
    look.height = height;
    look.colour = colour;
    if (caption)
        look.texts.push_back({caption, 0, 0, width, height, size});
    return look;
}

// Joins the sprites into one file. Sprites beyond the end of anchors take the default anchor, so
// an empty list will do for pictures drawn from their corner. The frames hold bare pointers into
// sprites, which must therefore outlive the call to BuildMgff; here the caller's vector sees to
// that.
std::string Encode(const std::vector<ekSpritePtr>& sprites, const std::vector<mgff::Frame>& anchors,
                   uint32_t version = kMGFFDirect) {
    std::vector<mgff::Frame> frames;
    for (size_t i = 0; i < sprites.size(); ++i) {
        // One missing sprite gives up the whole picture. An empty string is the sign of failure
        // throughout, also when BuildMgff refuses.
        if (!sprites[i])
            return std::string();
        mgff::Frame f = i < anchors.size() ? anchors[i] : mgff::Frame();
        f.sprite = sprites[i].get();
        frames.push_back(f);
    }
    mgff::Options options;
    options.version = version;
    std::string bytes;
    return mgff::BuildMgff(frames, options, &bytes) ? bytes : std::string();
}

// Writes every pixel, so nothing depends on what a new buffer holds. Border and inside both go
// through Shown, so a panel has no holes even when its colour is the key. For white the border
// can't get lighter and is the same as the inside.
void PaintPanel(ekPixelBuffer* picture, uint16_t colour) {
    const uint16_t border = Shown(Lighter(colour, 8)), inside = Shown(colour);
    const int w = picture->width, h = picture->height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture->rows[y][x] = x == 0 || y == 0 || x == w - 1 || y == h - 1 ? border : inside;
}

void PaintBox(ekPixelBuffer* picture, const Box& box) {
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            // Parts of a box outside the picture are skipped, since rows has no such pixels. The
            // rim follows the box's own edges, so a box that is cut off has no rim on that side.
            if (x < 0 || y < 0 || x >= picture->width || y >= picture->height)
                continue;
            const bool rim = x == box.x || y == box.y || x == box.x + box.w - 1 || y == box.y + box.h - 1;
            picture->rows[y][x] = rim ? kFieldRim : kFieldColour;
        }
}

// Paints the looks of the sample pictures, their texts through the font.
class Painter {
public:
    // The list belongs to the caller and must outlive the painter. Add also reads it, to find
    // names that are there already, so items a caller put in beforehand count as well.
    explicit Painter(std::vector<ekArchiveItem>* out) : m_pOut(out) {}

    // The picture of each frame, a shade lighter each.
    std::string Mgff(const Look& look) {
        std::vector<ekSpritePtr> sprites;
        for (int i = 0; i < look.frames; ++i) {
            // The second argument is the length of a row in bytes, two for each 16-bit pixel.
            ekPixelBuffer* picture = ekCreatePixelBuffer(look.width, 2 * look.width, look.height);
            if (!picture)
                return std::string();
            // A see-through picture starts out as key colour all over and takes no panel, so its
            // frames are all alike and its colour field goes unused. Otherwise frame i is
            // lightened by 2 * i: for 0xFD20 (31, 41, 0), frame 3 is 0xFEA6 (31, 53, 6), with red
            // already at its top.
            if (look.seeThrough)
                for (int y = 0; y < look.height; ++y)
                    for (int x = 0; x < look.width; ++x) picture->rows[y][x] = kKey;
            else
                PaintPanel(picture, Lighter(look.colour, 2 * i));
            // Boxes come before texts, so that a tick or a caption lies on top of its box.
            for (const Box& box : look.boxes) PaintBox(picture, box);
            // The font is made once, at the first Look with texts, and kept for the later ones. A
            // painter that draws only panels never makes one, and the loop below uses the pointer
            // only when there is a text.
            if (!look.texts.empty() && !m_pFont)
                m_pFont = std::make_unique<CaptionFont>();
            for (const Text& t : look.texts) m_pFont->Draw(picture, t.text, t.x, t.y, t.w, t.h, t.size, t.colour);
            // The pixels are needed only until the sprite is made, so each frame's buffer is freed
            // before the next one is created.
            sprites.push_back(ekEncodeSprite(picture, kKey));
            ekFreePixelBuffer(&picture);
        }
        return Encode(sprites, {});
    }

    // Adds the picture under name unless a picture of that name is there.
    void Add(const std::string& name, const Look& look) {
        // The names are compared exactly, and the first picture of a name wins; the later one is
        // not painted at all. A Look that fails to encode still adds its item, with empty bytes.
        for (const ekArchiveItem& item : *m_pOut)
            if (item.name == name)
                return;
        m_pOut->push_back({name, Mgff(look), {}});
    }
    void Add(const std::string& name, int width, int height, uint16_t colour, int frames = 1) {
        Look look = Captioned(width, height, colour, nullptr);
        look.frames = frames;
        Add(name, look);
    }
    // "<stem>(normal).mgff" and the other states, e.g. {"pass", "down",
    // "disable"}, each a shade darker, every one with the caption.
    void Button(const std::string& stem, const std::vector<std::string>& states, int width, int height,
                const char* caption, int size = 12) {
        // The normal picture is always added and must not be listed in states. Its colour 0x0210
        // lies between those of the first and third states: {"pass", "down", "disable"} get
        // 0x0318, 0x0210 and 0x0108, so the second state looks like the normal one.
        Add(stem + "(normal).mgff", Captioned(width, height, 0x0210, caption, size));
        uint16_t colour = 0x0318;
        for (const std::string& state : states) {
            Add(stem + "(" + state + ").mgff", Captioned(width, height, colour, caption, size));
            // Takes 8 from green and 8 from blue without a borrow between them. That holds for
            // three states; a fourth would be black, and a fifth would wrap round.
            colour = uint16_t(colour - 0x0108);
        }
    }
    // An outline of border pixels, see-through inside: the masks laid over
    // a role slot leave its picture and texts to be seen. From row fillFrom
    // down the inside is filled with fill.
    void Outline(const std::string& name, int width, int height, uint16_t colour, int border, int fillFrom = -1,
                 uint16_t fill = 0) {
        // Unlike Add, this doesn't look for an item of the same name, so each name may be outlined
        // only once. When no buffer can be had, no item is added.
        ekPixelBuffer* picture = ekCreatePixelBuffer(width, 2 * width, height);
        if (!picture)
            return;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The edge is border pixels thick on all four sides and is tested first, so the
                // fill never covers it.
                const bool edge = x < border || y < border || x >= width - border || y >= height - border;
                // With the default fillFrom of -1 nothing is filled. The edge and the fill go
                // through Shown, while the rest is set to the key on purpose so that what lies
                // below stays seen.
                picture->rows[y][x] = edge ? Shown(colour) : fillFrom >= 0 && y >= fillFrom ? Shown(fill) : kKey;
            }
        std::vector<ekSpritePtr> sprites;
        sprites.push_back(ekEncodeSprite(picture, kKey));
        ekFreePixelBuffer(&picture);
        m_pOut->push_back({name, Encode(sprites, {}), {}});
    }

    // A 12 x 16 mouse arrow, its point at the top left, rimmed in black;
    // each frame a shade darker.
    void Arrow(const std::string& name, uint16_t colour, int frames) {
        // Draws the arrow by a rule for each row instead of a bitmap, and adds it without a check
        // for a double name. A buffer that can't be had drops the whole cursor, not just one
        // frame.
        constexpr int kW = 12, kH = 16;
        std::vector<ekSpritePtr> sprites;
        for (int i = 0; i < frames; ++i) {
            ekPixelBuffer* picture = ekCreatePixelBuffer(kW, 2 * kW, kH);
            if (!picture)
                return;
            const uint16_t fill = Shown(uint16_t(colour - 0x0841 * 2 * i));
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    // The head: rows 0..11 widening to 9 pixels; the tail
                    // leaning down to the right below it.
                    const int head = y < 12 ? y * 8 / 11 + 1 : 0;
                    // The head is y * 8 / 11 + 1 pixels wide in whole numbers: 1 in row 0, 4 in
                    // row 5, 9 in row 11. The tail is three pixels wide and starts at column 3 in
                    // row 9 and at column 6 in row 15. The -10 puts it left of the picture in the
                    // rows above.
                    const int tail = y >= 9 ? 3 + (y - 9) / 2 : -10;
                    // In rows 9 to 11 the tail lies wholly within the head, so it shows from row
                    // 12 on. That is why the rim below takes the tail's edges only outside the
                    // head; otherwise black lines would run through the head's fill.
                    const bool inHead = x < head, inTail = x >= tail && x < tail + 3;
                    const bool rim = (inHead && (x == 0 || x == head - 1 || y == 11)) ||
                                     (inTail && !inHead && (x == tail || x == tail + 2 || y == kH - 1));
                    picture->rows[y][x] = !inHead && !inTail ? kKey : rim ? 0x0000 : fill;
                }
            sprites.push_back(ekEncodeSprite(picture, kKey));
            ekFreePixelBuffer(&picture);
        }
        m_pOut->push_back({name, Encode(sprites, {}), {}});
    }

private:
    // Not owned.
    std::vector<ekArchiveItem>* m_pOut;
    std::unique_ptr<CaptionFont> m_pFont;  // made for the first text
};

// The states besides "normal", which Button adds by itself; hence four pictures from three words.
// The words go into the picture names letter by letter.
const std::vector<std::string> kFour = {"pass", "down", "disable"};
// The same states with the other spelling of the last one. The two lists can't be exchanged, since
// each picture has to carry the name it is asked for by.
const std::vector<std::string> kFourTable = {"pass", "down", "distable"};
const std::vector<std::string> kThree = {"pass", "down"};

// A check box: its frame, with the tick when checked.
Look CheckBox(int width, int height, uint16_t colour, bool ticked) {
    // The picture is see-through, but the box is filled, so only the one pixel left free round it
    // lets the ground show. The tick is a text in the given colour; without it the colour has no
    // effect.
    Look look;
    look.width = width;
    look.height = height;
    look.seeThrough = true;
    look.boxes.push_back({1, 1, width - 2, height - 2});
    if (ticked)
        look.texts.push_back({"√", 0, 0, width, height, 12, colour});
    return look;
}

// The three backgrounds share one layout that hangs on the middle of the height. At 800 x 600 the
// title's box starts at y 180 and is 40 high, and the second line follows at y 228, eight pixels
// below it.
void Logo(Painter& p) {
    const std::string logo = "UIGame\\UILogin\\Logoscreen\\";
    for (const auto& [name, w, h] : {std::tuple<const char*, int, int>{"背景640", 640, 480}, {"背景800", 800, 600},
                                    {"背景1024", 1024, 768}}) {
        Look back = Captioned(w, h, 0x2104, nullptr);
        // Above the start button, which stands in the middle.
        back.texts.push_back({"塔恩维克", 0, h / 2 - 120, w, 40, 32, kTitleColour});
        back.texts.push_back({"示例客户端目录", 0, h / 2 - 72, w, 20, 16});
        p.Add(logo + name + ".mgff", back);
    }
    Look bulletin = Captioned(295, 135, 0x18C3, nullptr);
    // Assigning the list replaces all texts at once. Fields left out at the end of an entry take
    // their defaults, here the caption colour.
    bulletin.texts = {{"公告", 0, 6, 295, 20, 16, kTitleColour},
                      {"欢迎来到塔恩维克!", 0, 40, 295, 16},
                      {"测试服务器在本机运行,", 0, 64, 295, 16},
                      {"任意帐号和密码都能登录。", 0, 84, 295, 16}};
    p.Add(logo + "bulletin.mgff", bulletin);
    // Written out rather than done by Button, because the state words here are "nor", "pass" and
    // "down", and "nor" is not the "(normal)" Button would add.
    for (const auto& [state, colour] : {std::pair<const char*, uint16_t>{"nor", 0x0210}, {"pass", 0x0318}, {"down", 0x0108}})
        p.Add(logo + "开始按钮(" + state + ").mgff", Captioned(148, 36, colour, "进入游戏", 16));
}

// Each panel is painted with its labels and the frames of its edit fields, while the buttons are
// pictures of their own laid over it. The places of boxes and texts therefore have to match where
// the client puts its controls.
void Login(Painter& p) {
    const std::string login = "UIGame\\UILogin\\";
    p.Add(login + "登录界面bg640.mgff", 640, 480, 0x1082);
    p.Add(login + "登录界面bg800.mgff", 800, 600, 0x1082);
    p.Add(login + "登录界面bg1024.mgff", 1024, 768, 0x1082);

    // The log-in dialog: the account at (80, 32) and the password at
    // (80, 71), 130 x 21 each; the save box at (214, 27).
    Look dialog = Captioned(285, 172, 0x3186, nullptr);
    // Each frame is three pixels wider than its edit on the left and right and two higher above
    // and below: the account edit at (80, 32), 130 x 21, gets the box (77, 30), 136 x 25. The rim
    // thus stays outside the edit.
    dialog.boxes = {{77, 30, 136, 25}, {77, 69, 136, 25}};
    dialog.texts = {{"帐号登录", 0, 6, 285, 16, 14, kTitleColour},
                    {"帐号", 20, 32, 54, 21},
                    {"密码", 20, 71, 54, 21},
                    {"保存", 240, 27, 40, 28}};
    p.Add(login + "登入框(bg).mgff", dialog);
    p.Button(login + "登入按钮-确定", kFour, 70, 33, "登录", 14);
    p.Button(login + "登入按钮-退出", kFour, 70, 33, "退出", 14);
    p.Add(login + "帐号保存(钩).mgff", CheckBox(26, 28, 0x07E0, true));
    p.Add("UIGame\\UIUpdataCheck\\checkbox-未选中-登入.mgff", CheckBox(26, 28, 0x07E0, false));

    // Cannot connect: OK (left) goes back to the log-in, Cancel quits.
    Look failed = Captioned(223, 139, 0x3186, nullptr);
    failed.texts = {{"连接失败", 0, 8, 223, 16, 14, kTitleColour},
                    {"无法连接游戏服务器。", 0, 38, 223, 16},
                    {"重试,还是退出游戏?", 0, 60, 223, 16}};
    p.Add(login + "连接服务器失败.mgff", failed);
    p.Button(login + "按钮-确定", kFour, 55, 27, "重试");
    p.Button(login + "按钮-取消", kFour, 55, 27, "退出游戏");

    // The texts end at y 584 of 900; the rest of the tall picture is bare panel.
    Look credits = Captioned(300, 900, 0x18C3, nullptr);
    credits.texts = {{"制作团队", 0, 40, 300, 24, 20, kTitleColour},
                     {"塔恩维克 示例客户端", 0, 100, 300, 20, 16},
                     {"程序", 0, 180, 300, 20, 16, kTitleColour},
                     {"塔恩维克开发组", 0, 210, 300, 20, 16},
                     {"美术", 0, 290, 300, 20, 16, kTitleColour},
                     {"生成的示例图片", 0, 320, 300, 20, 16},
                     {"测试", 0, 400, 300, 20, 16, kTitleColour},
                     {"本机测试服务器", 0, 430, 300, 20, 16},
                     {"谢谢游玩!", 0, 560, 300, 24, 20, kTitleColour}};
    p.Add(login + "制作团队公用.mgff", credits);
    const std::string functions = login + "功能按钮\\";
    p.Button(functions + "按钮-注册账号", kFour, 139, 35, "注册帐号", 14);
    p.Button(functions + "按钮-点卡充值", kFour, 139, 35, "点卡充值", 14);
    p.Button(functions + "按钮-制作团队", kFour, 139, 35, "制作团队", 14);
    p.Button(functions + "按钮-返回", kFour, 139, 35, "退出游戏", 14);

    // The soft keyboard: its title in the caption strip, the close key at
    // (315, 9) drawn on the background (the key has no picture of its own);
    // the character keys are blank, their characters drawn over them.
    const std::string keys = "UIGame\\UISoftKeyboard\\";
    Look board = Captioned(345, 141, 0x2945, nullptr);
    // With no picture for the close key, its box and the "×" have to lie exactly on the key's 19 x
    // 19 pixels, so both use the same numbers.
    board.boxes = {{315, 9, 19, 19}};
    board.texts = {{"软键盘", 4, 0, 120, 30, 12, kTitleColour}, {"×", 315, 9, 19, 19}};
    p.Add(keys + "软键盘按钮-bg.mgff", board);
    p.Button(keys + "软键盘按钮", kFour, 59, 33, "软键盘");
    // The null caption leaves the keys blank.
    p.Button(keys + "软键盘按钮-空", kThree, 19, 19, nullptr);
    p.Button(keys + "软键盘按钮-enter", kThree, 76, 38, "确定", 14);
    p.Button(keys + "软键盘按钮-capslock", kThree, 57, 19, "大小写");
    p.Button(keys + "软键盘按钮-退格", kThree, 57, 38, "退格", 14);
}

// A face for head picture i: skin, hair, eyes, and the number under it.
Look Head(int i, bool woman) {
    // i must be 0 to 24, the range of kNumbers. Adding 0x0841 raises red and blue by one and green
    // by two, so each head has its own shade: the last one is 0xE618 (28, 48, 24), and no part
    // overflows into the next.
    Look look = Captioned(57, 57, uint16_t(0x2000 + 0x0841 * i), nullptr);
    static const char* const kNumbers[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                           "10", "11", "12", "13", "14", "15", "16", "17", "18",
                                           "19", "20", "21", "22", "23", "24", "25"};
    // The number shown is i + 1, while the file names count from 0, so picture "00" shows a 1.
    look.texts = {{woman ? "女" : "男", 0, 8, 57, 20, 16, kTitleColour}, {kNumbers[i], 0, 32, 57, 16, 12}};
    return look;
}

// Covers every dialog of the role screen in turn: creating, deleting, restoring and renaming a
// role, the protection password, the lock notice, the menu and the role slots.
void Roles(Painter& p) {
    // Create a role: the name at (71, 20), the sex boxes at (90, 57) and
    // (148, 57), the head arrows at y 116, the hair arrows at y 188.
    const std::string create = "UIGame\\UICreateRole\\";
    Look dialog = Captioned(220, 300, 0x3186, nullptr);
    // The sex boxes are one pixel larger on each side than the 19 x 18 check box pictures: the one
    // at (90, 57) gets the frame (89, 56), 21 x 20. A tick laid over it leaves the painted rim
    // visible.
    dialog.boxes = {{68, 18, 122, 25}, {89, 56, 21, 20}, {147, 56, 21, 20}};
    dialog.texts = {{"创建角色", 0, 1, 220, 16, 12, kTitleColour},
                    {"名字", 12, 20, 54, 21},
                    {"性别", 12, 57, 54, 18},
                    {"男", 111, 57, 18, 18},
                    {"女", 169, 57, 18, 18},
                    {"头像", 12, 116, 54, 21},
                    {"发型", 12, 188, 54, 21},
                    {"更换", 88, 188, 76, 21}};
    p.Add(create + "创建角色.mgff", dialog);
    p.Button(create + "按钮-左翻", kFourTable, 21, 21, "←");
    p.Button(create + "按钮-右翻", kFourTable, 21, 21, "→");
    p.Button(create + "按钮-删除角色确定", kFour, 55, 27, "确定");
    p.Button(create + "按钮-删除角色取消", kFour, 55, 27, "取消");
    // Both boxes show a frame before either is checked; hovering lights it.
    Look hover = CheckBox(19, 18, kTitleColour, false);
    // Replaces the box CheckBox set one pixel in by one that fills the picture, so the hovered
    // frame differs from the plain one in size, not in colour.
    hover.boxes = {{0, 0, 19, 18}};
    p.Add("UIGame\\UIUpdataCheck\\checkbox-创建人物-over.mgff", hover);
    p.Add("UIGame\\UIUpdataCheck\\checkbox-选中-创建人物.mgff", CheckBox(19, 18, 0x07E0, true));
    for (const char* sex : {"menheadimage", "womenheadimage"})
        for (int i = 0; i < 25; ++i) {
            // Only the first letter tells the two folders apart. Each head is added four times,
            // once for the create dialog and once for each of three button states, all looking the
            // same: 2 x 25 x 4 = 200 pictures.
            const bool woman = sex[0] == 'w';
            char name[128];
            std::snprintf(name, sizeof name, "%s%s\\%02d.mgff", create.c_str(), sex, i);
            p.Add(name, Head(i, woman));
            for (const char* state : {"normal", "pass", "down"}) {
                std::snprintf(name, sizeof name, "UIGame\\UIHeadImage\\%s\\%02d(%s).mgff", sex, i, state);
                p.Add(name, Head(i, woman));
            }
        }

    // The confirmations: their buttons at y 92, OK left, Cancel right.
    const std::string del = "UIGame\\UIDeleteRole\\";
    Look deleting = Captioned(223, 139, 0x3186, nullptr);
    deleting.texts = {{"删除角色", 0, 8, 223, 16, 14, kTitleColour},
                      {"确定要删除这个角色吗?", 0, 38, 223, 16},
                      {"七天之内还可以恢复。", 0, 60, 223, 16}};
    p.Add(del + "删除角色.mgff", deleting);
    p.Button(del + "按钮-删除角色确定", kFour, 55, 27, "确定");
    p.Button(del + "按钮-删除角色取消", kFour, 55, 27, "取消");

    const std::string restore = "UIGame\\UIRestoreRole\\";
    Look restoring = Captioned(223, 139, 0x3186, nullptr);
    restoring.texts = {{"恢复角色", 0, 8, 223, 16, 14, kTitleColour},
                       {"确定要恢复这个角色吗?", 0, 38, 223, 16},
                       {"恢复后不再删除。", 0, 60, 223, 16}};
    p.Add(restore + "恢复角色.mgff", restoring);
    // The state stands behind a dash here and not in brackets, so Button can't make these names.
    // All four states share one colour.
    for (const char* state : {"normal", "over", "down", "disable"})
        p.Add(restore + "恢复按钮-" + state + ".mgff", Captioned(52, 26, 0x0410, "恢复"));
    // A role counting down to its deletion: its name stays seen above, the
    // countdown the slot writes reads on the dark red below.
    p.Outline(restore + "被删除遮罩.mgff", 199, 123, 0xF800, 3, 44, 0x4000);
    // The small slot's mask is 94 high and filled from row 20, so its rows 20 to 90 are dark red
    // inside the three-pixel edge.
    p.Outline(restore + "被删除遮罩小.mgff", 199, 94, 0xF800, 3, 20, 0x4000);

    // A new name: the edit at (32, 48), 156 x 29.
    const std::string rename = "UIGame\\UIChangeRoleName\\";
    Look renaming = Captioned(220, 140, 0x3186, nullptr);
    // The same margins as in the log-in dialog, three pixels at the sides and two above and below,
    // round the 156 x 29 edit.
    renaming.boxes = {{29, 46, 162, 33}};
    renaming.texts = {{"修改名字", 0, 4, 220, 16, 14, kTitleColour}, {"这个角色需要一个新名字:", 0, 26, 220, 16}};
    p.Add(rename + "修改名字(bg).mgff", renaming);
    p.Button(rename + "登入按钮-确定", kFour, 70, 33, "确定", 14);
    p.Button(rename + "登入按钮-取消", kFour, 70, 33, "取消", 14);

    // The protection password: the edit at (16, 43), the keypad from
    // (18, 72), the close button at (131, 10); deleting asks the same with
    // the edit at (15, 38).
    const std::string protect = "UIGame\\UIProtectDlg\\";
    Look password = Captioned(164, 160, 0x3186, nullptr);
    password.boxes = {{14, 41, 135, 21}};
    password.texts = {{"保护密码", 6, 8, 100, 16, 14, kTitleColour}, {"请输入保护密码", 0, 25, 164, 16}};
    p.Add(protect + "保护密码(bg).mgff", password);
    Look deleteProtect = Captioned(164, 160, 0x3186, nullptr);
    // This box is 27 high against 21 in the dialog above, and it starts higher, to go with the
    // other place of the edit.
    deleteProtect.boxes = {{13, 36, 135, 27}};
    deleteProtect.texts = {{"删除角色", 6, 4, 100, 16, 14, kTitleColour}, {"请输入保护密码", 0, 20, 164, 16}};
    p.Add(protect + "删除角色(bg).mgff", deleteProtect);
    p.Button(protect + "关闭按钮", kThree, 23, 23, "×");
    const std::string pad = "UIGame\\UICommonRes\\数字软键盘\\";
    p.Button(pad + "确认", kThree, 52, 24, "确认");
    p.Button(pad + "删除", kThree, 52, 24, "删除");
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int d = 0; d < 10; ++d)
        p.Button(pad + kDigits[d], kThree, 23, 23, kDigits[d], 14);

    // The lock notice, with its unlock and exit buttons at (67, 115) and
    // (260, 115).
    Look lock = Captioned(400, 163, 0x3186, nullptr);
    lock.texts = {{"帐号已被锁定", 0, 20, 400, 20, 16, kTitleColour},
                  {"请先解除锁定,再登录游戏。", 0, 60, 400, 16}};
    p.Add("UIGame\\UILockAccount\\锁定提示bg.mgff", lock);
    p.Button("UIGame\\UILockAccount\\解锁", kThree, 70, 33, "解锁", 14);
    p.Button("UIGame\\UILockAccount\\Quit", kThree, 70, 33, "退出", 14);

    const std::string menu = "UIGame\\UICreateRoleMenu\\";
    p.Button(menu + "按钮-开始游戏", kFourTable, 178, 43, "开始游戏", 16);
    p.Button(menu + "按钮-创建角色", kFourTable, 178, 43, "创建角色", 16);
    p.Button(menu + "按钮-删除角色", kFourTable, 178, 43, "删除角色", 16);
    p.Button(menu + "按钮-返回", kFourTable, 178, 43, "返回", 16);

    const std::string select = "UIGame\\UIRoleSelectDlg\\";
    for (const char* suffix : {"", "小"}) {
        // An empty suffix is the tall slot, 143 high; the other one is 114 high. The masks are
        // derived from this height: 143 - 20 = 123 and 114 - 20 = 94, the same sizes as the two
        // deletion masks above. When a slot's height changes, those have to change too.
        const int h = *suffix ? 114 : 143;
        p.Add(select + "选择角色" + suffix + "(normal).mgff", 219, h, 0x2945);
        p.Add(select + "选择角色" + suffix + "(distable).mgff", Captioned(219, h, 0x4208, "空角色位", 14));
        p.Outline(select + "未选择遮罩" + suffix + ".mgff", 199, h - 20, 0x4208, 1);
        p.Outline(select + "选中遮罩" + suffix + ".mgff", 201, h - 18, 0xFFE0, 2);
    }
}

// The shortcut bar's narrow background, its fold buttons, page arrows and
// page digits.
void ShortcutBar(Painter& p) {
    // The state words follow the stem without brackets or a dash, so the names are put together
    // here instead of in Button.
    const std::string bar = "UIGame\\UIShortcutBar\\";
    p.Add(bar + "backgroundMini.mgff", 266, 48, 0x31A6);
    for (const char* state : {"Normal", "Active", "Pressed"}) {
        p.Add(bar + "closeBtn" + state + ".mgff", 29, 6, 0x6B4D);
        p.Add(bar + "closeBtnMin" + state + ".mgff", 29, 6, 0x6B4D);
    }
    p.Add(bar + "closeBtnMinbg.mgff", 43, 18, 0x31A6);
    for (const char* state : {"Normal", "Active", "Pressed", "Disabled"}) {
        p.Add(bar + "UpButton" + state + ".mgff", Captioned(15, 12, 0x4A69, "▲", 10));
        p.Add(bar + "DownButton" + state + ".mgff", Captioned(15, 12, 0x4A69, "▼", 10));
    }
    // The std::to_string temporary lives until the end of the whole statement, and Add paints
    // within it, so the pointer in the Look is still good. Keeping such a Look in a variable and
    // adding it later would leave it dangling.
    for (int page = 1; page <= 5; ++page)
        p.Add(bar + std::to_string(page) + ".mgff", Captioned(8, 10, 0x0000, std::to_string(page).c_str(), 10));
    // The sixth key label (the battle's pet bar has five).
    p.Add(bar + "Key6.mgff", Captioned(12, 12, 0x0000, "6", 10));
}

// The equipment dialog's vehicle page: its background, the two check
// boxes and the four masks over the bar's empty rows.
void VehiclePage(Painter& p) {
    const std::string v = "UIGame\\UIVehicle\\";
    p.Add(v + "交通工具bg.mgff", Captioned(456, 438, 0x2945, "交通工具"));
    p.Add(v + "钩选框-uncheck.mgff", CheckBox(20, 19, 0xFFFF, false));
    p.Add(v + "钩选框-uncheck-高亮.mgff", CheckBox(20, 19, 0xFFE0, false));
    p.Add(v + "钩选框-checked.mgff", CheckBox(20, 19, 0xFFFF, true));
    p.Add(v + "钩选框-checked-高亮.mgff", CheckBox(20, 19, 0xFFE0, true));
    // The heights are 164, 119, 79 and 39 for masks 0 to 3: from mask 1 on, each is 40 pixels
    // shorter than the one before.
    for (int i = 0; i < 4; ++i)
        p.Add(v + "蒙板" + std::to_string(i) + ".mgff", Captioned(205, i ? 159 - 40 * i : 164, 0x18C3, "未开放"));
}

// The skill book's two tabs and its four sub-tabs, each state captioned.
void SkillBook(Painter& p) {
    const std::string book = "UIGame\\UIMagicSkill\\";
    const struct {
        const char* stem;
        const char* caption;
    } tabs[] = {{"Skill", "技能"}, {"Magic", "法术"}};
    // The two main tabs have a "Disabled" picture as well, the sub-tabs below only three states.
    // The stem and state are joined directly, as in "SkillNormal.mgff" and
    // "SkillAttackNormal.mgff", so no sub-tab takes a main tab's name.
    for (const auto& t : tabs)
        for (const char* state : {"Normal", "Active", "Pressed", "Disabled"})
            p.Add(book + t.stem + state + ".mgff", Captioned(56, 18, 0x0210, t.caption));
    const struct {
        const char* stem;
        const char* caption;
    } subTabs[] = {{"SkillAttack", "攻击"}, {"SkillAssisant", "辅助"}, {"SkillCurse", "诅咒"}, {"SkillPassivity", "被动"}};
    for (const auto& t : subTabs)
        for (const char* state : {"Normal", "Active", "Pressed"})
            p.Add(book + t.stem + state + ".mgff", Captioned(37, 35, 0x0318, t.caption));
}

// The property dialog with its title drop-down and value tip, and the
// head image: every picture captioned with what it is.
void PropertyAndHead(Painter& p) {
    const std::string f = "UIGame\\UIProperty-new\\";
    p.Add(f + "head-bg.mgff", Captioned(66, 66, 0x2945, "头像"));
    p.Add(f + "EXP-pro.mgff", 176, 6, 0xFFE0);
    p.Add(f + "HP-pro.mgff", 176, 8, 0xF800);
    p.Add(f + "MP-pro.mgff", 176, 8, 0x001F);
    // The state words change from group to group here: "nor" in brackets, "-normal" with a dash,
    // "(normal)" through Button. They are parts of the names and can't be made uniform.
    for (const char* state : {"nor", "pass", "down", "dis"})
        p.Add(f + "称谓显示下按钮(" + state + ").mgff", Captioned(15, 15, 0x0318, "v"));
    const struct {
        const char* stem;
        const char* caption;
    } tabs[] = {{"BaseProp", "属性"}, {"SkillSD", "熟练"}, {"ResistPropT", "抗性"}};
    // The first entry's page picture below is "BasePropT-bg" while its tab is "BaseProp"; stems
    // and page names can't be derived from one another.
    for (const auto& t : tabs)
        for (const char* state : {"-over", "-down", "-normal"})
            p.Add(f + t.stem + state + ".mgff", Captioned(64, 24, 0x0318, t.caption));
    const struct {
        const char* stem;
        int w, h;
        const char* caption;
    } buttons[] = {{"Explain", 34, 17, "说明"},
                   {"Decrease", 16, 14, "-"},
                   {"Increase", 16, 14, "+"},
                   {"ChangeBtn", 36, 17, "确定"}};
    for (const auto& b : buttons)
        for (const char* state : {"-normal", "-over", "-down", "-disable"})
            p.Add(f + b.stem + state + ".mgff", Captioned(b.w, b.h, 0x0210, b.caption));
    p.Add(f + "BasePropT-bg.mgff", Captioned(256, 143, 0x2104, nullptr));
    p.Add(f + "SkillSDT-bg.mgff", Captioned(256, 143, 0x2104, nullptr));
    p.Add(f + "defend_bg.mgff", Captioned(256, 145, 0x2104, nullptr));
    p.Add(f + "SkillSD-progress.mgff", 42, 11, 0x07E0);
    for (int level = 0; level <= 9; ++level)
        p.Add(f + std::to_string(level) + ".mgff", Captioned(12, 11, 0x4208, std::to_string(level).c_str(), 10));
    p.Add(f + "称谓显示下拉菜单bg.mgff", Captioned(174, 119, 0x18C3, nullptr));
    p.Add(f + "选择条.mgff", 148, 17, 0x0318);
    for (const char* part : {"bg-left1", "bg-mo1", "bg-right1"})
        p.Add(std::string("UIGame\\UIPlayerName\\") + part + ".mgff", 6, 28, 0x2104);

    const std::string h = "UIGame\\UIHeadImage\\";
    p.Add(h + "人物头像bg 不带.mgff", Captioned(167, 72, 0x2945, nullptr));
    p.Add(h + "HP进度条.mgff", 87, 11, 0xF800);
    p.Add(h + "MP进度条.mgff", 81, 9, 0x001F);
    p.Add(h + "EXP进度条.mgff", 75, 6, 0xFFE0);
    // Each digit is a small black panel with its figure; the slash, point and percent sign below
    // are made the same height so that a row of them lines up.
    for (int d = 0; d <= 9; ++d)
        p.Add(h + "data\\" + std::to_string(d) + ".mgff", Captioned(6, 8, 0x0000, std::to_string(d).c_str(), 8));
    p.Add(h + "data\\反斜线.mgff", Captioned(6, 8, 0x0000, "/", 8));
    p.Add(h + "data\\point.mgff", Captioned(3, 8, 0x0000, ".", 8));
    p.Add(h + "data\\flag.mgff", Captioned(6, 8, 0x0000, "%", 8));
    // Lists its own states with "distable", and Button adds the normal one, so each call makes
    // four pictures.
    p.Button(h + "消息界面-下拉按钮", {"pass", "down", "distable"}, 13, 15, "v");
    p.Add(h + "AE\\防沉迷系统界面bg.mgff", Captioned(22, 22, 0x2104, nullptr));
    p.Add(h + "AE\\正常标志.mgff", Captioned(14, 14, 0x07E0, "正", 10));
    p.Add(h + "AE\\疲劳标志.mgff", Captioned(14, 14, 0xFFE0, "疲", 10));
    p.Add(h + "AE\\不健康标志.mgff", Captioned(14, 14, 0xF800, "病", 10));
    p.Add(h + "PK\\PK界面bg.mgff", Captioned(16, 17, 0x2104, nullptr));
    p.Button(h + "PK\\关闭", {"pass", "down", "distable"}, 16, 17, "关", 10);
    p.Button(h + "PK\\开启", {"pass", "down", "distable"}, 16, 17, "开", 10);
    p.Add("UIGame\\Dart\\劫镖模式.mgff", Captioned(16, 17, 0xF800, "劫", 10));
    for (const char* state : {"Normal", "Active", "Pressed"})
        p.Add(std::string("UIGame\\UIQQ\\NewMsg") + state + ".mgff", Captioned(81, 17, 0x0210, "消息"));
    p.Add("UIGame\\UIQQ\\NewMsgEffe.mgff", Captioned(81, 17, 0xFFE0, "新消息"));

    // The inspect window's buttons.
    const std::string d = "UIGame\\UIPlayerDescry\\";
    for (const char* form : {"normal", "over", "down"})
        p.Add(d + "Cancel-" + form + ".mgff", Captioned(19, 19, 0x8000, "X", 10));
    p.Button(d + "addfriend", {"pass", "down"}, 64, 19, "加为好友");
    p.Button(d + "sendmessage", {"pass", "down"}, 64, 19, "发送消息");
}

// The pet window: its row buttons, bars, digits, check box marks, the
// empty skill slot and the pictures of its boxes, each captioned.
void PetWindow(Painter& p) {
    const std::string pet = "UIGame\\UIPetProperty\\";
    const std::vector<std::string> states = {"pass", "down", "distable"};
    p.Button(pet + "宠物选择框-按钮改名", states, 42, 17, "改名", 10);
    p.Button(pet + "宠物选择框-按钮察看", states, 42, 17, "察看", 10);
    p.Button(pet + "宠物选择框-按钮解散", states, 42, 17, "解散", 10);
    p.Button(pet + "宠物选择框-按钮出战", states, 36, 17, "出战", 10);
    // The dash in these two names is the full-width one, unlike the plain hyphen in the names
    // above. Typing the usual one would make a different name.
    p.Button(pet + "按钮－确定", states, 46, 19, "确定", 10);
    p.Button(pet + "按钮－取消", states, 46, 19, "取消", 10);
    p.Add(pet + "宠物选择框-HP.mgff", 97, 6, 0xF800);
    p.Add(pet + "宠物选择框-MP.mgff", 97, 6, 0x001F);
    p.Add(pet + "宠物选择框-EXP.mgff", 97, 6, 0xFFE0);
    // Given as 0xF81F, which Shown turns into 0xF81E where it is the key, so the bar is painted
    // and not see-through.
    p.Add(pet + "宠物选择框-忠诚度.mgff", 90, 6, 0xF81F);
    p.Add(pet + "宠物属性-技能(icon).mgff", Captioned(36, 36, 0x2104, "空", 10));
    p.Add(pet + "hun.mgff", CheckBox(19, 19, 0xFFE0, true));
    p.Add("UIGame\\UIUpdataCheck\\checkbox-未选中-宠物主界面.mgff", CheckBox(19, 19, 0xFFFF, false));
    p.Add(pet + "宠物更名输入bg.mgff", Captioned(164, 84, 0x2945, "宠物改名"));
    p.Add(pet + "确定窗口bg.mgff", Captioned(250, 95, 0x2945, nullptr));
    p.Add(pet + "确定窗口alert版本bg.mgff", Captioned(250, 95, 0x4124, nullptr));
    p.Add(pet + "petImage\\pet1.mgff", Captioned(50, 50, 0x8A22, "小狗"));
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int d = 0; d < 10; ++d) {
        // Built by hand rather than by Captioned, since only the figure is to show, with no panel
        // behind it. The slash and dot below do have a panel.
        Look digit;
        digit.width = 6;
        digit.height = 8;
        digit.seeThrough = true;
        digit.texts = {{kDigits[d], 0, 0, 6, 8, 8, 0xFFDF}};
        p.Add(pet + "data\\" + kDigits[d] + ".mgff", digit);
    }
    p.Add(pet + "data\\反斜线.mgff", Captioned(6, 8, 0x0000, "/", 8));
    p.Add(pet + "data\\dot.mgff", Captioned(3, 8, 0x0000, ".", 8));
    // The pet detail window: its bars, page tabs and pages.
    const std::string detail = "UIGame\\UIPetBaseProperty\\";
    p.Add(detail + "宠物属性-HP.mgff", 104, 6, 0xF800);
    p.Add(detail + "宠物属性-MP.mgff", 104, 7, 0x001F);
    p.Add(detail + "宠物属性-EXP.mgff", 104, 6, 0xFFE0);
    p.Add(detail + "宠物选择框-忠诚度.mgff", 90, 7, 0xF81F);
    p.Add(detail + "宠物选择框-学习经验条.mgff", 180, 6, 0x07E0);
    // The page's name serves both as the caption of its tab and as part of the file names of tab
    // and background.
    for (const char* page : {"基本属性", "抵抗属性"}) {
        for (const char* form : {"(back)", "(front)", "(down)"})
            p.Add(detail + page + form + ".mgff", Captioned(64, 24, 0x0210, page, 10));
        p.Add(detail + page + "bg.mgff", Captioned(212, 110, 0x18C3, nullptr));
    }
    for (const char* form : {"normal", "over", "down"})
        p.Add(std::string("UIGame\\UIProperty-new\\Cancel-") + form + ".mgff", Captioned(19, 19, 0x8000, "X", 10));
    // Fifteen branches with three forms each, 45 pictures; the branch name is the caption too.
    for (const char* branch : {"进攻", "体质", "防护", "残忍", "灵巧", "险恶", "破坏", "智慧", "偏移", "活力", "祈福",
                               "恢复", "操纵", "精神", "增强"})
        for (const char* form : {"(back)", "(front)", "(down)"})
            p.Add(detail + "宠物选择框-table" + branch + form + ".mgff", Captioned(24, 59, 0x0210, branch, 10));
    p.Add("UIGame\\UIPetSkill\\SkillTreeImage\\基础.mgff", Captioned(186, 285, 0x18C3, "基础"));
    // The skill tree's cell frames and the sample skill's picture (its
    // table name carries the file's own extension, here none).
    p.Add(detail + "宠物选择框-技能(active).mgff", Captioned(36, 36, 0xFFE0, nullptr));
    p.Add(detail + "宠物选择框-技能(down).mgff", Captioned(36, 36, 0xFD20, nullptr));
    p.Add("UIGame\\UIPetSkill\\SkillImage\\撕咬", Captioned(36, 36, 0x8A22, "撕咬", 10));
    // The pet head image: its panel, bars and heart; its digits are the
    // head image's (PropertyAndHead).
    const std::string head = "UIGame\\UIPetBaseProperty\\";
    p.Add(head + "宠物头像(bg).mgff", Captioned(141, 62, 0x2945, nullptr));
    p.Add(head + "宠物头像-HP.mgff", 77, 8, 0xF800);
    p.Add(head + "宠物头像-MP.mgff", 77, 8, 0x001F);
    p.Add(head + "宠物头像-EXP.mgff", 66, 6, 0xFFE0);
    p.Add(head + "宠物头像-忠诚度.mgff", 66, 10, 0xF81F);
    p.Add(head + "宠物头像-心.mgff", Captioned(15, 14, 0xF800, "心", 10));
}

// Holds what more than one scene uses, and calls the groups above for the shortcut bar, skill
// book, vehicles and pets. Since the first picture of a name wins, the order of these calls would
// matter only if two groups made the same name.
void Shared(Painter& p) {
    // The scroll bar of the list boxes (the battlefield panel's room list).
    for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
        p.Add(std::string("UIGame\\UIQQ\\scrollbar") + part + ".mgff", 15, 10, 0x4A69);
    // Its sideways form, under the help browser's tree.
    for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
        p.Add(std::string("UIGame\\UIQQ\\scrollbarh") + part + ".mgff", 10, 15, 0x4A69);
    // The map scene's desktop bar (narrow and wide screens), the little
    // map's title strip and the shortcut bar.
    p.Add("UIGame\\UIMapDesktop\\mapDesktop.mgff", 367, 28, 0x2A6B);
    p.Add("UIGame\\UIMapDesktop\\mapDesktopBig.mgff", 384, 30, 0x2A6B);
    p.Add("UIGame\\UINavigation\\navigation-bgm.mgff", 157, 30, 0x39E7);
    p.Add("UIGame\\UIShortcutBar\\background.mgff", 266, 59, 0x31A6);
    ShortcutBar(p);
    SkillBook(p);
    VehiclePage(p);
    PetWindow(p);
    const std::string box = "UIGame\\UIMessageBox\\";
    for (int i = 0; i < 3; ++i) {
        p.Add(box + "selectcell" + std::to_string(i) + ".mgff", 242, i == 1 ? 39 : 40, 0x3186);
        p.Add(box + "noselectcell" + std::to_string(i) + ".mgff", 242, 16, 0x3186);
    }
    for (const char* name : {"oknormal", "okdown"}) p.Add(box + name + ".mgff", Captioned(42, 18, 0x0410, "确定"));
    for (const char* name : {"cancelnormal", "canceldown"})
        p.Add(box + name + ".mgff", Captioned(42, 18, 0x0410, "取消"));

    for (const char* width : {"", "L", "M"}) {
        // The letter in front of "load" gives the size: none is 1024 wide, "L" 800 and "M" 640.
        // The height is three quarters of it, so 768, 600 and 480. The two pictures of a size
        // differ in colour, 0x1082 and 0x2104.
        const int w = *width == 'M' ? 640 : *width == 'L' ? 800 : 1024;
        for (int i = 1; i <= 2; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "UIGame\\LoadMap\\%sload%04d.mgff", width, i);
            p.Add(name, w, w * 3 / 4, uint16_t(0x1082 * i));
        }
    }

    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (const char* set : {"white12", "white10", "red10"})
        for (int d = 0; d < 10; ++d) {
            // The file is named after the character code, not the digit: '0' + d is an int, so
            // digit 0 is "48.mgff" and digit 9 is "57.mgff". The set decides only the colour, red
            // for "red10"; all three sets have the same 8 x 12 size.
            Look digit;
            digit.width = 8;
            digit.height = 12;
            digit.seeThrough = true;
            digit.texts = {{kDigits[d], 0, 0, 8, 12, 12, uint16_t(set[0] == 'r' ? 0xF800 : 0xFFDF)}};
            p.Add(std::string("UIGame\\Digital\\") + set + "\\" + std::to_string('0' + d) + ".mgff", digit);
        }
    // The item grids' frames are outlines (the equipment's pictures), so a
    // hovered or chosen item still shows.
    p.Add("UIGame\\UIPetBaseProperty\\宠物选择框-技能(disable).mgff", 36, 36, 0x8410);

    for (int i = 0; i < 97; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "UIGame\\UIChat\\ChatFace\\%03d.mgff", i);
        // Each face takes one off the green part. Face 63 reaches 0xF800, face 64 borrows from red
        // and goes on at 0xF7E0, and the last one, 96, is 0xF3E0, so no two of the 97 share a
        // colour.
        p.Add(name, 20, 20, uint16_t(0xFFE0 - 0x0020 * i), 2);
    }
    p.Add("UIGame\\UIScreenMagic\\FlashBall\\FlashBall1.mgff", 16, 16, 0xFFFF, 4);
    p.Add("UIGame\\Dart\\押镖标志.mgff", 16, 16, 0xFFE0);
    p.Add("UIGame\\Dart\\劫镖标志.mgff", 16, 16, 0xF800);
}

// The chat: its windows' panels, the tabs and buttons with their words, the
// channel pictures of the input bar and the channel selection.
void Chat(Painter& p) {
    // Many names in this folder break their own pattern, so the loops carry exceptions and some
    // pictures are added one by one. Tabs and channels are told apart by their place in the word
    // lists below, so reordering a list means changing the index tests with it.
    const std::string chat = "UIGame\\UIChat\\";
    const struct {
        const char* name;
        int height;
    } steps[] = {{"z最小", 148}, {"小", 202}, {"中", 290}, {"大", 357}};
    for (const auto& s : steps) p.Add(chat + "聊天-信息窗口bg(" + s.name + ").mgff", 308, s.height, 0x10A2);
    p.Add(chat + "SysDlg.mgff", 308, 66, 0x18E3);
    p.Add(chat + "chat-opendlg(bg).mgff", 309, 30, 0x2124);
    p.Add(chat + "chatbg_fight.mgff", 150, 93, 0x2124);
    p.Add(chat + "chatbg_mini.mgff", 295, 27, 0x2124);
    p.Add(chat + "频道按钮\\channelbtn-(bg).mgff", 48, 123, 0x18C3);
    p.Add(chat + "频道筛选(bg).mgff", 68, 167, 0x18C3);
    p.Add(chat + "chatfacebg.mgff", 323, 154, 0x18C3);
    p.Button(chat + "chat-close", kThree, 25, 27, "关");
    p.Button(chat + "chat-open", kThree, 25, 27, "开");
    p.Button(chat + "按钮发送", kFourTable, 20, 20, "发");
    p.Button(chat + "按钮表情", kFourTable, 20, 20, "表");
    p.Button(chat + "chat-add", kFourTable, 14, 14, "+");
    p.Button(chat + "chat-dec", kFourTable, 14, 14, "-");
    p.Button(chat + "icon返回", kThree, 14, 14, "出");
    for (const char* state : {"normal", "down"})
        p.Add(chat + "chat-channelselect(" + state + ").mgff", Captioned(14, 14, 0x0210, "筛"));
    p.Add(chat + "chat-luck(normal).mgff", Captioned(14, 14, 0x0210, "锁"));
    p.Add(chat + "chat-luck(distable).mgff", Captioned(14, 14, 0x4208, "锁"));
    p.Add(chat + "钩.mgff", CheckBox(15, 12, 0x07E0, true));
    p.Add(chat + "钩disable.mgff", CheckBox(15, 12, 0x8410, true));
    const char* const tabs[] = {"全部", "当前", "队伍", "家族", "喊叫", "世界", "战斗", "交易", "系统"};
    for (int t = 0; t < 9; ++t) {
        const std::string stem = chat + "聊天界面-icon" + tabs[t];
        // Tab 6, the battle tab, has its "(BACK)" in capitals; the other eight use small letters.
        p.Add(stem + (t == 6 ? "(BACK).mgff" : "(back).mgff"), Captioned(31, 17, 0x0210, tabs[t]));
        p.Add(stem + "(front).mgff", Captioned(31, 17, 0x0318, tabs[t]));
        p.Add(stem + "(down).mgff", Captioned(31, 17, 0x0420, tabs[t]));
    }
    // Runs side by side with words: entry c of one belongs to entry c of the other, so both must
    // have the same seven entries in the same order.
    const char* const keys[] = {"cur", "team", "union", "yell", "world", "fight", "trade"};
    const char* const words[] = {"当前", "队伍", "家族", "喊叫", "世界", "战斗", "交易"};
    for (int c = 0; c < 7; ++c) {
        for (const char* state : {"normal", "down"}) {
            const uint16_t colour = state[0] == 'n' ? 0x0210 : 0x0318;
            p.Add(chat + "聊天频道按钮\\channel-" + keys[c] + "(" + state + ").mgff", Captioned(44, 19, colour, words[c]));
            p.Add(chat + "ChatChannelMini\\channel-" + keys[c] + "(" + state + ").mgff",
                  Captioned(36, 23, colour, words[c]));
        }
        const std::string stem = chat + "频道按钮\\channelbtn-" + keys[c];
        p.Add(stem + "(normal).mgff", Captioned(38, 13, 0x0210, words[c]));
        // Channels 4 and 5, "world" and "fight", name their chosen state "(pass)" where the other
        // five say "(select)".
        p.Add(stem + (c == 4 || c == 5 ? "(pass).mgff" : "(select).mgff"), Captioned(38, 13, 0x0318, words[c]));
        p.Add(stem + "(distable).mgff", Captioned(38, 13, 0x4208, words[c]));
    }
    // Three different ways of writing the state in one group, so these are added singly; the
    // matching "down-page" names are regular and can go through Button.
    p.Add(chat + "up-pagenormal.mgff", Captioned(19, 14, 0x0210, "上"));
    p.Add(chat + "up-page(pAss).mgff", Captioned(19, 14, 0x0318, "上"));
    p.Add(chat + "up-page(down).mgff", Captioned(19, 14, 0x0420, "上"));
    p.Button(chat + "down-page", kThree, 19, 14, "下");
    // The detached chat window's panel: its three buttons and nine tabs.
    const std::string outer = chat + "OuterWnd\\";
    p.Button(outer + "按钮返回", kFourTable, 24, 24, "回");
    p.Button(outer + "按钮锁定", kFourTable, 24, 24, "锁");
    p.Button(outer + "按钮对话", kFourTable, 24, 24, "筛");
    // One character names the tab and is its caption as well; with the normal state each of the
    // nine gets four pictures.
    for (const char* word : {"全", "普", "队", "家", "喊", "世", "战", "交", "系"})
        p.Button(outer + "Channel\\频道" + word, kFourTable, 24, 24, word);
}

void Cursors(Painter& p) {
    // The paths come from the client's own cursor list, so a cursor added there gets a picture
    // without a change here. Animated ones have four frames on yellow, the others a single white
    // one.
    for (const SGameCursorImage& image : GameCursorImages())
        p.Arrow(image.path, image.animated ? 0xFFE0 : 0xFFFF, image.animated ? 4 : 1);
}

}  // namespace

// Painter wants a list, but Mgff never touches it, so an empty local one will do. The result is an
// empty string when a frame can't be painted or encoded.
std::string PanelMgff(int width, int height, uint16_t colour, int frameCount) {
    std::vector<ekArchiveItem> none;
    Look look = Captioned(width, height, colour, nullptr);
    look.frames = frameCount;
    return Painter(&none).Mgff(look);
}

// Encodes pictures the caller has painted, each with its own anchor. The buffers stay the caller's
// and may be freed once this returns. A null picture becomes a null sprite, on which Encode gives
// up and returns an empty string for the whole file.
std::string MgffOf(const std::vector<MgffPicture>& frames, bool palette) {
    std::vector<ekSpritePtr> sprites;
    std::vector<mgff::Frame> anchors;
    for (const MgffPicture& f : frames) {
        sprites.push_back(f.picture ? ekEncodeSprite(f.picture, kKey) : nullptr);
        mgff::Frame anchor;
        // Anchors are pushed for every picture, null or not, so that index i means the same frame
        // in both vectors.
        anchor.anchorX = f.anchorX;
        anchor.anchorY = f.anchorY;
        anchors.push_back(anchor);
    }
    // palette changes only the format version written; the sprites are made the same way for both.
    return Encode(sprites, anchors, palette ? kMGFFPalette4 : kMGFFDirect);
}

std::string PaintedMgff(int width, int height, int frameCount,
                        const std::function<uint16_t(int frame, int x, int y)>& colourAt) {
    // Asks colourAt for every pixel, frame by frame and row by row. Its value is stored as it is,
    // without Shown, so returning the key colour is how a caller leaves a pixel see-through.
    std::vector<ekSpritePtr> sprites;
    for (int f = 0; f < frameCount; ++f) {
        ekPixelBuffer* picture = ekCreatePixelBuffer(width, 2 * width, height);
        if (!picture)
            return std::string();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) picture->rows[y][x] = colourAt(f, x, y);
        sprites.push_back(ekEncodeSprite(picture, kKey));
        ekFreePixelBuffer(&picture);
    }
    return Encode(sprites, {});
}

std::vector<ekArchiveItem> InterfaceImages() {
    std::vector<ekArchiveItem> items;
    // One painter for all groups, so the font is made once and a name added through Add by an
    // earlier group is not added again by a later one. Arrow and Outline don't take part in that
    // check.
    Painter painter(&items);
    Logo(painter);
    Login(painter);
    Roles(painter);
    Shared(painter);
    Chat(painter);
    Cursors(painter);
    PropertyAndHead(painter);
    return items;
}

// Returns pictures for both archives in one list; the callers sort them by whether the name begins
// with "UIGame\", so a new picture's folder decides where it ends up.
std::vector<ekArchiveItem> EffectImages() {
    std::vector<ekArchiveItem> items;
    Painter p(&items);
    // The shadow under a figure: a dithered ellipse round its feet, the
    // ground showing through every other pixel.
    if (ekPixelBuffer* shadow = ekCreatePixelBuffer(32, 64, 12)) {
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 32; ++x) {
                // The half added takes the middle of each pixel, which makes the ellipse even on
                // both sides. In row 0, dy is about -0.92, so columns 10 to 21 are inside; of
                // these the even ones are black, six pixels.
                const double dx = (x + 0.5 - 16) / 16, dy = (y + 0.5 - 6) / 6;
                shadow->rows[y][x] = dx * dx + dy * dy <= 1.0 && (x + y) % 2 == 0 ? uint16_t(0x0000) : kKey;
            }
        // The anchor (16, 6) is the centre of the 32 x 12 picture. MgffOf only reads the buffer,
        // so it is freed here afterwards. When no buffer can be had, the shadow is left out and
        // the rest is still made.
        items.push_back({"object\\magic\\shadow\\shadow.mgff", MgffOf({{shadow, 16, 6}}), {}});
        ekFreePixelBuffer(&shadow);
    }
    p.Add("object\\magic\\FreePKFlag.mgff", 16, 24, 0xF800, 4);
    p.Add("object\\magic\\FreePKFlag(friend).mgff", 16, 24, 0x07E0, 4);
    p.Add("object\\magic\\Glow.mgff", 48, 48, 0xFFE0, 4);
    p.Add("object\\magic\\move_fast.mgff", 32, 16, 0x07FF, 4);
    p.Add("UIGame\\TeamLeader.mgff", 16, 16, 0xFFE0);
    p.Add("UIGame\\UIStall\\StallFlag.mgff", 24, 24, 0xFD20, 2);
    return items;
}

}  // namespace samplefolder

// The sample pictures of the world: the nine-part tip frame, the map
// scene's dialogs and name tag, the battle's command bar, shortcut bars,
// victory windows, spectator list, battlefield dialogs and mask, the lock
// dialogs, the messenger's buttons and map 1's loading picture. Panels
// are bevelled (a light rim above and left, a dark one below and right)
// and carry their captions; buttons come in one shade per state.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/raster/ekPixelBufferOps.h"
#include "tools/samplefolder/CaptionFont.h"
#include "tools/samplefolder/SampleImages.h"

namespace samplefolder {

namespace {

uint16_t Mix(uint16_t c, int step) {
    auto clamp = [](int v, int top) { return v < 0 ? 0 : v > top ? top : v; };
    const int r = clamp((c >> 11) + step, 31), g = clamp(((c >> 5) & 63) + 2 * step, 63), b = clamp((c & 31) + step, 31);
    const uint16_t out = uint16_t(r << 11 | g << 5 | b);
    return out == kSeeThrough ? uint16_t(kSeeThrough - 1) : out;
}

struct Caption {
    std::string text;
    int x, y, w, h;
    int size = 12;
    uint16_t colour = 0xFFFF;
};

// A picture being painted; the key colour shows through.
class Canvas {
public:
    Canvas(int w, int h) : m_p(ekCreatePixelBuffer(w, 2 * w, h)), m_w(w), m_h(h) { Fill(0, 0, w, h, kSeeThrough); }
    ~Canvas() { ekFreePixelBuffer(&m_p); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    ekPixelBuffer* Get() const { return m_p; }
    int W() const { return m_w; }
    int H() const { return m_h; }
    void Dot(int x, int y, uint16_t c) {
        if (m_p && x >= 0 && y >= 0 && x < m_w && y < m_h)
            m_p->rows[y][x] = c;
    }
    uint16_t At(int x, int y) const { return m_p && x >= 0 && y >= 0 && x < m_w && y < m_h ? m_p->rows[y][x] : kSeeThrough; }
    void Fill(int x0, int y0, int w, int h, uint16_t c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) Dot(x, y, c);
    }
    // A raised panel: fill, a light rim top and left, a dark rim bottom
    // and right, a black outline.
    void Bevel(int x0, int y0, int w, int h, uint16_t fill) {
        Fill(x0, y0, w, h, fill);
        for (int x = x0; x < x0 + w; ++x) {
            Dot(x, y0 + 1, Mix(fill, 6));
            Dot(x, y0 + h - 2, Mix(fill, -6));
        }
        for (int y = y0; y < y0 + h; ++y) {
            Dot(x0 + 1, y, Mix(fill, 6));
            Dot(x0 + w - 2, y, Mix(fill, -6));
        }
        Outline(x0, y0, w, h, 0x0000);
    }
    void Outline(int x0, int y0, int w, int h, uint16_t c) {
        for (int x = x0; x < x0 + w; ++x) {
            Dot(x, y0, c);
            Dot(x, y0 + h - 1, c);
        }
        for (int y = y0; y < y0 + h; ++y) {
            Dot(x0, y, c);
            Dot(x0 + w - 1, y, c);
        }
    }
    // A sunken field, darker inside.
    void Well(int x0, int y0, int w, int h) {
        Fill(x0, y0, w, h, 0x0841);
        for (int x = x0; x < x0 + w; ++x) Dot(x, y0, 0x0000), Dot(x, y0 + h - 1, 0x8C71);
        for (int y = y0; y < y0 + h; ++y) Dot(x0, y, 0x0000), Dot(x0 + w - 1, y, 0x8C71);
    }

private:
    ekPixelBuffer* m_p;
    int m_w, m_h;
};

class Painter {
public:
    explicit Painter(std::vector<ekArchiveItem>* out) : m_pOut(out) {}

    void Write(const std::string& name, const std::vector<Canvas*>& frames) {
        std::vector<MgffPicture> list;
        for (Canvas* c : frames) list.push_back({c->Get(), 0, 0});
        m_pOut->push_back({name, MgffOf(list), {}});
    }
    void Write(const std::string& name, Canvas& c) { Write(name, std::vector<Canvas*>{&c}); }
    void Text(Canvas& c, const Caption& t) {
        if (!m_pFont)
            m_pFont = std::make_unique<CaptionFont>();
        m_pFont->Draw(c.Get(), t.text.c_str(), t.x, t.y, t.w, t.h, t.size, t.colour);
    }

    // A dialog's background: a bevelled panel, its title in a strip at the
    // top, sunken wells where its lists and fields lie.
    void Dialog(const std::string& name, int w, int h, const std::string& title, std::vector<Caption> texts = {},
                const std::vector<std::vector<int>>& wells = {}) {
        Canvas c(w, h);
        c.Bevel(0, 0, w, h, 0x3186);
        if (!title.empty() && h >= 40) {
            c.Fill(3, 3, w - 6, 22, 0x2124);
            Text(c, {title, 0, 3, w, 22, 14, 0xFFE0});
        } else if (!title.empty()) {
            texts.insert(texts.begin(), {title, 0, 0, w, h, 12, 0xFFE0});
        }
        for (const std::vector<int>& r : wells) c.Well(r[0], r[1], r[2], r[3]);
        for (const Caption& t : texts) Text(c, t);
        Write(name, c);
    }
    // One picture per state, each with the caption: the states' names
    // are the endings of the file names, normal first.
    void Button(const std::string& before, const std::vector<std::string>& endings, int w, int h,
                const std::string& caption, int size = 12) {
        const uint16_t shades[] = {0x0210, 0x0318, 0x0108, 0x4208};
        for (size_t i = 0; i < endings.size(); ++i) {
            Canvas c(w, h);
            const uint16_t fill = shades[i < 4 ? i : 3];
            c.Bevel(0, 0, w, h, fill);
            if (!caption.empty())
                Text(c, {caption, i == 2 ? 1 : 0, i == 2 ? 1 : 0, w, h, size, i == 3 ? uint16_t(0xA514) : uint16_t(0xFFFF)});
            Write(before + endings[i], c);
        }
    }

private:
    std::vector<ekArchiveItem>* m_pOut;
    std::unique_ptr<CaptionFont> m_pFont;
};

// The nine parts of a tip frame, 16 x 16 each, in the order centre,
// top-left, top, top-right, left, right, bottom-left, bottom,
// bottom-right: laid side by side they make one frame, a dark inside with
// a two-pixel rim (gold outside, dark brown inside) and rounded corners.
void TipFrame(Painter& p) {
    constexpr int kT = 16;
    constexpr uint16_t kInside = 0x18E3, kRim = 0xCCA4, kInner = 0x4208;
    // Where each part lies in a 3 x 3 frame.
    const int col[9] = {1, 0, 1, 2, 0, 2, 0, 1, 2}, row[9] = {1, 0, 0, 0, 1, 1, 2, 2, 2};
    std::vector<std::unique_ptr<Canvas>> parts;
    std::vector<Canvas*> frames;
    for (int i = 0; i < 9; ++i) {
        parts.push_back(std::make_unique<Canvas>(kT, kT));
        Canvas& c = *parts.back();
        for (int y = 0; y < kT; ++y)
            for (int x = 0; x < kT; ++x) {
                // Distance in from the frame's outer edge along each axis.
                const int dx = col[i] == 0 ? x : col[i] == 2 ? kT - 1 - x : 99;
                const int dy = row[i] == 0 ? y : row[i] == 2 ? kT - 1 - y : 99;
                int d = dx < dy ? dx : dy;
                if (dx < 4 && dy < 4) {
                    // The rounded corner: cut away outside a quarter circle.
                    const int ex = 4 - dx, ey = 4 - dy;
                    if (ex * ex + ey * ey > 17)
                        continue;
                    if (ex * ex + ey * ey > 9)
                        d = 0;
                }
                c.Dot(x, y, d <= 1 ? kRim : d == 2 ? kInner : kInside);
            }
        frames.push_back(&c);
    }
    p.Write("UIGame\\AssembleDlgBK.mgff", frames);
}

const std::vector<std::string> kDash = {"-normal.mgff", "-over.mgff", "-down.mgff", "-disable.mgff"};
const std::vector<std::string> kTable = {"(normal).mgff", "(pass).mgff", "(down).mgff", "(distable).mgff"};
const std::vector<std::string> kShort = {"(nor).mgff", "(pass).mgff", "(down).mgff", "(dis).mgff"};

// The battle's command bar: eight player commands and the pet's, the
// shortcut bars below them with their page arrows, key labels and masks.
void FightDesktop(Painter& p) {
    const std::string f = "UIGame\\UIFightDesktop\\";
    {
        Canvas c(490, 80);
        c.Bevel(0, 0, 490, 80, 0x2945);
        c.Fill(0, 0, 490, 32, 0x18C3);
        c.Well(11, 41, 222, 36);
        c.Well(293, 41, 185, 36);
        p.Write(f + "战斗快捷栏(bg).mgff", c);
    }
    for (const char* command : {"攻击", "防御", "法术", "换宠", "逃跑", "道具", "自动", "待命"})
        p.Button(f + command, kDash, 35, 30, command);
    p.Button(f + "快捷栏-最小化", kTable, 28, 25, "—");
    // The start-up bar's button, and the messenger bar's settings and friends.
    p.Button(f + "快捷栏-最大化", kTable, 28, 25, "□");
    p.Button("UIGame\\UIFightSysQQ\\战斗系统icon", {"(normal).mgff", "(pass).mgff"}, 31, 33, "系统", 10);
    p.Button("UIGame\\UIFightSysQQ\\战斗好友icon", {"(normal).mgff", "(pass).mgff"}, 31, 33, "好友", 10);
    p.Button(f + "快捷栏-翻页符上", kTable, 15, 12, "▲", 10);
    p.Button(f + "快捷栏-翻页符下", kTable, 15, 9, "▼", 8);
    p.Button(f + "宠物标志", {"-active.mgff", "-disable.mgff"}, 31, 36, "宠");
    // The cell masks: rings over a 36 x 36 cell; the disabled one darkens
    // it with a dither, the active command's strip a gold frame.
    const struct {
        const char* name;
        uint16_t colour;
        bool dither;
    } masks[] = {{"iconmasknormal", 0xFFFF, false}, {"iconmaskdown", 0x8410, false}, {"iconmaskattach", 0xFFE0, false},
                 {"iconmaskactive", 0x07FF, false}, {"iconmaskdisable", 0x0000, true}};
    for (const auto& m : masks) {
        Canvas c(36, 36);
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x)
                if (m.dither ? (x + y) % 2 == 0 : (x < 2 || y < 2 || x > 33 || y > 33))
                    c.Dot(x, y, m.colour);
        p.Write(f + m.name + ".mgff", c);
    }
    {
        Canvas c(35, 30);
        c.Outline(0, 0, 35, 30, 0xFFE0);
        c.Outline(1, 1, 33, 28, 0xFD20);
        p.Write(f + "指令栏激活遮罩.mgff", c);
    }
    p.Dialog(f + "AutoDlg\\bg.mgff", 162, 90, "自动战斗", {{"剩余回合:", 10, 36, 88, 18}});
    p.Button(f + "AutoDlg\\按钮－取消", {"(normal).mgff", "(pass).mgff", "(down).mgff"}, 46, 19, "取消");
    // The key labels over the shortcut cells, and the page digit.
    for (int k = 1; k <= 6; ++k) {
        Canvas c(36, 36);
        p.Text(c, {"F" + std::to_string(k), 1, 1, 14, 12, 10, 0xFFE0});
        p.Write("UIGame\\UIShortcutBar\\f" + std::to_string(k) + ".mgff", c);
    }
    for (int k = 1; k <= 5; ++k) {
        Canvas c(36, 36);
        p.Text(c, {std::to_string(k), 1, 1, 10, 12, 10, 0xFFE0});
        p.Write("UIGame\\UIShortcutBar\\Key" + std::to_string(k) + ".mgff", c);
    }
    for (int d = 0; d < 10; ++d) {
        Canvas c(6, 9);
        p.Text(c, {std::to_string(d), 0, 0, 6, 9, 9, 0xFFFF});
        p.Write("UIGame\\Digital\\" + std::to_string(d) + ".mgff", c);
    }
}

// The two victory windows, 182 x 270: the player's and the pet's gains,
// and on the booty window the cells of the items won.
void Victory(Painter& p) {
    for (const bool booty : {true, false}) {
        std::vector<Caption> texts = {{"获得经验", 10, 28, 160, 16, 12, 0xFFE0},
                                      {"获得技能点", 10, 79, 160, 16, 12, 0xFFE0}};
        std::vector<std::vector<int>> wells = {{12, 44, 158, 14}, {12, 62, 158, 14}, {12, 95, 158, 14},
                                               {12, 131, 158, 14}};
        if (booty) {
            texts.push_back({"战利品", 10, 156, 160, 16, 12, 0xFFE0});
            for (int r = 0; r < 2; ++r)
                for (int col = 0; col < 4; ++col) wells.push_back({12 + 40 * col, 176 + 40 * r, 39, 39});
        }
        p.Dialog(std::string("UIGame\\UIFightVictor\\") + (booty ? "victorybg.mgff" : "victorybootybg.mgff"), 182,
                 270, "战斗胜利", texts, wells);
    }
}

// The spectators' list in its three sizes, and its buttons.
void Watchers(Painter& p) {
    const std::string w = "UIGame\\UIWatcherList\\观战界面-";
    p.Dialog(w + "主bg.mgff", 144, 365, "观战者", {}, {{14, 34, 98, 277}});
    p.Dialog(w + "主bg640.mgff", 144, 265, "观战者", {}, {{14, 34, 98, 177}});
    p.Dialog(w + "主1bg.mgff", 144, 80, "观战");
    p.Dialog(w + "主2bg.mgff", 45, 53, "");
    p.Button(w + "按钮隐藏观战者名单", kTable, 98, 19, "隐藏名单");
    p.Button(w + "按钮显示观战者名单", kTable, 98, 19, "显示名单");
    p.Button(w + "按钮退出观战", kTable, 98, 19, "退出观战");
    p.Button(w + "按钮收回", kTable, 31, 41, "收");
    p.Button(w + "按钮还原", kTable, 31, 41, "开");
}

// The resource battlefield: the room list, the queue, the state button,
// and the confirmations it shares with the stall and the messenger.
void Battlefield(Painter& p) {
    const std::string b = "UIGame\\UIBattle\\";
    p.Dialog(b + "Vantor2资源战场争夺bg.mgff", 282, 323, "资源战场", {}, {{25, 64, 224, 210}});
    p.Dialog(b + "Vantor2资源战场队列拼接上.mgff", 181, 34, "排队");
    p.Dialog(b + "Vantor2资源战场队列拼接中.mgff", 181, 46, "");
    p.Dialog(b + "Vantor2资源战场队列拼接下.mgff", 181, 11, "");
    {
        Canvas c(222, 16);
        c.Fill(0, 0, 222, 16, 0x4A69);
        c.Outline(0, 0, 222, 16, 0xFFE0);
        p.Write(b + "资源战场争夺选择条.mgff", c);
    }
    p.Button(b + "按钮-加入", kShort, 71, 23, "加入");
    p.Button(b + "按钮-刷新", kShort, 71, 23, "刷新");
    p.Button(b + "按钮-离开队列", kShort, 71, 23, "离开");
    p.Button(b + "Vantor2战场", {"-normal.mgff", "-over.mgff", "-down.mgff", "disable.mgff"}, 25, 29, "战");
    {
        Canvas c(25, 29);
        c.Outline(0, 0, 25, 29, 0xFFE0);
        c.Outline(1, 1, 23, 27, 0xFFE0);
        p.Write(b + "可进入战场闪动提示.mgff", c);
    }
    p.Dialog("UIGame\\UIQQ\\QQConfirmBG.mgff", 211, 95, "", {{"请确认", 0, 2, 211, 18, 12, 0xFFE0}},
             {{20, 20, 171, 30}});
    p.Button("UIGame\\UIQQ\\Close", {"Normal.mgff", "Active.mgff", "Pressed.mgff"}, 19, 19, "×");
    p.Button("UIGame\\UIStall\\btnOK", {"Normal.mgff", "Active.mgff", "Pressed.mgff"}, 46, 19, "确定");
    p.Button("UIGame\\UIStall\\btnCancel", {"Normal.mgff", "Active.mgff", "Pressed.mgff"}, 46, 19, "取消");
}

// The messenger's friend list: its panel, the three group tabs, the
// buttons below the lists, the contact menus, the away and messages-off
// marks and the confirmation's OK.
void FriendList(Painter& p) {
    const std::string q = "UIGame\\UIQQ\\";
    p.Dialog(q + "QQMainBG.mgff", 167, 450, "好友", {}, {{50, 38, 85, 374}});
    const std::vector<std::string> three = {"Normal.mgff", "Active.mgff", "Pressed.mgff"};
    p.Button(q + "FindFriend", three, 20, 18, "查");
    p.Button(q + "SendMsg", three, 20, 18, "信");
    p.Button(q + "AddFriend", three, 20, 18, "加");
    const struct {
        const char* normal;
        const char* active;
        const char* pressed;
        const char* word;
    } tabs[] = {
        {"GroupFriendNormal", "GroupFriendActive", "GroupFridndPressed", "友"},
        {"GroupTempNormal", "GroupTempActive", "GroupTempPressed", "临"},
        {"GroupBlackNormal", "GroupBlackActive", "GroupBlackPressed", "黑"},
    };
    for (const auto& t : tabs) {
        p.Button(q + t.normal, {".mgff"}, 23, 58, t.word);
        p.Button(q + t.active, {".mgff"}, 23, 58, t.word);
        p.Button(q + t.pressed, {".mgff"}, 23, 58, t.word);
    }
    p.Dialog(q + "PopBG.mgff", 71, 122, "");
    p.Dialog(q + "PopBG2.mgff", 71, 86, "");
    const struct {
        const char* stem;
        const char* caption;
    } items[] = {{"PopSendMsg", "发消息"},   {"PopBlack", "黑名单"},   {"PopDisabled", "屏蔽"},
                 {"PopUndisabled", "解除屏蔽"}, {"PopDelete", "删除"}, {"PopAddFriend", "加好友"}};
    for (const auto& item : items) p.Button(q + item.stem, {"Normal.mgff", "Active.mgff"}, 65, 26, item.caption);
    p.Button(q + "OK", {"Normal.mgff", "Active.mgff", "Pressed.mgff", "Disabled.mgff"}, 46, 19, "确定");
    p.Button(q + "CancelPressed", {".mgff"}, 46, 19, "取消");
    p.Button(q + "leave", {"normal.mgff", "pass.mgff", "down.mgff"}, 20, 20, "离");
    p.Button(q + "DisabledFlag", {".mgff"}, 10, 10, "");
}

// A messenger chat: the dialog with its portraits' column, its buttons,
// the partner's remark window, the face picker and the chat list's bars.
void MessengerChat(Painter& p) {
    const std::string q = "UIGame\\UIQQ\\";
    p.Dialog(q + "ChatDialogBG.mgff", 336, 353, "", {}, {{15, 44, 221, 159}, {15, 238, 232, 71}});
    const std::vector<std::string> three = {"Normal.mgff", "Active.mgff", "Pressed.mgff"};
    p.Button(q + "Min", three, 19, 19, "_");
    p.Button(q + "FaceButton", three, 17, 17, "脸");
    p.Button(q + "SaveMsg", three, 46, 19, "保存");
    p.Button(q + "SMS", three, 46, 19, "短信");
    p.Button(q + "Remark", {"Normal.mgff", "Active.mgff", "Pressed.mgff", "Disabled.mgff"}, 67, 19, "说明");
    p.Button(q + "UIVoice\\Start", three, 20, 18, "音");
    p.Button(q + "UIVoice\\Open", three, 15, 17, "开");
    p.Button(q + "UIVoice\\Close", {"Normal.mgff", "Pressed.mgff"}, 15, 17, "关");
    p.Dialog(q + "UIVoice\\ProgressBG.mgff", 57, 18, "");
    p.Button(q + "UIVoice\\ProgressBG2", {".mgff"}, 57, 18, "");
    p.Button(q + "UIVoice\\ProgressBar", {".mgff"}, 8, 18, "");
    p.Dialog(q + "HeadBorder.mgff", 69, 71, "");
    p.Button(q + "Unchecked", {".mgff"}, 18, 18, "");
    p.Button("UIGame\\UIUpdataCheck\\checkbox-未选中-自动弹出对话", {".mgff"}, 18, 18, "");
    p.Button("UIGame\\UIUpdataCheck\\checkbox-选中-自动弹出对话", {".mgff"}, 18, 18, "√");
    p.Dialog(q + "UIFriendRemarkBG.mgff", 214, 148, "", {}, {{9, 9, 195, 113}});
    p.Dialog(q + "FaceDlgBG.mgff", 323, 154, "");
    p.Dialog(q + "UIMyRemarkBG.mgff", 214, 148, "", {}, {{9, 9, 195, 113}});
    p.Button(q + "Yes", three, 16, 13, "是");
    p.Button(q + "No", three, 16, 13, "否");
    p.Dialog(q + "ChatBarList.mgff", 111, 114, "");
    const struct {
        const char* name;
        uint16_t fill;
    } bars[] = {{"ChatBarNormal", 0x2965}, {"ChatBarActive", 0x4A69}, {"ChatBarPressed", 0x18C3},
                {"ChatBarEffe", 0xC400}, {"ChatBardisabled", 0x2104}};
    for (const auto& b : bars) {
        Canvas c(81, 17);
        c.Fill(0, 0, 81, 17, b.fill);
        c.Outline(0, 0, 81, 17, 0x8C71);
        p.Write(q + b.name + ".mgff", c);
    }
    p.Button("UIGame\\UIChat\\up-page(distable)", {".mgff"}, 19, 14, "上");
    p.Button("UIGame\\UIChat\\down-page(distable)", {".mgff"}, 19, 14, "下");
    const char* const professions[] = {"剑客", "枪手", "术士", "医者", "刺客", "重剑", "狂刀",
                                       "神射", "猎手", "游侠", "咒师", "幻师", "灵师", "圣医",
                                       "毒医", "药师", "影刺", "夜行", "新手", "无业"};
    for (const char* name : professions) {
        const std::string word(name, 2);  // the first character
        p.Button(std::string("UIGame\\UIProfessionIcon\\") + name, {".mgff"}, 20, 20, word);
    }
}

// The battle's background mask for an 800-pixel screen: the edges
// darkened by a dither that thickens outwards, the middle left clear.
void BattleMask(Painter& p) {
    constexpr int kW = 800, kH = 600, kEdge = 32;
    Canvas c(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int d = std::min(std::min(x, kW - 1 - x), std::min(y, kH - 1 - y));
            if (d >= kEdge)
                continue;
            // Four steps of darkness: every fourth pixel, every other, three
            // of four, all.
            const int step = 3 - d * 4 / kEdge, cell = (x % 2) + 2 * (y % 2);
            const int order[4] = {0, 2, 3, 1};
            if (order[cell] <= step)
                c.Dot(x, y, 0x0000);
        }
    p.Write("UIGame\\Vantor战斗遮罩800.mgff", c);
}

// The floating name tag: its left end, the middle repeated under the
// name, its right end.
void NameTag(Painter& p) {
    const std::string n = "UIGame\\UIPlayerName\\";
    const int widths[3] = {13, 4, 13};
    const char* names[3] = {"bg-left.mgff", "bg-mo.mgff", "bg-right.mgff"};
    for (int i = 0; i < 3; ++i) {
        Canvas c(widths[i], 20);
        for (int y = 2; y < 18; ++y)
            for (int x = 0; x < widths[i]; ++x) {
                // Rounded ends.
                const int edge = i == 0 ? x : i == 2 ? widths[i] - 1 - x : 99;
                const int dy = y < 10 ? 10 - y : y - 9;
                if (edge < 8 && (8 - edge) * (8 - edge) + dy * dy > 72)
                    continue;
                const bool rim = y == 2 || y == 17 || (edge < 8 && (8 - edge) * (8 - edge) + dy * dy > 48);
                c.Dot(x, y, rim ? uint16_t(0xCCA4) : uint16_t(0x2104));
            }
        p.Write(n + names[i], c);
    }
}

// The lock dialogs of leaving the game, 400 x 163.
void Lock(Painter& p) {
    const std::string l = "UIGame\\UILockAccount\\";
    p.Dialog(l + "bg.mgff", 400, 163, "退出游戏",
             {{"下次登录前锁定帐号,可以保护你的物品。", 0, 50, 400, 16}, {"锁定帐号", 240, 95, 80, 17}});
    p.Dialog(l + "锁定确认bg.mgff", 400, 163, "帐号已锁定", {{"下次登录时需要先解除锁定。", 0, 60, 400, 16}});
    p.Button(l + "确定", {"(normal).mgff", "(pass).mgff", "(down).mgff"}, 70, 33, "确定", 14);
    p.Button(l + "Quit", {"(normal).mgff", "(pass).mgff", "(down).mgff"}, 70, 33, "退出", 14);
    for (const bool ticked : {false, true})
        for (const bool lit : {false, true}) {
            Canvas c(81, 17);
            c.Well(1, 1, 15, 15);
            if (lit)
                c.Outline(0, 0, 17, 17, 0xFFE0);
            if (ticked)
                p.Text(c, {"√", 1, 1, 15, 15, 12, 0x07E0});
            p.Write(l + (ticked ? "选中" : "未选中") + (lit ? "-高亮" : "") + ".mgff", c);
        }
}

// The account server dialog, 314 x 258, and its three pages of 216 x 122
// at (14, 35): the fields lie in wells at their places.
void AccountServer(Painter& p) {
    const std::string f = "UIGame\\UIAccountServer\\";
    p.Dialog(f + "交易系统(bg)WITHTEXT.mgff", 314, 258, "帐户服务", {}, {{16, 166, 200, 80}});
    p.Dialog(f + "帐户服务bg.mgff", 216, 122, "", {{"请输入二级密码", 0, 10, 216, 14}}, {{12, 30, 127, 18}});
    p.Dialog(f + "提取金额(bg).mgff", 216, 122, "",
             {{"提取金额", 0, 30, 216, 14}, {"帐户点数", 20, 96, 80, 14}}, {{12, 51, 127, 18}});
    p.Dialog(f + "设置密码(bg).mgff", 216, 122, "",
             {{"旧密码", 140, 28, 70, 14}, {"新密码", 140, 63, 70, 14}, {"确认新密码", 140, 98, 76, 14}},
             {{12, 26, 127, 18}, {12, 61, 127, 18}, {12, 96, 127, 18}});
    const std::vector<std::string> states = {"(normal).mgff", "(pass).mgff", "(down).mgff"};
    p.Button(f + "按扭确定", states, 62, 40, "确定", 14);
    p.Button(f + "按扭退出", states, 62, 29, "退出", 14);
}

// The backgrounds of the map scene's dialogs, each at its window's size.
void MapDialogs(Painter& p) {
    const struct {
        const char* name;
        int w, h;
        const char* title;
    } dialogs[] = {
        {"UIGame\\UIBank\\bank-bg.mgff", 473, 262, "仓库"},
        {"UIGame\\UIEndurance\\BG.mgff", 65, 53, "耐久"},
        {"UIGame\\UIEquip\\background.mgff", 55, 205, "装备"},
        {"UIGame\\UIMagicSkill\\background.mgff", 260, 401, "技能与法术"},
        {"UIGame\\UINPCTrade\\purchaseBackground.mgff", 263, 460, "购买"},
        {"UIGame\\UINPCTrade\\saleBackground.mgff", 263, 485, "出售"},
        {"UIGame\\UIPetBaseProperty\\宠物属性(bg).mgff", 460, 400, "宠物属性"},
        {"UIGame\\UIPetProperty\\宠物选择框(bg).mgff", 303, 467, "宠物"},
        {"UIGame\\UIPetProperty\\宠物选择框bg.mgff", 330, 460, "选择宠物"},
        {"UIGame\\UIPlayerDescry\\background.mgff", 240, 430, "查看玩家"},
        {"UIGame\\UIPlayerPK\\PK-bg.mgff", 285, 319, "切磋"},
        {"UIGame\\UIPlayerPK\\PKrequest-bg.mgff", 211, 95, "切磋请求"},
        {"UIGame\\UIProperty-new\\RoleProp-bg.mgff", 261, 411, "人物属性"},
        {"UIGame\\UIStudy\\bg.mgff", 240, 401, "学习技能"},
        {"UIGame\\UITask\\background.mgff", 533, 400, "任务"},
        {"UIGame\\UITrade\\background.mgff", 444, 312, "交易"},
    };
    for (const auto& d : dialogs) p.Dialog(d.name, d.w, d.h, d.title);
}

// The picture shown over map 1 once it is loaded: a banner with its name.
void MapLoadImage(Painter& p) {
    Canvas c(320, 72);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 320; ++x) {
            // A scroll: rolled ends, a parchment middle.
            const bool end = x < 14 || x >= 306;
            if (end && (y < 2 || y > 69))
                continue;
            if (!end && (y < 8 || y > 63))
                continue;
            const uint16_t paper = 0xE6B0, roll = 0x8A22;
            c.Dot(x, y, end ? Mix(roll, (x % 14 < 4) ? 4 : 0) : (y == 8 || y == 63) ? roll : paper);
        }
    p.Text(c, {"塔恩村", 0, 14, 320, 28, 24, 0xFFE0});
    p.Text(c, {"新手的第一站", 0, 44, 320, 14, 12, 0xFFFF});
    p.Write("UIGame\\MapLoadImage\\map00001.mgff", c);
}

// The anti-bot question, 315 x 218: its Ok button, the chosen frame round a
// 40 x 40 answer, and three captioned pictures in each answer folder.
void Question(Painter& p) {
    const std::string f = "UIGame\\UIQuestion\\";
    p.Dialog(f + "bg.mgff", 315, 218, "问题", {}, {{21, 124, 280, 40}});
    p.Button(f + "确认", {"(normal).mgff", "(pass).mgff", "(down).mgff"}, 52, 24, "确认", 12);
    Canvas chosen(40, 40);
    chosen.Outline(0, 0, 40, 40, 0x07E0);
    chosen.Outline(1, 1, 38, 38, 0x07E0);
    p.Write(f + "选中.mgff", chosen);
    const struct {
        const char* folder;
        uint16_t colour;
    } folders[] = {{"衣服", 0xA145}, {"裤子", 0x4A69}, {"鞋子", 0x8A22}, {"面具", 0x7BEF}, {"武器", 0xC618},
                   {"帽子", 0xB5B6}, {"瓶子", 0x2B1F}, {"图纸", 0xE6B0}, {"宠物宝宝", 0xFB56}};
    for (const auto& d : folders)
        for (int n = 1; n <= 3; ++n) {
            Canvas c(40, 40);
            c.Fill(2, 2, 36, 36, d.colour);
            p.Text(c, {d.folder, 0, 6, 40, 14, 10, 0xFFFF});
            p.Text(c, {std::to_string(n), 0, 22, 40, 14, 12, 0xFFE0});
            p.Write("UIGame\\QuestionImage\\分类图标\\" + std::string(d.folder) + "\\" + std::to_string(n) + ".mgff", c);
        }
}

// The system settings: a label beside every slider and box, the command
// buttons, the boxes' looks and tick, the volume thumb.
void SystemSet(Painter& p) {
    const std::string f = "UIGame\\UISystemSet\\";
    p.Dialog(f + "BG.mgff", 322, 211, "系统设置",
             {{"音乐", 30, 39, 70, 17, 12}, {"音效", 30, 59, 70, 17, 12}, {"全屏", 30, 90, 70, 12, 10},
              {"800x600", 118, 90, 68, 12, 10}, {"1024x768", 204, 90, 68, 12, 10}, {"640x480", 30, 111, 70, 12, 10},
              {"显示家族", 118, 111, 68, 12, 10}, {"显示称号", 204, 111, 68, 12, 10}, {"允许切磋", 30, 132, 70, 12, 10},
              {"允许组队", 118, 132, 68, 12, 10}, {"允许交易", 204, 132, 68, 12, 10}},
             {{108, 39, 179, 17}, {108, 59, 179, 17}});
    const std::vector<std::string> states = {"(normal).mgff", "(pass).mgff", "(down).mgff", "(disable).mgff"};
    p.Button(f + "Close", {"(normal).mgff", "(pass).mgff", "(down).mgff"}, 19, 19, "×");
    const struct {
        const char* stem;
        const char* caption;
    } buttons[] = {{"Reset", "重置提示"},        {"HomePage", "官方主页"}, {"OnLineHelp", "在线帮助"},
                   {"ReturntoGame", "返回游戏"}, {"Restart", "重新开始"}, {"LeaveTheGame", "离开游戏"}};
    for (const auto& b : buttons) {
        std::vector<std::string> endings = states;
        if (std::string(b.stem) == "Restart")
            endings.back() = "(diable).mgff";
        p.Button(f + b.stem, endings, 67, 19, b.caption, 10);
    }
    for (const char* look : {"UIGame\\UIUpdataCheck\\checkbox-未选中-系统.mgff", "UIGame\\UIUpdataCheck\\checkbox-未选中-PK.mgff"}) {
        Canvas c(15, 12);
        c.Outline(0, 0, 15, 12, 0xFFFF);
        p.Write(look, c);
    }
    {
        Canvas c(15, 12);
        for (int i = 0; i < 5; ++i) {
            c.Dot(3 + i / 2, 5 + i / 2, 0x07E0);
            c.Dot(5 + i, 8 - i, 0x07E0);
        }
        p.Write(f + "kick.mgff", c);
    }
    {
        Canvas c(12, 17);
        c.Bevel(0, 0, 12, 17, 0x0318);
        p.Write(f + "scrollbar.mgff", c);
    }
}

// The durability figure's lit parts, broken in red and damaged in orange,
// each the size of its picture and named by the slot's text; and the
// battle's item cool-down box, plain where its seconds are drawn.
void EnduranceAndCoolDown(Painter& p) {
    const struct {
        const char* slot;
        int w, h;
    } parts[] = {{"头部", 20, 24}, {"项链", 12, 15}, {"衣服", 9, 41}, {"武器", 20, 7}, {"腰带", 17, 16},
                 {"戒指", 12, 13}, {"手套", 14, 8},  {"鞋子", 16, 5}, {"护符", 16, 6}};
    for (const auto& part : parts)
        for (const auto& state : {std::make_pair("毁坏", uint16_t(0xF800)), std::make_pair("损坏", uint16_t(0xFC00))}) {
            Canvas c(part.w, part.h);
            c.Fill(0, 0, part.w, part.h, state.second);
            p.Write(std::string("UIGame\\UIEndurance\\") + part.slot + state.first + ".mgff", c);
        }
    Canvas box(23, 23);
    box.Bevel(0, 0, 23, 23, 0x2124);
    box.Outline(2, 2, 19, 19, 0x8410);
    p.Write("UIGame\\UIItemCoolDownTime\\UseItem.mgff", box);
}

}  // namespace

std::vector<ekArchiveItem> WorldImages() {
    std::vector<ekArchiveItem> items;
    Painter p(&items);
    TipFrame(p);
    FightDesktop(p);
    Victory(p);
    Watchers(p);
    Battlefield(p);
    BattleMask(p);
    NameTag(p);
    Lock(p);
    MapDialogs(p);
    MapLoadImage(p);
    FriendList(p);
    MessengerChat(p);
    AccountServer(p);
    Question(p);
    SystemSet(p);
    EnduranceAndCoolDown(p);
    return items;
}

}  // namespace samplefolder

#include "tools/samplefolder/SampleImages.h"

#include <cstdio>

#include "client/mainscene/GameCursor.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteBuilder.h"
#include "tools/mgff/MgffWriter.h"

namespace samplefolder {

namespace {

constexpr uint16_t kKey = 0xF81F;

uint16_t Lighter(uint16_t c, int step) {
    int r = (c >> 11) + step, g = ((c >> 5) & 63) + 2 * step, b = (c & 31) + step;
    r = r > 31 ? 31 : r;
    g = g > 63 ? 63 : g;
    b = b > 31 ? 31 : b;
    return uint16_t(r << 11 | g << 5 | b);
}

// A colour one step off the see-through key, so that it shows.
uint16_t Shown(uint16_t c) { return c == kKey ? 0xF81E : c; }

// A width x height sprite whose pixel (x, y) is colourAt(x, y); the key
// colour is see-through.
template <typename ColourAt>
ekSpritePtr Paint(int width, int height, ColourAt colourAt) {
    ekPixelBuffer* picture = ekCreatePixelBuffer(width, 2 * width, height);
    if (!picture)
        return nullptr;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture->rows[y][x] = colourAt(x, y);
    ekSpritePtr sprite = ekEncodeSprite(picture, kKey);
    ekFreePixelBuffer(&picture);
    return sprite;
}

// The frames as one MGFF file; empty when a frame is missing.
std::string Mgff(const std::vector<ekSpritePtr>& sprites) {
    std::vector<mgff::Frame> frames;
    for (const ekSpritePtr& sprite : sprites) {
        if (!sprite)
            return std::string();
        mgff::Frame f;
        f.sprite = sprite.get();
        frames.push_back(f);
    }
    std::string bytes;
    return mgff::BuildMgff(frames, mgff::Options(), &bytes) ? bytes : std::string();
}

ekSpritePtr Panel(int width, int height, uint16_t colour) {
    const uint16_t border = Lighter(colour, 8);
    return Paint(width, height, [&](int x, int y) {
        const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
        return Shown(edge ? border : colour);
    });
}

// An outline of width pixels, see-through inside: the masks laid over a
// role slot leave its picture and texts to be seen.
std::string OutlineMgff(int width, int height, uint16_t colour, int border) {
    std::vector<ekSpritePtr> sprites;
    sprites.push_back(Paint(width, height, [&](int x, int y) {
        const bool edge = x < border || y < border || x >= width - border || y >= height - border;
        return edge ? Shown(colour) : kKey;
    }));
    return Mgff(sprites);
}

void AddOutline(std::vector<ekArchiveItem>* items, const std::string& name, int width, int height, uint16_t colour,
                int border) {
    items->push_back({name, OutlineMgff(width, height, colour, border), {}});
}

bool HasItem(const std::vector<ekArchiveItem>& items, const std::string& name) {
    for (const ekArchiveItem& item : items)
        if (item.name == name)
            return true;
    return false;
}

const std::vector<std::string> kFour = {"pass", "down", "disable"};
const std::vector<std::string> kFourTable = {"pass", "down", "distable"};
const std::vector<std::string> kThree = {"pass", "down"};

void Login(std::vector<ekArchiveItem>* out) {
    const std::string logo = "UIGame\\UILogin\\Logoscreen\\";
    AddImage(out, logo + "背景640.mgff", 640, 480, 0x2104);
    AddImage(out, logo + "背景800.mgff", 800, 600, 0x2104);
    AddImage(out, logo + "背景1024.mgff", 1024, 768, 0x2104);
    AddImage(out, logo + "bulletin.mgff", 295, 135, 0x18C3);
    AddImage(out, logo + "开始按钮(nor).mgff", 148, 36, 0x0210);
    AddImage(out, logo + "开始按钮(pass).mgff", 148, 36, 0x0318);
    AddImage(out, logo + "开始按钮(down).mgff", 148, 36, 0x0108);

    const std::string login = "UIGame\\UILogin\\";
    AddImage(out, login + "登录界面bg640.mgff", 640, 480, 0x1082);
    AddImage(out, login + "登录界面bg800.mgff", 800, 600, 0x1082);
    AddImage(out, login + "登录界面bg1024.mgff", 1024, 768, 0x1082);
    AddImage(out, login + "登入框(bg).mgff", 285, 172, 0x3186);
    AddButton(out, login + "登入按钮-确定", kFour, 70, 33);
    AddButton(out, login + "登入按钮-退出", kFour, 70, 33);
    AddButton(out, login + "按钮-确定", kFour, 55, 27);
    AddButton(out, login + "按钮-取消", kFour, 55, 27);
    AddImage(out, login + "帐号保存(钩).mgff", 26, 28, 0x07E0);
    AddImage(out, login + "连接服务器失败.mgff", 223, 139, 0x3186);
    AddImage(out, login + "制作团队公用.mgff", 300, 900, 0x18C3);
    for (const char* name : {"按钮-注册账号", "按钮-点卡充值", "按钮-制作团队", "按钮-返回"})
        AddButton(out, login + "功能按钮\\" + name, kFour, 139, 35);
    AddImage(out, "UIGame\\UIUpdataCheck\\checkbox-未选中-登入.mgff", 26, 28, 0x4208);

    const std::string keys = "UIGame\\UISoftKeyboard\\";
    AddImage(out, keys + "软键盘按钮-bg.mgff", 345, 141, 0x2945);
    AddButton(out, keys + "软键盘按钮", kFour, 59, 33);
    AddButton(out, keys + "软键盘按钮-空", kThree, 19, 19);
    AddButton(out, keys + "软键盘按钮-enter", kThree, 76, 38);
    AddButton(out, keys + "软键盘按钮-capslock", kThree, 57, 19);
    AddButton(out, keys + "软键盘按钮-退格", kThree, 57, 38);
}

void Roles(std::vector<ekArchiveItem>* out) {
    const std::string create = "UIGame\\UICreateRole\\";
    AddImage(out, create + "创建角色.mgff", 220, 300, 0x3186);
    AddButton(out, create + "按钮-左翻", kFourTable, 21, 21);
    AddButton(out, create + "按钮-右翻", kFourTable, 21, 21);
    AddButton(out, create + "按钮-删除角色确定", kFour, 55, 27);
    AddButton(out, create + "按钮-删除角色取消", kFour, 55, 27);
    AddImage(out, "UIGame\\UIUpdataCheck\\checkbox-创建人物-over.mgff", 19, 18, 0x8410);
    AddImage(out, "UIGame\\UIUpdataCheck\\checkbox-选中-创建人物.mgff", 19, 18, 0x07E0);
    for (const char* sex : {"menheadimage", "womenheadimage"})
        for (int i = 0; i < 25; ++i) {
            char name[128];
            std::snprintf(name, sizeof name, "%s%s\\%02d.mgff", create.c_str(), sex, i);
            AddImage(out, name, 57, 57, uint16_t(0x2000 + 0x0841 * i));
            std::snprintf(name, sizeof name, "UIGame\\UIHeadImage\\%s\\%02d(pass).mgff", sex, i);
            AddImage(out, name, 57, 57, uint16_t(0x2000 + 0x0841 * i));
        }

    const std::string del = "UIGame\\UIDeleteRole\\";
    AddImage(out, del + "删除角色.mgff", 223, 139, 0x3186);
    AddButton(out, del + "按钮-删除角色确定", kFour, 55, 27);
    AddButton(out, del + "按钮-删除角色取消", kFour, 55, 27);

    const std::string restore = "UIGame\\UIRestoreRole\\";
    AddImage(out, restore + "恢复角色.mgff", 223, 139, 0x3186);
    for (const char* state : {"normal", "over", "down", "disable"})
        AddImage(out, restore + "恢复按钮-" + state + ".mgff", 52, 26, 0x0410);
    AddOutline(out, restore + "被删除遮罩.mgff", 199, 123, 0xF800, 3);
    AddOutline(out, restore + "被删除遮罩小.mgff", 199, 94, 0xF800, 3);

    const std::string rename = "UIGame\\UIChangeRoleName\\";
    AddImage(out, rename + "修改名字(bg).mgff", 220, 140, 0x3186);
    AddButton(out, rename + "登入按钮-确定", kFour, 70, 33);
    AddButton(out, rename + "登入按钮-取消", kFour, 70, 33);

    const std::string protect = "UIGame\\UIProtectDlg\\";
    AddImage(out, protect + "保护密码(bg).mgff", 164, 160, 0x3186);
    AddImage(out, protect + "删除角色(bg).mgff", 164, 160, 0x3186);
    AddButton(out, protect + "关闭按钮", kThree, 23, 23);
    const std::string pad = "UIGame\\UICommonRes\\数字软键盘\\";
    AddButton(out, pad + "确认", kThree, 52, 24);
    AddButton(out, pad + "删除", kThree, 52, 24);
    for (int d = 0; d < 10; ++d)
        AddButton(out, pad + std::to_string(d), kThree, 23, 23);

    AddImage(out, "UIGame\\UILockAccount\\锁定提示bg.mgff", 400, 163, 0x3186);
    AddButton(out, "UIGame\\UILockAccount\\解锁", kThree, 70, 33);
    AddButton(out, "UIGame\\UILockAccount\\Quit", kThree, 70, 33);

    const std::string menu = "UIGame\\UICreateRoleMenu\\";
    for (const char* name : {"按钮-开始游戏", "按钮-创建角色", "按钮-删除角色", "按钮-返回"})
        AddButton(out, menu + name, kFourTable, 178, 43);

    const std::string select = "UIGame\\UIRoleSelectDlg\\";
    for (const char* suffix : {"", "小"}) {
        const int h = *suffix ? 114 : 143;
        AddImage(out, select + "选择角色" + suffix + "(normal).mgff", 219, h, 0x2945);
        AddImage(out, select + "选择角色" + suffix + "(distable).mgff", 219, h, 0x4208);
        AddOutline(out, select + "未选择遮罩" + suffix + ".mgff", 199, h - 20, 0x4208, 1);
        AddOutline(out, select + "选中遮罩" + suffix + ".mgff", 201, h - 18, 0xFFE0, 2);
    }
}

void Shared(std::vector<ekArchiveItem>* out) {
    // The nine-part frame: centre, the corners and the edges, 16 x 16 each.
    AddImage(out, "UIGame\\AssembleDlgBK.mgff", 16, 16, 0x18C3, 9);
    const std::string box = "UIGame\\UIMessageBox\\";
    for (int i = 0; i < 3; ++i) {
        AddImage(out, box + "selectcell" + std::to_string(i) + ".mgff", 242, i == 1 ? 39 : 40, 0x3186);
        AddImage(out, box + "noselectcell" + std::to_string(i) + ".mgff", 242, 16, 0x3186);
    }
    for (const char* name : {"oknormal", "okdown", "cancelnormal", "canceldown"})
        AddImage(out, box + name + ".mgff", 42, 18, 0x0410);

    for (const char* width : {"", "L", "M"}) {
        const int w = *width == 'M' ? 640 : *width == 'L' ? 800 : 1024;
        for (int i = 1; i <= 2; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "UIGame\\LoadMap\\%sload%04d.mgff", width, i);
            AddImage(out, name, w, w * 3 / 4, uint16_t(0x1082 * i));
        }
    }

    for (const char* set : {"white12", "white10", "red10"})
        for (int d = 0; d < 10; ++d)
            AddImage(out, std::string("UIGame\\Digital\\") + set + "\\" + std::to_string('0' + d) + ".mgff", 8, 12,
                     set[0] == 'r' ? 0xF800 : 0xFFDF);
    for (const char* name : {"selectActive", "selectPressed", "selectWriteFor", "selectUseing"})
        AddImage(out, std::string("UIGame\\") + name + ".mgff", 36, 36, 0xFFE0);
    AddImage(out, "UIGame\\UIPetBaseProperty\\宠物选择框-技能(disable).mgff", 36, 36, 0x8410);

    for (int i = 0; i < 97; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "UIGame\\UIChat\\ChatFace\\%03d.mgff", i);
        AddImage(out, name, 20, 20, uint16_t(0xFFE0 - 0x0020 * i), 2);
    }
    AddImage(out, "UIGame\\UIScreenMagic\\FlashBall\\FlashBall1.mgff", 16, 16, 0xFFFF, 4);
    AddImage(out, "UIGame\\Dart\\押镖标志.mgff", 16, 16, 0xFFE0);
    AddImage(out, "UIGame\\Dart\\劫镖标志.mgff", 16, 16, 0xF800);
}

void Cursors(std::vector<ekArchiveItem>* out) {
    for (const SGameCursorImage& image : GameCursorImages())
        AddImage(out, image.path, 12, 16, image.animated ? 0xFFE0 : 0xFFFF, image.animated ? 4 : 1);
}

}  // namespace

std::string PanelMgff(int width, int height, uint16_t colour, int frameCount) {
    std::vector<ekSpritePtr> sprites;
    for (int i = 0; i < frameCount; ++i) sprites.push_back(Panel(width, height, Lighter(colour, 2 * i)));
    return Mgff(sprites);
}

void AddImage(std::vector<ekArchiveItem>* items, const std::string& name, int width, int height, uint16_t colour,
              int frameCount) {
    if (HasItem(*items, name))
        return;
    items->push_back({name, PanelMgff(width, height, colour, frameCount), {}});
}

void AddButton(std::vector<ekArchiveItem>* items, const std::string& stem, const std::vector<std::string>& states,
               int width, int height) {
    AddImage(items, stem + "(normal).mgff", width, height, 0x0210);
    uint16_t colour = 0x0318;
    for (const std::string& state : states) {
        AddImage(items, stem + "(" + state + ").mgff", width, height, colour);
        colour = uint16_t(colour - 0x0108);
    }
}

std::vector<ekArchiveItem> InterfaceImages() {
    std::vector<ekArchiveItem> items;
    Login(&items);
    Roles(&items);
    Shared(&items);
    Cursors(&items);
    return items;
}

std::vector<ekArchiveItem> EffectImages() {
    std::vector<ekArchiveItem> items;
    AddImage(&items, "object\\magic\\shadow\\shadow.mgff", 32, 12, 0x2104);
    AddImage(&items, "object\\magic\\FreePKFlag.mgff", 16, 24, 0xF800, 4);
    AddImage(&items, "object\\magic\\FreePKFlag(friend).mgff", 16, 24, 0x07E0, 4);
    AddImage(&items, "object\\magic\\Glow.mgff", 48, 48, 0xFFE0, 4);
    AddImage(&items, "UIGame\\TeamLeader.mgff", 16, 16, 0xFFE0);
    AddImage(&items, "UIGame\\UIStall\\StallFlag.mgff", 24, 24, 0xFD20, 2);
    return items;
}

}  // namespace samplefolder

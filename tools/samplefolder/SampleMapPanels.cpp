/*
 * Draws simple pictures for the area map, little map, world map, auto-path menus and help windows.
 * AreaMapImages owns the list and wraps it in a BoxPainter, which each window function draws
 * through. Round shapes are painted pixel by pixel and pushed straight into the same list. The
 * names, including their state endings, are the link to whoever loads the pictures, so they count
 * as much as the drawing.
 */
#include "tools/samplefolder/SampleMapPanels.h"

#include <string>

#include "tools/samplefolder/BoxPainter.h"
#include "tools/samplefolder/SampleImages.h"

namespace samplefolder {

namespace {

// Ends in a backslash because file names are appended to it directly.
const std::string kNav = "UIGame\\UINavigation\\";

// A filled disc of one colour, see-through around it.
std::string Disc(int size, uint16_t colour) {
    // The centre is at (r, r) and the edge counts as inside. For an even size the disc reaches one
    // pixel further left and up: size 4 has r = 2, and its 11 coloured pixels touch column 0 but
    // only one pixel right of the centre.
    return PaintedMgff(size, size, 1, [size, colour](int, int x, int y) {
        const int r = size / 2, dx = x - r, dy = y - r;
        return dx * dx + dy * dy <= r * r ? colour : kSeeThrough;
    });
}

void AreaMapWindow(boxpaint::BoxPainter& paint) {
    using boxpaint::Words;
    // Both backgrounds, the title on the rim above the map's view.
    paint.Panel(kNav + "area-bg2.mgff", 669, 503, boxpaint::kPanel, {}, {{"区域地图", 400, 6, 120, 20, 14}});
    // The title moves left with the smaller background: 320 + 120 = 440 stays inside its 544
    // pixels, as 400 + 120 = 520 does inside 669.
    paint.Panel(kNav + "area-bg640x480.mgff", 544, 382, boxpaint::kPanel, {}, {{"区域地图", 320, 6, 120, 20, 14}});
    paint.Button(kNav, "boxbtn", {"-normal", "-over", "-down"}, 23, 23, "关");
    paint.Button(kNav, "navigation", {"-normal", "-over", "-down", "-disable"}, 18, 18, "小");
    paint.Button(kNav, "world", {"-normal", "-over", "-down", "-disable"}, 18, 18, "世");
    // The up and down arrows are 25 x 20, the left and right ones 20 x 25, so each entry carries
    // its own size.
    const struct {
        const char* name;
        const char* caption;
        int w, h;
    } arrows[] = {{"指示图标(上).mgff", "上", 25, 20},
                  {"指示图标(下).mgff", "下", 25, 20},
                  {"指示图标(左).mgff", "左", 20, 25},
                  {"指示图标(右).mgff", "右", 20, 25}};
    for (const auto& a : arrows)
        paint.Panel(kNav + a.name, a.w, a.h, boxpaint::kButton, {}, {{a.caption, 0, 0, a.w, a.h, 12}});
    // The same string names the file and is drawn on it: d = 7 gives "UIDATA\7.mgff" showing 7.
    for (int d = 0; d < 10; ++d) {
        const std::string digit = std::to_string(d);
        paint.Panel(kNav + "UIDATA\\" + digit + ".mgff", 7, 11, 0x0000, {}, {{digit.c_str(), 0, 0, 7, 11, 10}});
    }
    paint.Panel(kNav + "UIDATA\\X.mgff", 8, 11, 0x0000, {}, {{"X", 0, 0, 8, 11, 10}});
    paint.Panel(kNav + "UIDATA\\Y.mgff", 8, 11, 0x0000, {}, {{"Y", 0, 0, 8, 11, 10}});
    paint.Panel(kNav + "UIDATA\\冒号.mgff", 4, 11, 0x0000, {}, {{":", 0, 0, 4, 11, 10}});
    // The label pieces under a marker's name.
    paint.Panel(kNav + "b_left.mgff", 3, 16, 0x2104, {}, {});
    // The three pieces share height and fill, so the 8 pixel centre can be repeated between the 3
    // pixel ends without a visible seam.
    paint.Panel(kNav + "b_center.mgff", 8, 16, 0x2104, {}, {});
    paint.Panel(kNav + "b_right.mgff", 3, 16, 0x2104, {}, {});
}

// The names mix "Nv_", "NV_" and "nv_"; keep each one's case as it is, since it becomes part of
// the item's name.
void Markers(std::vector<ekArchiveItem>* items) {
    const char* kinds[] = {"Nv_npc",       "NV_exit",      "NV_dungeon",    "NV_portal",   "Nv_monster",
                           "Nv_gather",    "Nv_hunter",    "Nv_mine",       "Nv_Misc",     "nv_weapon",
                           "nv_potion",    "nv_armor",     "nv_pet",        "nv_banker",   "nv_producer",
                           "nv_safe_area", "nv_combat_area", "nv_door",     "nv_market"};
    uint16_t colour = 0xFFE0;
    for (const char* kind : kinds) {
        items->push_back({kNav + kind + ".mgff", Disc(12, colour), {}});
        // The same mask is applied each time, so the colours alternate: 0xFFE0 becomes 0xC607, and
        // the next step brings 0xFFE0 back. Neighbours in the list therefore differ.
        colour = uint16_t(colour ^ 0x39E7);
    }
    items->push_back({kNav + "NV_player.mgff", Disc(10, 0xF800), {}});
    items->push_back({kNav + "areapoint.mgff", Disc(4, 0xFFFF), {}});
}

// The up, middle and down pieces of a menu share one width, 139 or 412, so they stack. A main menu
// with three middle pieces is 12 + 3 * 23 + 12 = 93 high. The item buttons are smaller than a
// middle piece, 123 x 18 in 139 x 23 and 395 x 19 in 412 x 23, so one fits in each row.
void AutoPathMenus(boxpaint::BoxPainter& paint) {
    const std::string dir = kNav + "UIAutoPath\\";
    paint.Panel(dir + "MainMenu(up).mgff", 139, 12, boxpaint::kPanel, {}, {{"寻路", 0, 0, 139, 12, 10}});
    paint.Panel(dir + "MainMenu(mid).mgff", 139, 23, boxpaint::kPanel, {}, {});
    paint.Panel(dir + "MainMenu(down).mgff", 139, 12, boxpaint::kPanel, {}, {});
    paint.Panel(dir + "MainMenuItemBtn(normal).mgff", 123, 18, boxpaint::kButton, {}, {});
    paint.Panel(dir + "MainMenuItemBtn(pass).mgff", 123, 18, boxpaint::Lighter(boxpaint::kButton, 6), {}, {});
    paint.Panel(dir + "SubMenu(up).mgff", 412, 12, boxpaint::kPanel, {}, {});
    paint.Panel(dir + "SubMenu(mid).mgff", 412, 23, boxpaint::kPanel, {}, {});
    paint.Panel(dir + "SubMenu2(mid).mgff", 412, 23, boxpaint::kPanel, {}, {});
    paint.Panel(dir + "SubMenu(down).mgff", 412, 12, boxpaint::kPanel, {}, {});
    paint.Panel(dir + "SubMenuItemBtn(normal).mgff", 395, 19, boxpaint::kButton, {}, {});
    paint.Panel(dir + "SubMenuItemBtn(pass).mgff", 395, 19, boxpaint::Lighter(boxpaint::kButton, 6), {}, {});
}

// The little map's window: its background, the round frame over the map,
// the mask, the buttons, the exit arrows and map 1's picture.
void LittleMapWindow(boxpaint::BoxPainter& paint) {
    // The round shapes go into the list directly; the painter's panels are rectangles.
    std::vector<ekArchiveItem>* items = paint.Out();
    paint.Panel(kNav + "navigation-bg4.mgff", 157, 170, boxpaint::kPanel, {}, {{"小地图", 60, 155, 60, 14, 10}});
    // A rim around the round view, see-through inside it.
    items->push_back({kNav + "navigation-bg.mgff", PaintedMgff(136, 132, 1, [](int, int x, int y) {
                          const int dx = x - 68, dy = y - 64;
                          const int d = dx * dx + dy * dy;
                          return d <= 62 * 62 ? kSeeThrough : d <= 66 * 66 ? uint16_t(0x8C71) : kSeeThrough;
                      }),
                      {}});
    // Size 124 gives radius 62, the same as the see-through inside of the rim above. Change the
    // two together.
    items->push_back({kNav + "小地图遮罩.mgff", Disc(124, 0xFFFF), {}});
    // Map 1 as the little map sees it, a quarter of the area map's picture.
    paint.Panel("lmap\\MAP00001.mgff", 400, 300, 0x4C66, {{150, 140, 100, 12}}, {{"村庄", 170, 110, 60, 20, 14}});
    paint.Button(kNav, "area", {"-normal", "-over", "-down", "-disable"}, 18, 18, "区");
    paint.Button(kNav, "accountitembar", {"(normal)", "(pass)", "(down)"}, 18, 18, "邮");
    // State endings are part of the file names and differ from button to button: "-disable",
    // "(dis)" and here "(distable)". Making them alike would rename pictures.
    paint.Button(kNav + "UIAutoPath\\", "AutoPathBtn", {"(normal)", "(pass)", "(down)", "(distable)"}, 18, 18, "寻");
    paint.Button(kNav, "roleandname", {"(normal)", "(pass)", "(down)"}, 18, 18, "全");
    paint.Button(kNav, "name", {"(normal)", "(pass)", "(down)", "(dis)"}, 18, 18, "名");
    paint.Button(kNav, "role", {"(normal)", "(pass)", "(down)"}, 18, 18, "人");
    paint.Button(kNav, "dis-roleandname", {"(normal)", "(pass)", "(down)", "(dis)"}, 18, 18, "无");
    // The "roleandname" and "role" buttons above get three states. Their disabled look is drawn
    // here under names of its own, with the same size and caption but the field colour as fill.
    paint.Panel(kNav + "显示名字人物按钮(dis).mgff", 18, 18, boxpaint::kFieldColour, {}, {{"全", 0, 0, 18, 18, 12}});
    paint.Panel(kNav + "显示人物按钮(dis).mgff", 18, 18, boxpaint::kFieldColour, {}, {{"人", 0, 0, 18, 18, 12}});
    items->push_back({kNav + "family.mgff", Disc(4, 0x07E0), {}});
    items->push_back({kNav + "enemy.mgff", Disc(4, 0xF800), {}});
    // A gift that grows over four frames.
    items->push_back({kNav + "gifteffect.mgff", PaintedMgff(16, 16, 4, [](int f, int x, int y) {
                          const int r = 2 + 2 * f, dx = x - 8, dy = y - 8;
                          return dx * dx + dy * dy <= r * r ? uint16_t(0xFD20) : kSeeThrough;
                      }),
                      {}});
    for (const char* where : {"左上", "上", "右上", "左", "右", "左下", "下", "右下"}) {
        // Kind 17 a lighter, kind 16 a darker arrow, each named by its side.
        const std::string stem = kNav + "地图出口指示图标" + where;
        // The last 0 makes the words black, which stays readable on the bright fill.
        paint.Panel(stem + ".mgff", 14, 14, 0xFFE0, {}, {{where, 0, 0, 14, 14, 8, 0}});
        paint.Panel(stem + "2.mgff", 14, 14, 0xFD20, {}, {{where, 0, 0, 14, 14, 8, 0}});
    }
    // The same 3, 8 and 3 pixel pieces as the area map's marker labels, under the folder for
    // player names.
    paint.Panel("UIGame\\UIPlayerName\\cell01.mgff", 3, 16, 0x2104, {}, {});
    paint.Panel("UIGame\\UIPlayerName\\cell02.mgff", 8, 16, 0x2104, {}, {});
    paint.Panel("UIGame\\UIPlayerName\\cell03.mgff", 3, 16, 0x2104, {}, {});
}

// The whole world, larger than the world map's view so that it drags.
void WorldMapPicture(boxpaint::BoxPainter& paint) {
    // Each place name lies inside its own box: the village's at (200, 180) in the box from (120,
    // 100) to (380, 280), the other at (580, 400) in the box from (480, 300) to (780, 520).
    paint.Panel("worldmap\\worldmap01.mgff", 900, 640, 0x32B0,
                {{120, 100, 260, 180}, {480, 300, 300, 220}},
                {{"世界地图", 380, 20, 140, 24, 16}, {"村庄", 200, 180, 100, 20, 14}, {"荒野", 580, 400, 100, 20, 14}});
}

// The tip bubble's panel and arrows, the newbie help's button and pages.
void HelpWindows(boxpaint::BoxPainter& paint) {
    // The bubble's height comes from repeating the 8 pixel middle: five of them give 20 + 5 * 8 +
    // 16 = 76. All three pieces must stay 260 wide.
    const std::string tip = "UIGame\\UITipHelp\\";
    paint.Panel(tip + "bg_up.mgff", 260, 20, 0x5AEB, {}, {{"提示", 10, 3, 60, 14, 12}});
    paint.Panel(tip + "bg_mid.mgff", 260, 8, 0x5AEB, {}, {});
    paint.Panel(tip + "bg_down.mgff", 260, 16, 0x5AEB, {}, {});
    const struct {
        const char* name;
        const char* caption;
    } arrows[] = {{"arrow_up", "上"}, {"arrow_down", "下"}, {"arrow_left", "左"}, {"arrow_right", "右"}};
    for (const auto& a : arrows)
        paint.Panel(tip + a.name + ".mgff", 29, 27, 0xFFE0, {}, {{a.caption, 0, 0, 29, 27, 12, 0}});
    const std::string gh = "UIGame\\UIGreenHand\\";
    // The page's box ends at y 34 + 107 = 141, which leaves 29 pixels below it, enough for a row
    // of the 14 and 16 pixel high buttons.
    paint.Panel(gh + "BkImage.mgff", 314, 170, boxpaint::kPanel, {{12, 34, 275, 107}}, {{"新手帮助", 200, 10, 80, 16, 12}});
    paint.Button(gh, "NotifyBtn", {"-Normal", "-Pass", "-Down"}, 34, 42, "帮助");
    paint.Button(gh, "CheckBox", {"Normal", "Pressed"}, 16, 16, "");
    paint.Button(gh, "Close", {"Normal", "Pass", "Down"}, 32, 16, "关闭");
    paint.Button(gh, "Prev", {"Normal", "Pass", "Down", "Disable"}, 16, 14, "<");
    paint.Button(gh, "Next", {"Normal", "Pass", "Down", "Disable"}, 16, 14, ">");
}

}  // namespace

// The painter keeps working on the local list, so the list is declared before it and must outlive
// it.
std::vector<ekArchiveItem> AreaMapImages() {
    std::vector<ekArchiveItem> items;
    // Map 1's whole map, a grass green panel larger than the area map's view.
    items.push_back({"areamap\\Map00001.mgff", PanelMgff(800, 600, 0x4C66), {}});
    boxpaint::BoxPainter paint(&items);
    AreaMapWindow(paint);
    AutoPathMenus(paint);
    LittleMapWindow(paint);
    WorldMapPicture(paint);
    HelpWindows(paint);
    Markers(&items);
    return items;
}

}  // namespace samplefolder

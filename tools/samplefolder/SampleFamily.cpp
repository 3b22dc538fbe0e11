/*
 * Supplies the family windows with their pictures, emblem data and texts. AddFamilyImages draws
 * both groups of windows through one BoxPainter and then appends the system emblem file, which is
 * raw bytes from SystemEmblems and not a painted picture. OwnEmblemBitmap and AddFamilyTexts stand
 * apart from that path and can be called in any order. Pictures, emblem file and texts are all
 * added by name, and the emblem file and the texts give way to an entry already there.
 */
#include "tools/samplefolder/SampleFamily.h"

#include "tools/icons/IconWriter.h"
#include "tools/samplefolder/BoxPainter.h"

namespace samplefolder {

namespace {

using namespace boxpaint;

// These sets belong to this file alone; a change here does not reach the sets of the same name in
// SampleEquipment.cpp.
const std::vector<std::string> kFour = {"(normal)", "(pass)", "(down)", "(disable)"};
const std::vector<std::string> kThree = {"(normal)", "(pass)", "(down)"};
const std::string kFamily = "UIGame\\UIFamily\\";

void MainWindow(BoxPainter& p) {
    p.Panel(kFamily + "公会界面-主界面(bg).mgff", 378, 424, kPanel,
            {{52, 68, 290, 39}, {26, 119, 321, 85}, {25, 261, 322, 147}},
            {{"家族", 150, 8, 80, 16, 12, kTitleColour}});
    p.Button("UIGame\\UIRecipe\\", "Close", {"Normal", "Pass", "Press"}, 19, 19, "×");
    p.Button(kFamily, "公会界面-按钮离开公会", kFour, 61, 25, "离开");
    p.Panel(kFamily + "公会界面-公告icon.mgff", 15, 11, 0xFD20, {}, {});
    p.Panel(kFamily + "会长标志.mgff", 14, 14, 0xFFE0, {}, {{"长", 0, 0, 14, 14, 12, 0}});
    // The bars are as wide as the member field above, 322, and 21 high, so its height of 147 holds
    // exactly seven of them.
    p.Panel(kFamily + "公会界面-成员选择条(pass).mgff", 322, 21, 0x2A4B, {}, {});
    p.Panel(kFamily + "公会界面-成员选择条(down).mgff", 322, 21, 0x4A8F, {}, {});
    const struct {
        const char* stem;
        const char* caption;
    } sorts[] = {{"公会界面-姓名排序", "姓名"}, {"公会界面-头衔排序", "头衔"}, {"公会界面-等级排序", "等级"},
                 {"公会界面-职业排序", "职业"}, {"公会界面-状态排序", "状态"}};
    // Runs parallel to sorts: a new column needs an entry in both and a higher bound in the loop.
    // The widths add up to 318, which fits the 322 of the member list.
    const int widths[] = {110, 61, 49, 49, 49};
    for (size_t i = 0; i < 5; ++i) p.Button(kFamily, sorts[i].stem, kThree, widths[i], 17, sorts[i].caption);
    const struct {
        const char* stem;
        const char* caption;
    } commands[] = {{"公会界面-按钮增加成员", "增加"}, {"公会界面-按钮开除成员", "开除"},
                    {"公会界面-按钮设置头衔", "头衔"}, {"公会界面-按钮设置权限", "权限"},
                    {"公会界面-按钮公告信息", "公告"}, {"公会界面-按钮更改徽记", "徽记"},
                    {"公会界面-按钮会长转让", "转让"}, {"公会界面-按钮解散公会", "解散"}};
    for (const auto& c : commands) p.Button(kFamily, c.stem, kFour, 61, 25, c.caption);
    const std::string scroll = "UIGame\\UICommonRes\\滚动条\\";
    p.Panel(scroll + "滑块10.mgff", 15, 15, 0x8410, {}, {});
    p.Panel(scroll + "滑块21.mgff", 15, 15, 0x8410, {}, {});
    // These strings already contain the state, so each is a whole file name and is drawn as a
    // plain panel instead of through Button.
    for (const char* arrow : {"向上按钮(normal)", "向上按钮(down)", "向下按钮(normal)", "向下按钮(down)"})
        p.Panel(scroll + arrow + ".mgff", 15, 15, kButton, {}, {});
}

void InfoAndPermissions(BoxPainter& p) {
    const std::string info = kFamily + "FamilyInfo\\", potence = kFamily + "SetPotence\\";
    // Each emblem label ends 3 pixels above its field: the first runs from y 95 to 111 and its
    // field starts at 114, the second from 171 to 187 with its field at 190. Labels without a size
    // and colour take the defaults.
    p.Panel(info + "公会界面-申请(bg).mgff", 261, 258, kPanel, {{67, 41, 166, 19}, {33, 114, 210, 46}, {33, 190, 210, 16}},
            {{"家族信息", 80, 8, 100, 16, 12, kTitleColour}, {"名称", 20, 42, 44, 16}, {"系统徽记", 33, 95, 100, 16},
             {"自选徽记", 33, 171, 100, 16}});
    p.Button(info, "公会界面-按钮提交", kFour, 61, 25, "提交");
    p.Button(potence, "公会界面-按钮取消", kFour, 61, 25, "取消");
    p.Button(potence, "公会界面-按钮确定", kFour, 61, 25, "确定");
    // The same name, states and size as the close button in SampleEquipment.cpp, so it makes no
    // difference which of the two is added first.
    p.Button("UIGame\\UICommonRes\\", "close", {"Normal", "Active", "Pressed"}, 19, 19, "×");
    p.Panel(info + "公会界面-徽记(pass).mgff", 16, 16, 0x7BEF, {}, {});
    p.Panel(info + "公会界面-徽记(down).mgff", 16, 16, 0xBDF7, {}, {});
    p.Panel(info + "公会界面-徽记(select).mgff", 16, 16, 0xFFE0, {}, {});
    p.Panel(potence + "公会截面-权限设置(bg).mgff", 186, 177, kPanel, {},
            {{"权限", 10, 14, 32, 12}, {"邀请", 20, 41, 50, 13}, {"开除", 95, 41, 50, 13}, {"设置", 20, 64, 50, 13},
             {"公告", 95, 64, 50, 13}});
    p.Panel(potence + "checkbox-未选中.mgff", 14, 13, kFieldColour, {}, {});
    p.Panel(potence + "checkbox-勾.mgff", 14, 13, 0x07E0, {}, {{"√", 0, 0, 14, 13, 12, 0}});
}

// Gives 0 on the outer ring of a 16 x 16 emblem and 1 on the 14 x 14 pixels inside; x and y run
// from 0 to 15.
int Square(int x, int y) { return x == 0 || y == 0 || x == 15 || y == 15 ? 0 : 1; }

}  // namespace

// The loop order fixes the layout: pixel (x, y) of emblem i is byte 256 * i + 16 * y + x, 5120
// bytes in all. The highest index is 16 + 11 * 19 = 225, which still fits a byte; from i = 22 on
// the sum would pass 255 and wrap.
std::string SystemEmblems() {
    std::string bytes;
    for (int i = 0; i < 20; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) bytes += char(Square(x, y) ? 16 + 11 * i : i);
    return bytes;
}

// Draws diagonal stripes: pixels whose x + y divides by 4 get 0, the others the index, so (1, 3)
// is 0 and (1, 2) is coloured. An index of 0 leaves the whole bitmap at 0.
std::string OwnEmblemBitmap(int index) {
    static int s_index = 0;
    // The lambda captures nothing and so reads the index from a static. It must be assigned on
    // each call, as a static's initialiser runs only once and would keep the first colour. Calls
    // must not overlap, since they share it.
    s_index = index;
    return icondata::IconBitmap([](int x, int y) { return (x + y) % 4 == 0 ? 0 : s_index; });
}

void AddFamilyImages(std::vector<ekArchiveItem>* items) {
    BoxPainter painter(items);
    MainWindow(painter);
    InfoAndPermissions(painter);
    const std::string name = kFamily + "FamilyInfo\\SysIcon.dat";
    // The emblem file does not pass through the painter, so its name is looked up here. Returning
    // early is fine only while this remains the last step.
    for (const ekArchiveItem& item : *items)
        if (item.name == name)
            return;
    items->push_back({name, SystemEmblems(), {}});
}

void AddFamilyTexts(std::map<std::string, std::string>* texts) {
    // Using insert, not assignment by key, is what lets earlier texts stand. The placeholders are
    // part of the contract with whoever formats a line: STR_FAMILY_INFO takes three strings, a
    // number and a string, in that order, and STR_ONLINE_TIP two numbers. Rewording a text must
    // keep their count, types and order.
    texts->insert({
        {"STR_FAMILY_DENY_TIP", "你拒绝了%s的邀请。"},
        {"STR_FAMILY_CR_TIP", "家族人数不足五人将解散!"},
        {"STR_PUB_INFO", "公告信息"},
        {"STR_FAMILY_CAP", "设置头衔"},
        {"STR_FAMILY_IS_FIRE", "你没有家族。"},
        {"STR_NO_POWER", "你没有这个权限。"},
        {"STR_FAMILY_SEL2", "请先选择一个成员。"},
        {"STR_FAMILY_NO_SELF", "不能对自己操作。"},
        {"STR_FAMILY_INVALD_MEMBER", "成员无效。"},
        {"STR_NO_JOIN_INVIST", "你没有家族,不能邀请。"},
        {"STR_ALERY_EXISTS", "%s已经在本家族中。"},
        {"STR_ALERY_JOIN_OTHER", "%s已经加入了别的家族。"},
        {"STR_FAMILY_INVIST", "已邀请%s加入家族。"},
        {"STR_FAMILY_NO_FIRE_MASTER", "不能开除族长。"},
        {"STR_FAMILY_FIRE_TIP", "确定开除"},
        {"STR_FAMILY_FIRE_TIP2", "%s被开除了。"},
        {"STR_FAMILY_OBJ_ERR", "该成员不在线。"},
        {"STR_MODIFYGRANT_TIP", "修改了%s的权限。"},
        {"STR_FAMILY_UPDATE_TIME", "一分钟内只能修改一次公告。"},
        {"STR_FAMILY_SETNOTIFY_FAILED", "公告设置失败。"},
        {"STR_ALERY_EXISTS_CR_TIP", "你已经有家族了。"},
        {"STR_FAMILY_INPUT_NAME", "请输入家族名称。"},
        {"STR_FAMILY_INVAILD_NAME", "家族名称不合法。"},
        {"STR_FAMILY_ICO_INVALID", "请选择徽记。"},
        {"STR_FAMILY_OBJ_ERR2", "该成员不在线,不能转让。"},
        {"STR_FAMILY_MOVE_TIP", "确定转让族长给"},
        {"STR_FAMILY_CANT_MOVE", "你不是族长。"},
        {"STR_FAMILY_MOVE_TIP2", "族长转让给%s。"},
        {"STR_FAMILY_DISMISS", "确定解散家族?"},
        {"STR_FAMILY_NO_JOIN", "你没有加入家族。"},
        {"STR_FAMILY_IS_LEAVE", "确定离开家族?"},
        {"STR_NOFAMILY", "你没有家族。"},
        {"STR_FAMILY_JOIN_TIP", "你加入了%s家族。"},
        {"STR_FAMILY_CR_SCUESS", "家族创建成功!"},
        {"STR_FAMILY_JOIN_SCUESS", "%s家族成立了。"},
        {"STR_FAMILY_ONLINE_TIP", "%s上线了。"},
        {"STR_FAMILY_OFFLINE_TIP", "%s下线了。"},
        {"STR_FAMILY_JOIN_TIP3", "%s加入了家族。"},
        {"STR_FAMILY_LEVAV_TIP", "%s离开了家族。"},
        {"STR_FAMILY_FREE", "你已经没有家族了。"},
        {"STR_FAMILY_INVIST_TIP", "%s邀请你加入%s家族"},
        {"STR_FAMILY_FIRE_ALL", "%s家族解散了。"},
        {"STR_FAMILY_RIGHT_UPDATE", "你的权限改变了。"},
        {"STR_FAMILY_IS_MASTER", "你成为了%s家族的族长。"},
        {"STR_FAMILY_WHO_MASTER", "%s成为了族长。"},
        {"STR_FAMILY_ICO_UPDATE", "家族徽记更新了。"},
        {"STR_FAMILY_NOTICE", "家族公告"},
        {"STR_ONLINE_TIP", "在线:%d/%d"},
        {"STR_ONLINE", "在线"},
        {"STR_OFFLINE", "离线"},
        {"STR_FAMILY_INFO", "%s %s %s %d级 在线:%s"},
        {"STR_FAMILY_MASTER", "族长"},
        {"STR_FAMILY_MEMBER", "成员"},
        {"STR_YES", "是"},
        {"STR_NO", "否"},
    });
}

}  // namespace samplefolder

/*
 * Supplies the task dialogs with pictures, a small colour table and texts. AddTaskImages paints
 * through a BoxPainter on the caller's list and then appends the colour table to that same list,
 * unless an item of that name is there. AddTaskTexts works apart from this, on the string map that
 * SampleTexts.cpp builds.
 */
#include "tools/samplefolder/SampleTasks.h"

#include "tools/samplefolder/BoxPainter.h"

namespace samplefolder {

namespace {

using namespace boxpaint;

// Built during static initialisation, so AddTaskImages must not be called from another file's
// static initialiser, where this could still be empty.
const std::string kTask = "UIGame\\UITask\\";
const std::vector<std::string> kTabStates = {"(back)", "(front)", "(down)"};

void TaskPictures(BoxPainter& p) {
    // The tab's word is also its file name, so changing the word renames the picture.
    for (const char* tab : {"全部", "剧情", "区域", "特殊", "即时", "当前", "可接受"})
        p.Button(kTask, tab, kTabStates, 63, 28, tab);
    p.Button(kTask, "Interrupt", {"Normal", "Active", "Pressed", "Disabled"}, 101, 18, "放弃任务");
    p.Button(kTask, "cancel-", {"normal", "over", "down"}, 19, 19, "×");
    p.Button(kTask, "关闭", {"正常", "经过", "点击"}, 19, 19, "×");
    p.Button(kTask, "资料库", {"normal", "pass", "down"}, 88, 18, "资料库");
    p.Button(kTask, "任务列表", {"normal", "pass", "down"}, 88, 18, "任务列表");
    p.Button(kTask, "查看", {"(normal)", "(pass)", "(down)", "(distable)"}, 36, 17, "查看");
    p.Panel(kTask + "mask.mgff", 203, 17, 0x2A4B, {}, {});
    // The last value is the sign's colour, in the place where the titles give kTitleColour; 0 is
    // black.
    p.Panel(kTask + "树(open).mgff", 16, 16, 0xFD20, {}, {{"-", 0, 0, 16, 16, 12, 0}});
    p.Panel(kTask + "树(close).mgff", 16, 16, 0xFD20, {}, {{"+", 0, 0, 16, 16, 12, 0}});
    p.Panel(kTask + "资料库bg.mgff", 533, 400, kPanel,
            {{28, 68, 230, 324}, {272, 158, 270, 118}, {272, 288, 270, 104}},
            {{"资料库", 220, 8, 100, 16, 12, kTitleColour}, {"前置", 275, 72, 60, 12}, {"后继", 275, 92, 60, 12},
             {"发起人", 275, 118, 60, 12}, {"地点", 275, 138, 60, 12}});
}

}  // namespace

void AddTaskImages(std::vector<ekArchiveItem>* items) {
    BoxPainter painter(items);
    TaskPictures(painter);
    const std::string patterns = "ResLib\\TaskLib\\TaskDescPattle.csv";
    // Compares whole names exactly, so a second call leaves the table in the list once. The list
    // must not be null.
    for (const ekArchiveItem& item : *items)
        if (item.name == patterns)
            return;
    // "#r...#" red, "#g...#" green, "#y...#" yellow; no line break after the
    // last row (the table reader takes it for an empty row).
    items->push_back({patterns, "r,63488\r\ng,2016\r\ny,65504", {}});
}

void AddTaskTexts(std::map<std::string, std::string>* texts) {
    texts->insert({
        {"STR_REP_MAN", "回报人:"},
        {"STR_ADDR", "地点:"},
        {"STR_DESC", "任务描述:"},
        {"STR_REWARD", "任务奖励:"},
        {"STR_EXP", "经验"},
        {"STR_SP", "潜能"},
        {"STR_SEL_LIST_ITEM", "可以选择以下物品之一:"},
        {"STR_CAN_GET_ITEM", "可以得到以下物品:"},
        {"STR_DROP_TASK", "确定放弃这个任务吗?"},
        {"STR_INSTANT_LEFTTIME_1", "没有时间限制"},
        {"STR_INSTANT_LEFTTIME_2", "限时%d小时%d分%d秒"},
        {"STR_INSTANT_LEFTTIME_3", "剩余%d小时%d分%d秒"},
        {"STR_INSTANT_LEFTTIME_4", "时间到"},
    });
}

}  // namespace samplefolder

/*
 * Lists the pictures and texts of the social dialogs as data and hands them to one shared
 * BoxPainter, one function for each group of dialogs. The texts go into a map that SampleTexts.cpp
 * fills from several sources in a fixed order, and the board's message is returned as a plain
 * string. State words and file names differ from button to button and are part of the archive
 * names, so they have to be kept letter for letter.
 */
#include "tools/samplefolder/SampleSocial.h"

#include "tools/samplefolder/BoxPainter.h"

namespace samplefolder {

namespace {

using namespace boxpaint;

// The dash stands in the state word here, so the button names that use this list have none at
// their end.
const std::vector<std::string> kThree = {"-normal", "-pass", "-down"};

void DuelImages(BoxPainter& p) {
    const std::string d = "UIGame\\UIPlayerPK\\";
    p.Panel(d + "PKrequest-bg.mgff", 211, 95, kPanel, {}, {});
    // Each caption starts 14 pixels above its box: 60 for the box at 74, 144 for the one at 158.
    p.Panel(d + "PK-bg.mgff", 285, 319, kPanel, {{12, 74, 262, 82}, {12, 158, 262, 82}},
            {{"切磋", 100, 6, 85, 16, 12, kTitleColour}, {"甲方", 15, 60, 60, 12}, {"乙方", 15, 144, 60, 12}});
    p.Button(d, "request", kThree, 46, 19, "请求");
    p.Button(d, "btncancel", kThree, 46, 19, "取消");
    p.Button(d, "acceptfire", kThree, 46, 19, "接受");
    p.Button(d, "refuse", kThree, 46, 19, "拒绝");
    p.Button(d, "money", {"-normal", "-down", "-disable"}, 14, 14, "$");
    p.Button(d, "cancel", {"-normal", "-over", "-down"}, 19, 19, "×");
    // The normal and disabled pictures of a pair share size and word; only the back colour tells
    // them apart, here green 0x07E0 against grey 0x4208.
    p.Panel(d + "huk-normal.mgff", 15, 12, 0x07E0, {}, {{"√", 0, 0, 15, 12}});
    p.Panel(d + "huk-disable.mgff", 15, 12, 0x4208, {}, {{"√", 0, 0, 15, 12}});
    p.Panel(d + "send-disable.mgff", 31, 11, 0x4208, {}, {{"押", 0, 0, 31, 11, 10}});
    p.Panel(d + "send-normal.mgff", 31, 11, kButton, {}, {{"押", 0, 0, 31, 11, 10}});
    p.Panel(d + "agreebegin-disable.mgff", 31, 11, 0x4208, {}, {{"开始", 0, 0, 31, 11, 10}});
    p.Panel(d + "agreebegin-normal.mgff", 31, 11, kButton, {}, {{"开始", 0, 0, 31, 11, 10}});
    // The three readiness marks also differ by colour: dark red for not ready, dark green for
    // ready, dark yellow for the money case.
    p.Panel(d + "PKprepare-no-ok.mgff", 20, 10, 0x8000, {}, {{"未", 0, 0, 20, 10, 10}});
    p.Panel(d + "PKprepare-ok.mgff", 20, 10, 0x0400, {}, {{"好", 0, 0, 20, 10, 10}});
    p.Panel(d + "PKprepare-nomoney.mgff", 20, 10, 0x8400, {}, {{"钱", 0, 0, 20, 10, 10}});
    p.Panel("UIGame\\UIUpdataCheck\\checkbox-未选中-PK.mgff", 15, 12, kFieldColour, {}, {});
}

void RelationImages(BoxPainter& p) {
    const std::string r = "UIGame\\UIRelation\\";
    p.Panel(r + "师父面板bg.mgff", 495, 295, kPanel, {},
            {{"关系", 180, 8, 120, 16, 12, kTitleColour}, {"善恶", 30, 237, 36, 12}, {"出师", 128, 237, 36, 12}});
    p.Button(r, "关闭", {"正常", "经过", "点击"}, 19, 19, "×");
    // Each entry pairs the tab's file name with the word painted on it. The list is a temporary
    // that the range-for keeps alive until the loop ends.
    for (const auto& tab : std::vector<std::pair<std::string, const char*>>{
             {"tab按钮师徒", "师徒"}, {"结婚系统tab按钮", "婚姻"}, {"好友系统tab按钮", "好友"}})
        p.Button(r, tab.first, {"(back)", "(front)", "(down)"}, 64, 24, tab.second);
    // The list box is 438 x 126 and the selection bar below is 438 x 21, so exactly six rows fit
    // (6 * 21 = 126). A change to one size needs the other changed too.
    p.Panel(r + "师徒界面-师徒bg.mgff", 466, 158, 0x2104, {{3, 21, 438, 126}},
            {{"名字", 10, 4, 60, 14}, {"等级", 130, 4, 40, 14}, {"职业", 180, 4, 40, 14}});
    p.Panel(r + "师徒界面-结婚bg.mgff", 466, 158, 0x2104, {{3, 21, 438, 126}},
            {{"名字", 10, 4, 60, 14}, {"亲密度", 230, 4, 50, 14}, {"关系", 280, 4, 40, 14}});
    p.Panel(r + "师徒界面-好友bg.mgff", 466, 158, 0x2104, {{3, 21, 438, 126}}, {});
    p.Panel(r + "成员选择条2.mgff", 438, 21, 0x2A4B, {}, {});
    // The first state is "(nor)" here and "(normal)" on the next button; making them alike would
    // rename a picture.
    p.Button(r, "按钮拜师", {"(nor)", "(pass)", "(down)"}, 86, 25, "拜师");
    p.Button(r, "按钮收徒", {"(normal)", "(pass)", "(down)"}, 86, 25, "收徒");
}

void HallOfFameImages(BoxPainter& p) {
    const std::string f = "UIGame\\UIStatis\\";
    p.Panel(f + "名人堂bg.mgff", 404, 372, kPanel, {{28, 328, 351, 40}}, {{"名人堂", 150, 8, 104, 16, 12, kTitleColour}});
    // Each row holds the front tab's file, the page background's file and the word used both on
    // the tab and as the column heading. All three must be given: a missing one would be a null
    // pointer, which must not be added to a string.
    const char* const pages[][3] = {
        {"名人堂玩家财富排行(front).mgff", "名人堂玩家金币总和排行bg.mgff", "财富"},
        {"名人堂荣誉值(front).mgff", "名人堂荣誉排行bg.mgff", "荣誉"},
        {"名人堂宠物训练(front).mgff", "名人堂宠物训练等级排行bg.mgff", "宠物"},
        {"名人堂师徒排行(front).mgff", "名人堂出师人数排行bg.mgff", "师徒"},
        {"名人堂婚姻排行(front).mgff", "名人堂亲密度排行bg.mgff", "婚姻"},
    };
    for (const auto& page : pages) {
        p.Panel(f + page[0], 72, 24, kButton, {}, {{page[2], 0, 0, 72, 24}});
        p.Panel(f + page[1], 372, 247, 0x2104, {{4, 23, 366, 210}}, {{"名次", 8, 4, 40, 14}, {page[2], 250, 4, 60, 14}});
    }
}

void LetterAndBoardImages(BoxPainter& p) {
    p.Panel("UIGame\\UILetter\\锦囊界面.mgff", 324, 400, kPanel, {{10, 35, 306, 163}}, {});
    // TeamDialog lists the same button under the same name, and a name already in the list is not
    // added again, so a new look has to go into both places.
    p.Button("UIGame\\UICommonRes\\", "close", {"Normal", "Active", "Pressed"}, 19, 19, "×");
    p.Panel("UIGame\\UIBoard\\公告界面bg.mgff", 324, 414, kPanel, {{13, 33, 276, 341}},
            {{"公告", 130, 8, 64, 16, 12, kTitleColour}});
    p.Button("UIGame\\UIBoard\\", "玩家购买按钮-关闭", {"(normal)", "(pass)", "(down)", "(disable)"}, 88, 18, "关闭");
}

}  // namespace

void AddSocialImages(std::vector<ekArchiveItem>* items) {
    BoxPainter painter(items);
    DuelImages(painter);
    RelationImages(painter);
    HallOfFameImages(painter);
    LetterAndBoardImages(painter);
}

// map::insert skips keys the map already holds. Texts() adds the shell, world and team texts
// first, so theirs win over an equal key here.
void AddSocialTexts(std::map<std::string, std::string>* texts) {
    texts->insert({
        {"FMT_TO_WHO_PK_S", "向%s发起切磋"},
        {"FMT_WHO_PK_S", "%s向你发起切磋"},
        {"STR_STUD", "徒弟"},
        {"STR_MASTER", "师父"},
        {"STR_INTIMATE_FRIEND", "密友"},
        {"STR_COUPLE", "夫妻"},
        {"STR_STATIC_TIP", "名人堂每小时更新一次。"},
    });
}

std::string BoardMessage() {
    return "欢迎来到游戏。\n本周活动请看 [URL]http://127.0.0.1/news.html[/URL]\n祝你玩得开心。\n";
}

}  // namespace samplefolder

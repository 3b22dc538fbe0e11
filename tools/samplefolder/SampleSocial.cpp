#include "tools/samplefolder/SampleSocial.h"

#include "tools/samplefolder/BoxPainter.h"

namespace samplefolder {

namespace {

using namespace boxpaint;

const std::vector<std::string> kThree = {"-normal", "-pass", "-down"};

void DuelImages(BoxPainter& p) {
    const std::string d = "UIGame\\UIPlayerPK\\";
    p.Panel(d + "PKrequest-bg.mgff", 211, 95, kPanel, {}, {});
    p.Panel(d + "PK-bg.mgff", 285, 319, kPanel, {{12, 74, 262, 82}, {12, 158, 262, 82}},
            {{"切磋", 100, 6, 85, 16, 12, kTitleColour}, {"甲方", 15, 60, 60, 12}, {"乙方", 15, 144, 60, 12}});
    p.Button(d, "request", kThree, 46, 19, "请求");
    p.Button(d, "btncancel", kThree, 46, 19, "取消");
    p.Button(d, "acceptfire", kThree, 46, 19, "接受");
    p.Button(d, "refuse", kThree, 46, 19, "拒绝");
    p.Button(d, "money", {"-normal", "-down", "-disable"}, 14, 14, "$");
    p.Button(d, "cancel", {"-normal", "-over", "-down"}, 19, 19, "×");
    p.Panel(d + "huk-normal.mgff", 15, 12, 0x07E0, {}, {{"√", 0, 0, 15, 12}});
    p.Panel(d + "huk-disable.mgff", 15, 12, 0x4208, {}, {{"√", 0, 0, 15, 12}});
    p.Panel(d + "send-disable.mgff", 31, 11, 0x4208, {}, {{"押", 0, 0, 31, 11, 10}});
    p.Panel(d + "send-normal.mgff", 31, 11, kButton, {}, {{"押", 0, 0, 31, 11, 10}});
    p.Panel(d + "agreebegin-disable.mgff", 31, 11, 0x4208, {}, {{"开始", 0, 0, 31, 11, 10}});
    p.Panel(d + "agreebegin-normal.mgff", 31, 11, kButton, {}, {{"开始", 0, 0, 31, 11, 10}});
    p.Panel(d + "PKprepare-no-ok.mgff", 20, 10, 0x8000, {}, {{"未", 0, 0, 20, 10, 10}});
    p.Panel(d + "PKprepare-ok.mgff", 20, 10, 0x0400, {}, {{"好", 0, 0, 20, 10, 10}});
    p.Panel(d + "PKprepare-nomoney.mgff", 20, 10, 0x8400, {}, {{"钱", 0, 0, 20, 10, 10}});
    p.Panel("UIGame\\UIUpdataCheck\\checkbox-未选中-PK.mgff", 15, 12, kFieldColour, {}, {});
}

}  // namespace

void AddSocialImages(std::vector<ekArchiveItem>* items) {
    BoxPainter painter(items);
    DuelImages(painter);
}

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

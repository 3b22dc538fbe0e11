/*
 * Builds the text of three help tables in memory and returns it as strings; nothing here touches
 * the disk. The two line-based formats share AddLine, which sets the quote replacement and the
 * line end, and close each entry with a blank line. The tip table is comma-separated instead, and
 * SampleHelpTips supplies ready rows for it.
 */
#include "tools/helpdata/HelpWriter.h"

namespace helpdata {

namespace {

// A line such as say "hi" goes out as say {hi{ since opening and closing quotes get the same
// brace.
void AddLine(std::string& out, const std::string& line) {
    for (char c : line)
        out += c == '"' ? '{' : c;
    out += "\r\n";
}

}  // namespace

std::string BuildHelpFile(const std::vector<HelpEntry>& entries) {
    std::string out;
    for (const HelpEntry& entry : entries) {
        AddLine(out, entry.key);
        std::string children;
        for (size_t i = 0; i < entry.children.size(); ++i)
            children += (i ? "," : "") + entry.children[i];
        // The children's line is written even without children, because the line after the key is
        // taken by them and the text starts on the third. Keys "a" and "b" give "a,b".
        AddLine(out, entry.children.empty() ? std::string("-") : children);
        for (const std::string& line : entry.text)
            AddLine(out, line);
        out += "\r\n";
    }
    return out;
}

std::string BuildGreenHandFile(const std::vector<GreenHandEntry>& entries) {
    std::string out;
    for (const GreenHandEntry& entry : entries) {
        AddLine(out, entry.title);
        for (const std::string& line : entry.text)
            AddLine(out, line);
        out += "\r\n";
    }
    return out;
}

std::string BuildHelpTipFile(const std::vector<HelpTipEntry>& entries) {
    std::string out;
    for (const HelpTipEntry& e : entries) {
        std::string text;
        for (char c : e.text)
            text += c == '"' ? '{' : c;
        // The order here is the column order. These 15 numbers follow id, name, the empty column
        // and text, which makes 19.
        const int numbers[] = {e.x800,   e.y800,   e.xWide,   e.yWide,   e.panelX,  e.panelY,  e.arrowX, e.arrowY,
                               e.direction, e.rect[0], e.rect[1], e.rect[2], e.rect[3], e.xSmall, e.ySmall};
        out += std::to_string(e.id) + "," + e.name + ",," + text;
        for (int n : numbers)
            out += "," + std::to_string(n);
        out += "\n";
    }
    return out;
}

std::vector<HelpTipEntry> SampleHelpTips() {
    const char* texts[10] = {"点击这里可以自动寻路", "升级了，看看新的属性吧", "这里是功能栏",     "小地图显示周围的情况",
                             "区域地图上右键点击可以寻路", "拖动区域地图查看整个地图", "战斗中在这里选择指令",
                             "点击敌人进行攻击", "这是你的头像", "宠物的头像在这里"};
    std::vector<HelpTipEntry> tips;
    for (int i = 0; i < 10; ++i) {
        HelpTipEntry t;
        // Ids start at 1, so tip 7 takes texts[6], the first of the two battle texts.
        t.id = i + 1;
        t.name = "TipHelp" + std::to_string(i + 1);
        t.text = texts[i];
        // Beside the little map at the top left, pointing up-left at it;
        // the battle's two (7 and 8) low on the right, off the fighters.
        const bool battle = t.id == 7 || t.id == 8;
        t.x800 = battle ? 520 : 150, t.y800 = battle ? 400 : 150;
        t.xWide = battle ? 744 : 150, t.yWide = battle ? 560 : 150;
        t.xSmall = battle ? 370 : 140, t.ySmall = battle ? 300 : 140;
        t.panelX = 0, t.panelY = 27;
        t.arrowX = 10, t.arrowY = 0;
        t.direction = 0;
        // Left -130 differs from right -10, so each sample tip does have a rectangle.
        t.rect[0] = -130, t.rect[1] = -110, t.rect[2] = -10, t.rect[3] = 10;
        tips.push_back(t);
    }
    return tips;
}

}  // namespace helpdata

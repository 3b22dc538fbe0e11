/*
 * Produces the team dialog, the teammate frames and the invitation box as pictures, and the team's
 * lines as texts. The two halves meet in the string table: AddTeamTexts helps to fill it, while
 * AddTeamImages reads the finished table back through GameStringFile to learn which profession
 * icons to paint. A profession added to the table therefore gets its icon without a change here.
 */
#include "tools/samplefolder/SampleTeam.h"

#include "tools/samplefolder/BoxPainter.h"
#include "tools/samplefolder/SampleFolder.h"

namespace samplefolder {

namespace {

using namespace boxpaint;

// The two lists differ only in the last state's spelling, which belongs to the picture names; each
// button needs the list that matches its files.
const std::vector<std::string> kFourDistable = {"(normal)", "(pass)", "(down)", "(distable)"};
const std::vector<std::string> kFourDisable = {"(normal)", "(pass)", "(down)", "(disable)"};

// The profession names of the sample string table, as the icons are named.
std::vector<std::string> ProfessionNames() {
    std::vector<std::string> names;
    const std::string file = GameStringFile();
    // Takes the text between "=" and the line end, so "STR_PRO_ID1=剑客" gives "剑客". The keys are
    // sorted as strings, so the name of ID10 comes before that of ID2.
    for (size_t at = 0; (at = file.find("STR_PRO_ID", at)) != std::string::npos;) {
        const size_t eq = file.find('=', at), end = file.find("\r\n", at);
        if (eq == std::string::npos || end == std::string::npos)
            break;
        names.push_back(file.substr(eq + 1, end - eq - 1));
        // Going on from the line end skips the value too, which repeats the key when a key has no
        // text.
        at = end;
    }
    return names;
}

void TeamDialog(BoxPainter& p) {
    const std::string t = "UIGame\\UIPlayerTeam\\";
    p.Panel(t + "playerteambg.mgff", 539, 224, kPanel, {{27, 64, 180, 150}, {287, 64, 180, 150}},
            {{"队伍", 200, 8, 140, 16, 12, kTitleColour}, {"队员", 27, 40, 60, 16}, {"申请", 287, 40, 60, 16}});
    p.Button("UIGame\\UICommonRes\\", "close", {"Normal", "Active", "Pressed"}, 19, 19, "×");
    p.Button(t, "setbtn-", kFourDistable, 74, 24, "邀请");
    p.Button(t, "leaveoutbtn-", kFourDistable, 74, 24, "离队");
    p.Button(t, "clearqueue", kFourDisable, 74, 24, "清空");
    p.Button(t, "changeheader", kFourDistable, 23, 22, "长");
    p.Button(t, "takeout-", {"normal", "over", "down", "disable"}, 23, 22, "踢");
    p.Button(t, "accept", kFourDisable, 23, 22, "收");
    p.Button(t, "refuse", kFourDisable, 23, 22, "拒");
    // As wide as the two list boxes and 30 high, so five rows fill their 150 pixels.
    p.Panel(t + "behit.mgff", 180, 30, 0x2A4B, {}, {});
    p.Panel(t + "flage.mgff", 24, 24, 0xC800, {}, {{"旗", 0, 0, 24, 24, 12}});
    p.Panel(t + "levbg.mgff", 26, 24, 0x18E3, {}, {});
    // The icon shows the first two bytes of the name, which is one Chinese character in GBK. The
    // temporary from substr lives until Panel has returned.
    for (const std::string& name : ProfessionNames())
        p.Panel("UIGame\\UIProfessionIcon\\" + name + ".mgff", 22, 22, 0x4208, {},
                {{name.substr(0, 2).c_str(), 0, 0, 22, 22, 12}});
    const std::string mate = t + "TeammateHeadImg\\";
    p.Panel(mate + "background.mgff", 109, 64, kPanel, {}, {});
    p.Panel(mate + "teammate-hp.mgff", 52, 7, 0xF800, {}, {});
    p.Panel(mate + "teammate-mp.mgff", 52, 7, 0x001F, {}, {});
}

void InvitationBox(BoxPainter& p) {
    const std::string r = "UIGame\\UIRequestJoin\\";
    p.Panel(r + "requestbg.mgff", 211, 95, kPanel, {}, {});
    p.Button(r, "agree-", {"(normal)", "(pass)", "(down)"}, 46, 19, "同意");
    p.Button(r, "refuse-", {"(normal)", "(pass)", "(down)"}, 46, 19, "拒绝");
}

}  // namespace

void AddTeamImages(std::vector<ekArchiveItem>* items) {
    BoxPainter painter(items);
    TeamDialog(painter);
    InvitationBox(painter);
}

// Runs while Texts() is still building its static map, so it must not call GameStringFile or
// GameStringKeys. Keys ending in _S hold one %s and those ending in _D one %d; a swap would make a
// formatter read the wrong type.
void AddTeamTexts(std::map<std::string, std::string>* texts) {
    texts->insert({
        {"FMT_INVIST_JOIN_TEAM_S", "%s 邀请你加入队伍"},
        {"FMF_MY_JOIN_TEAM_S", "你加入了%s的队伍。"},
        {"FMF_MY_JOIN_TEAM_D", "你加入了玩家%d的队伍。"},
        {"FMF_WHO_JOIN_TEAM_S", "%s加入了队伍。"},
        {"FMF_WHO_JOIN_TEAM_D", "玩家%d加入了队伍。"},
        {"FMF_WHO_LEAVE_TEAM_S", "%s离开了队伍。"},
        {"FMF_WHO_LEAVE_TEAM_D", "玩家%d离开了队伍。"},
        {"FMF_BY_FIRE_S", "%s被请出了队伍。"},
        {"FMF_BY_FIRE_D", "玩家%d被请出了队伍。"},
        {"FMF_WHO_IS_LEADER_S", "%s成为了队长。"},
        {"FMF_WHO_IS_LEADER_D", "玩家%d成为了队长。"},
        {"STR_ONLY_LEADER", "只有队长才能邀请。"},
    });
}

}  // namespace samplefolder

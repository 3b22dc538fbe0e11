// The string table of the sample folder.
#include <map>
#include <set>

#include "client/shell/text/GameStringSlots.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/samplefolder/SampleSocial.h"
#include "tools/samplefolder/SampleFamily.h"
#include "tools/samplefolder/SampleTasks.h"
#include "tools/samplefolder/SampleTeam.h"
#include "tools/samplefolder/SampleTexts.h"

namespace samplefolder {

namespace {

// The texts of the start-up, shell, login and role screens and the chat's
// channel names.
std::map<std::string, std::string> ShellTexts() {
    return {
        {"STR_GAME_NAME", "塔恩维克"},
        {"STR_GAME_TITLE", "塔恩维克"},
        {"STR_FONT_NAME", "宋体"},
        {"STR_INIT_SOCKET_FAILED", "网络初始化失败!"},
        {"STR_RES_LOST", "游戏资源丢失或损坏,请重新安装游戏!"},
        {"STR_FREE_ERROR", "释放资源时发生错误!"},
        {"STR_RESTORE_DEFAULT_SIZE", "恢复默认大小"},
        {"STR_READ_CONF_FAILED", "读取配置文件失败!"},
        {"STR_CONN_FAILED", "连接服务器失败!"},
        {"STR_LOGIN_FAILED", "登录失败"},
        {"STR_LOGIN_TIP", "请输入帐号"},
        {"STR_LOGIN_PASSWD_TIP", "请输入密码"},
        {"STR_LOGIN_PASSWD_ERR_TIP", "密码区分大小写"},
        {"STR_CAPS_TIP", "大写锁定已打开"},
        {"STR_CAPS_TIP1", "小写"},
        {"STR_CAPS_TIP2", "大写"},
        {"STR_FORMAT_ID", "ID:%I64d"},
        {"STR_FORMAT_LEVEL", "%d级"},
        {"STR_NAME_NULL", "请输入角色名字!"},
        {"STR_NAME_NULL2", "名字不能为空!"},
        {"STR_NAME_SHORT", "名字太短!"},
        {"STR_NAME_INVALID", "名字含有非法字符!"},
        {"STR_NAME_INVALID2", "名字不合法!"},
        {"STR_NAME_EXISTS", "这个名字已经有人使用了!"},
        // The slot writes these two lines only 14 pixels apart in a 16-pixel
        // face: the first stands right of where the second ends, so that
        // they read as one line broken in two ("6天23时 后删除") and do
        // not overlap.
        {"STR_ROLE_DELINFO0", "　　　　　后删除"},
        {"STR_ROLE_DELINFO1", "%d天%d时"},
        {"STR_ROLE_DELINFO2", "%d小时"},
        {"STR_ROLE_DELINFO3", "%d分钟"},
        {"STR_ROLE_DELINFO4", "不到1分钟"},
        {"STR_ROLE_ERR1", "创建角色失败!"},
        {"STR_ROLE_ERR2", "这个名字已经有人使用了!"},
        {"STR_ROLE_ERR3", "角色数量已满!"},
        {"STR_ROLE_ERR4", "服务器忙,请稍后再试!"},
        {"STR_ROLE_ERR5", "删除角色失败!"},
        {"STR_ROLE_ERR6", "角色不存在!"},
        {"STR_ROLE_ERR7", "保护密码错误!"},
        {"STR_ROLE_ERR8", "恢复角色失败!"},
        {"STR_ROLE_ERR9", "角色已经无法恢复!"},
        {"STR_ROLE_OTHERERR", "未知错误!"},
        {"STR_LOGIN_ERR", "与服务器的连接已断开!"},
        {"STR_LOGIN_ERR2", "帐号或密码错误!"},
        {"STR_LOGIN_ERR3", "帐号已经在线!"},
        {"STR_LOGIN_ERR4", "帐号已被停用!"},
        {"STR_LOGIN_ERR5", "服务器已满,请稍后再试!"},
        {"STR_LOGIN_ERR6", "版本不符,请更新客户端!"},
        {"STR_LOGIN_ERR7", "服务器维护中!"},
        {"STR_LOGIN_ERR8", "登录失败!"},
        {"STR_LOGIN_ERR9", "角色不存在!"},
        {"STR_LOGIN_ERR10", "角色已被删除!"},
        {"STR_LOGIN_ERR11", "正在重新连接服务器..."},
        {"STR_LOGIN_ERR12", "角色正在游戏中!"},
        {"STR_LOGIN_ERR13", "角色已被停用!"},
        {"STR_LOGIN_ERR14", "服务器维护中!"},
        {"STR_LOGIN_ERR15", "进入游戏失败!"},
        {"STR_LOGIN_ERR17", "角色需要改名!"},
        {"STR_LOGIN_CONN_FAILED", "连接服务器失败,请重试!"},
        {"STR_PRO_ID1", "剑客"},
        {"STR_PRO_ID2", "枪手"},
        {"STR_PRO_ID3", "术士"},
        {"STR_PRO_ID4", "医者"},
        {"STR_PRO_ID5", "刺客"},
        {"STR_PRO_ID6", "重剑"},
        {"STR_PRO_ID7", "狂刀"},
        {"STR_PRO_ID8", "神射"},
        {"STR_PRO_ID9", "猎手"},
        {"STR_PRO_ID10", "游侠"},
        {"STR_PRO_ID11", "咒师"},
        {"STR_PRO_ID12", "幻师"},
        {"STR_PRO_ID13", "灵师"},
        {"STR_PRO_ID14", "圣医"},
        {"STR_PRO_ID15", "毒医"},
        {"STR_PRO_ID16", "药师"},
        {"STR_PRO_ID17", "影刺"},
        {"STR_PRO_ID18", "夜行"},
        {"STR_PRO_ID19", "新手"},
        {"STR_PRO_ID20", "无业"},
        // the chat's channel names
        {"STR_CHANNEL_NAME1", "当前"},
        {"STR_CHANNEL_NAME2", "队伍"},
        {"STR_CHANNEL_NAME3", "家族"},
        {"STR_CHANNEL_NAME4", "喊叫"},
        {"STR_CHANNEL_NAME5", "世界"},
        {"STR_CHANNEL_NAME6", "战斗"},
        {"STR_CHANNEL_NAME7", "交易"},
        {"STR_CHANNEL_NAME8", "系统"},
        {"STR_CHANNEL_NAME9", "信息"},
        {"STR_CHANNEL_NAME10", "提示"},
        // the small team and fly-position boxes, the fly menu
        {"FMT_FIRE_PLAYER_S", "请%s离队?"},
        {"FMT_ISLEADER_S", "让%s做队长?"},
        {"STR_RECORD_FLY_POINT", "记录这里?"},
        {"STR_RET_FLY", "飞回记录点?"},
        {"STR_FLY_CD", "还需%d分钟"},
    };
}

const std::map<std::string, std::string>& Texts() {
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> all = ShellTexts();
        AddWorldTexts(&all);
        AddTeamTexts(&all);
        AddSocialTexts(&all);
        AddFamilyTexts(&all);
        AddTaskTexts(&all);
        return all;
    }();
    return texts;
}

}  // namespace

std::vector<std::string> GameStringKeys() {
    std::set<std::string> keys;
    for (const auto& entry : Texts()) keys.insert(entry.first);
    for (const GameStringSlotEntry& entry : kGameStringSlots) keys.insert(entry.key);
    return std::vector<std::string>(keys.begin(), keys.end());
}

std::string GameStringFile() {
    std::string text;
    for (const std::string& key : GameStringKeys()) {
        auto it = Texts().find(key);
        // No blank before "=": it would belong to the key. A key without a
        // text reads as its own name, which the table's test finds.
        text += key + "=" + (it != Texts().end() ? it->second : key) + "\r\n";
    }
    return text;
}

}  // namespace samplefolder

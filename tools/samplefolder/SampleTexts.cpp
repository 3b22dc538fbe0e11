// The string table of the sample folder.
#include <map>
#include <set>

#include "client/shell/GameStringSlots.h"
#include "tools/samplefolder/SampleFolder.h"

namespace samplefolder {

namespace {

// The texts of the start-up, shell, login and role screens; every other
// key the client knows reads as its own name.
const std::map<std::string, std::string>& ShellTexts() {
    static const std::map<std::string, std::string> texts = {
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
        {"STR_ROLE_DELINFO0", "角色将在七天后删除"},
        {"STR_ROLE_DELINFO1", "%d天%d小时后删除"},
        {"STR_ROLE_DELINFO2", "%d小时后删除"},
        {"STR_ROLE_DELINFO3", "%d分钟后删除"},
        {"STR_ROLE_DELINFO4", "即将删除"},
        {"STR_ROLE_ERR1", "创建角色失败!"},
        {"STR_ROLE_ERR2", "角色已满!"},
        {"STR_ROLE_ERR3", "删除角色失败!"},
        {"STR_ROLE_ERR4", "恢复角色失败!"},
        {"STR_ROLE_ERR5", "进入游戏失败!"},
        {"STR_ROLE_ERR6", "帐号或密码错误!"},
        {"STR_ROLE_ERR7", "帐号已经登录!"},
        {"STR_ROLE_ERR8", "服务器已满!"},
        {"STR_ROLE_ERR9", "版本不符!"},
        {"STR_ROLE_OTHERERR", "未知错误!"},
    };
    return texts;
}

}  // namespace

std::vector<std::string> GameStringKeys() {
    std::set<std::string> keys;
    for (const auto& entry : ShellTexts()) keys.insert(entry.first);
    for (const GameStringSlotEntry& entry : kGameStringSlots) keys.insert(entry.key);
    return std::vector<std::string>(keys.begin(), keys.end());
}

std::string GameStringFile() {
    std::string text;
    for (const std::string& key : GameStringKeys()) {
        auto it = ShellTexts().find(key);
        // No blank before "=": it would belong to the key.
        text += key + "=" + (it != ShellTexts().end() ? it->second : key) + "\r\n";
    }
    return text;
}

}  // namespace samplefolder

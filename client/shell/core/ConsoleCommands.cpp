// The client's console commands: thin wrappers that print state, flip the
// scenes' display switches or send one request to the game server.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "base/ekFile.h"
#include "base/ekReport.h"
#include "base/ekRegistry.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/core/ConsoleSwitches.h"
#include "client/shell/core/GameConsole.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IConsoleWorld.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "engine/core/ekProfiler.h"
#include "engine/core/ekTextTokenizer.h"
#include "include/IAudio.h"
#include "platform/File.h"
#include "platform/Launcher.h"
#include "platform/TextCodec.h"
#include "ui/core/wsControl.h"
#include "ui/core/wsWndMgr.h"
#include "ui/text/wsTextCopy.h"

namespace {

using C = GameConsole;

// Sizes are in bytes. Say keeps at most 259 bytes of text, so its length field stays well below
// the cap of 1024.
enum { kInviterField = 16, kSayText = 259, kSayMax = 1024, kPetKind = 11 };
enum : uint64_t { kFirstPlayerId = 10000 };

const char kInviter[] = "邀请者";
const char kGameNotInit[] = "Error: Game Not Init!";
const char kEngineNotInit[] = "Engine Not Init!";
const char kParamError[] = "参数错误!";

// The game: the resources object and the game client.
bool GameReady() { return g_pGameRes && g_pGameClient; }

// The reporting form of GameReady. A handler can simply return on false, because the player has
// already been told why.
bool NeedGame(C& console) {
    if (GameReady())
        return true;
    console.AddLine(kGameNotInit, C::kWarning);
    return false;
}

// The engine: the game data and the main scene's world.
IConsoleWorld* World(C& console) { return g_pGameRes ? console.GetWorld() : nullptr; }

// The reporting form of World. Which of the two a handler calls decides whether a missing world is
// announced, as in SetDay, or passed over silently, as in Go.
IConsoleWorld* NeedEngine(C& console) {
    IConsoleWorld* world = World(console);
    if (!world)
        console.AddLine(kEngineNotInit, C::kWarning);
    return world;
}

// Words after the command word.
size_t Count(const ConsoleArgs& args) { return args.empty() ? 0 : args.size() - 1; }

int32_t Number(const std::string& text) { return ParseDecimal(text.c_str()); }

// A record that is not Ok is dropped without a message. The handlers give the byte size to the
// constructor and then fill or skip exactly that many bytes, so a changed field needs that number
// changed too.
void Send(C& console, uint16_t type, RequestRecord& record) {
    if (record.Ok())
        console.Send(type, record.Data(), record.Size());
}

// The attribute makes the compiler check the arguments against the format; 3 and 4 are the
// positions of the format and of the first value.
void Print(C& console, uint32_t colour, const char* format, ...) __attribute__((format(printf, 3, 4)));
void Print(C& console, uint32_t colour, const char* format, ...) {
    // vsnprintf cuts a longer line at 1099 characters and still ends it with a zero.
    char line[1100];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    console.AddLine(line, colour);
}

// "test"

void Test(C& console, const ConsoleArgs&) {
    console.AddLine("only a test:)", C::kInfo);
    // The folder opens through the launcher: an argument vector, no shell.
    console.GetLauncher().openFolder(platform::currentDirectory());
}

// Serves both eq and rq, which do no more than report a game that is not ready.
void NoEffect(C& console, const ConsoleArgs&) { NeedGame(console); }

void Say(C& console, const ConsoleArgs& args) {
    if (!NeedGame(console))
        return;
    std::string joined;
    // Puts the separate words back into one line, each followed by a space: "say a b" gives "a b "
    // with its last space, 4 characters.
    for (size_t i = 1; i < args.size(); ++i)
        joined += args[i] + " ";
    char text[kSayText + 1];
    wsCopyText(text, sizeof text, joined.c_str());
    console.AddLine("You say:", C::kInfo);
    console.AddLine(text, C::kInfo);
    // With no words the two lines above are still printed, but nothing is sent.
    const size_t length = std::strlen(text);
    if (!length)
        return;
    // The length field counts the closing zero. The 4 characters of "a b " give 5, and the record
    // is 12 + 5 = 17 bytes.
    const uint16_t field = uint16_t(std::min<size_t>(length + 1, kSayMax));
    RequestRecord record(12 + size_t(field));
    record.Skip(8);
    record.U16(field);
    record.Skip(2);
    record.Bytes(text, field - 1u);
    record.U8(0);
    Send(console, PacketType::KELGP_C_TYPE_SAY, record);
}

void Profile(C& console, const ConsoleArgs& args) {
    if (!NeedGame(console))
        return;
    // Each branch tests the word together with the number of arguments, so "profile show x"
    // matches none of them and prints the help, as does "profile" alone.
    const std::string what = Count(args) >= 1 ? args[1] : "";
    if (what == "show" && Count(args) == 1) {
        ekProfileDisplay::Toggle();
    } else if (what == "parent" && Count(args) == 1) {
        ekProfileDisplay::EnterParent();
    } else if (what == "last" && Count(args) == 1) {
        ekProfileDisplay::EnterLast();
    } else if (what == "enter" && Count(args) == 2) {
        ekProfileDisplay::EnterChild(Number(args[2]));
    } else {
        for (const char* line :
             {"    Profile 显示命令", "    参数:([] 表示可选参数,<>表示必须附带的参数,/ 选项分割)",
              "    Format:profile\t[show/enter <child no>/parent/last ]", "    说明:",
              "    show : 显示/关闭profile信息", "    enter: 显示指定的子项.child no为从上到下0-9的编号",
              "    parent : 显示上一层信息", "    last : 显示当前最后一个子项", "\t",
              "    例如:profile\tshow (回车) 打开或关闭信息显示"})
            console.AddLine(line, C::kWarning);
    }
}

// Team requests: exactly one player id.
bool TeamArgs(C& console, const ConsoleArgs& args) {
    // The count is tested before the game, so a malformed command is reported as such even when no
    // game is running.
    if (Count(args) != 1) {
        console.AddLine("\t错误", C::kWarning);
        return false;
    }
    return NeedGame(console);
}

void Invite(C& console, const ConsoleArgs& args) {
    if (!TeamArgs(console, args))
        return;
    // 4 bytes of id, 12 skipped, 16 of name and a closing zero make 33. The name sent is the fixed
    // word in kInviter, not one read from the player.
    RequestRecord record(33);
    record.I32(Number(args[1]));
    record.Skip(12);
    record.Text(kInviter, kInviterField);
    record.U8(0);
    Send(console, PacketType::KELGP_C_TYPE_TEAMINVITE, record);
}

void Accept(C& console, const ConsoleArgs& args) {
    if (!TeamArgs(console, args))
        return;
    // 4 + 4 + 24 + 16 + 1 = 49. The id sits at offset 4 here, while Invite puts it at offset 0.
    RequestRecord record(49);
    record.Skip(4);
    record.I32(Number(args[1]));
    record.Skip(24);
    record.Text(kInviter, kInviterField);
    record.U8(0);
    Send(console, PacketType::KELGP_C_TYPE_TEAMACCEPT, record);
}

void Refuse(C& console, const ConsoleArgs& args) {
    if (!TeamArgs(console, args))
        return;
    // The id comes first and 4 skipped bytes follow; Kick has it last, at offset 8. The layout
    // belongs to the packet type, so these records are not interchangeable.
    RequestRecord record(8);
    record.I32(Number(args[1]));
    record.Skip(4);
    Send(console, PacketType::KELGP_C_TYPE_TEAMREFUSE, record);
}

void LeaveTeam(C& console, const ConsoleArgs&) {
    if (!NeedGame(console))
        return;
    // Names no player: the 8 bytes are skipped and the packet type carries the whole request.
    RequestRecord record(8);
    record.Skip(8);
    Send(console, PacketType::KELGP_C_TYPE_LEAVETEAM, record);
}

void Kick(C& console, const ConsoleArgs& args) {
    if (!TeamArgs(console, args))
        return;
    RequestRecord record(12);
    record.Skip(8);
    record.I32(Number(args[1]));
    Send(console, PacketType::KELGP_C_TYPE_KICKMEMBER, record);
}

void LevelUp(C& console, const ConsoleArgs&) {
    IConsoleWorld* world = World(console);
    // Without a world nothing happens. A failed effect goes to the report log and not to the
    // console.
    if (world && !world->PlayLevelUpEffect())
        ekReport(1, "播放升级法术效果失败");
}

void MapInfo(C& console, const ConsoleArgs&) {
    IConsoleWorld* world = NeedEngine(console);
    if (!world)
        return;
    const IConsoleWorld::MapInfo m = world->GetMapInfo();
    Print(console, C::kInfo, "MapId = 0x%x(%d)", unsigned(m.mapId), m.mapId);
    Print(console, C::kInfo, "Map Size = (%d,%d)", m.width, m.height);
    Print(console, C::kInfo, "Map Pos = (%d,%d)", m.x, m.y);
    Print(console, C::kInfo, "Map Region No = (%d,%d) by Region Size = (%d,%d)", m.regionX, m.regionY,
          m.regionWidth, m.regionHeight);
    console.AddLine("Map info toggled!", C::kInfo);
    // Besides printing the figures once, the command flips the switch that the role selection's
    // Render reads to decide whether to show its frame rate.
    SetInfoOverlay(!IsInfoOverlayOn());
}

// Needs neither game nor world, since it only flips a switch.
void DialogDrawing(C&, const ConsoleArgs&) { SetDialogDrawing(!IsDialogDrawingOn()); }

void MapBar(C& console, const ConsoleArgs&) {
    if (IConsoleWorld* world = NeedEngine(console)) {
        world->ToggleBarrierOverlay();
        console.AddLine("Map bar info toggled!", C::kInfo);
    }
}

void RegionBox(C& console, const ConsoleArgs&) {
    if (IConsoleWorld* world = NeedEngine(console)) {
        world->ToggleRegionFrames();
        console.AddLine("Map Region Box Redraw toggled!", C::kInfo);
    }
}

void Change(C& console, const ConsoleArgs& args) {
    IConsoleWorld* world = NeedEngine(console);
    if (!world)
        return;
    // Without an argument the earlier look is restored. With one or more, the first is taken as
    // the look and the others are ignored.
    if (Count(args) == 0)
        world->RestoreLook();
    else
        world->SetLook(Number(args[1]));
}

void DropBomb(C& console, const ConsoleArgs& args) {
    // The count is tested first, so a wrong number of arguments ends silently and the engine
    // warning appears only for a well-formed command.
    if (Count(args) != 3 || !NeedEngine(console))
        return;
    RequestRecord record(13);
    record.Skip(4);
    record.I32(Number(args[1]));
    record.I32(Number(args[2]));
    // Only the low 8 bits of the third number travel: 300 would go out as 44.
    record.U8(uint8_t(Number(args[3])));
    Send(console, PacketType::KELGP_C_TYPE_REGIONITEM, record);
}

// Shared by ToBaby and FromBaby, which differ only in the packet type; the 4 bytes of the record
// carry no value from the command.
void EmptyRequest(C& console, uint16_t type) {
    if (!NeedEngine(console))
        return;
    RequestRecord record(4);
    record.Skip(4);
    Send(console, type, record);
}

void ToBaby(C& console, const ConsoleArgs&) { EmptyRequest(console, PacketType::KELGP_C_TYPE_TOBABY); }

void FromBaby(C& console, const ConsoleArgs&) { EmptyRequest(console, PacketType::KELGP_C_TYPE_TOADULT); }

void LogLevel(C& console, const ConsoleArgs& args) {
    if (Count(args) != 1) {
        console.AddLine(kParamError, C::kWarning);
        return;
    }
    // Needs no game or world, so the level can be changed before either exists.
    ekSetReportLevel(Number(args[1]));
    console.AddLine("Error log level changed!", C::kInfo);
}

void MusicVolume(C& console, const ConsoleArgs& args) {
    if (Count(args) != 1) {
        console.AddLine("要求一个音量参数(-10000,0)!", C::kWarning);
        return;
    }
    if (!NeedEngine(console))
        return;
    IAudio* audio = ekGetPublished<IAudio>("IAudio");
    if (!audio) {
        console.AddLine("error!", C::kWarning);
        return;
    }
    // Out-of-range numbers are pulled to the nearest limit, so 50 becomes 0. The line printed next
    // reads the volume back and shows what the audio holds, not what was typed.
    audio->SetMasterVolume(std::clamp(Number(args[1]), -10000, 0));
    Print(console, C::kInfo, "music volume set to %d", audio->GetMasterVolume());
    // The published interface came with a reference, which has to be given back on this path; the
    // early return above has none to give back.
    audio->Release();
}

void RequestPK(C& console, const ConsoleArgs& args) {
    if (Count(args) != 1) {
        console.AddLine(kParamError, C::kWarning);
        return;
    }
    // A wrong count is reported, but a missing game ends the command without a word because
    // GameReady is used and not NeedGame.
    if (!GameReady())
        return;
    // 4 skipped, 4 of id, 1 flag byte and 3 skipped make 12, with the id at offset 4.
    RequestRecord record(12);
    record.Skip(4);
    record.I32(Number(args[1]));
    record.U8(1);
    record.Skip(3);
    Send(console, PacketType::KELGP_C_TYPE_DUELCHALLENGE, record);
}

// Day is phase 0 and night, in SetNight, is phase 4. Both are fixed, so words after the command
// are ignored.
void SetDay(C& console, const ConsoleArgs&) {
    if (IConsoleWorld* world = NeedEngine(console))
        world->SetDayPhase(0);
}

void SetNight(C& console, const ConsoleArgs&) {
    if (IConsoleWorld* world = NeedEngine(console))
        world->SetDayPhase(4);
}

void SysBulletin(C& console, const ConsoleArgs& args) {
    if (Count(args) != 1) {
        console.AddLine(kParamError, C::kWarning);
        return;
    }
    // The text goes straight to the world and this handler builds no server request.
    if (IConsoleWorld* world = World(console))
        world->AddBulletin(args[1].c_str());
}

void ClearBulletin(C& console, const ConsoleArgs&) {
    if (IConsoleWorld* world = World(console))
        world->ClearBulletin();
}

void ShowNpc(C& console, const ConsoleArgs& args) {
    IConsoleWorld* world = World(console);
    if (Count(args) != 1 || !world)
        return;
    // The cast lets a negative number stand for high bits: -1 sets all 32 and so passes the test
    // for SN_SHOWALL below.
    const uint32_t flags = uint32_t(Number(args[1]));
    world->SetLabelFlags(flags);
    console.AddLine("Show this flag:", C::kWarning);
    static const char* const kNames[] = {"SN_SHOWNAME",  "SN_SHOWTITLE", "SN_SHOWFAMILY", "SN_SHOWCATCHWORD",
                                         "SN_SHOWTALK",  "SN_SHOWMODEL", "SN_SHOWSHADOW"};
    if ((flags & 0xFF) == 0xFF) {
        console.AddLine("SN_SHOWALL", C::kInfo);
        return;
    }
    // The index into kNames is the bit number, so the loop must not run past its 7 entries. A flag
    // value of 2 is bit 1 and prints SN_SHOWTITLE.
    for (int bit = 0; bit < 7; ++bit) {
        if (flags & (1u << bit)) {
            console.AddLine(kNames[bit], C::kInfo);
            return;
        }
    }
}

void Radio(C&, const ConsoleArgs& args) {
    if (Count(args) != 1)
        return;
    // The messenger may be null, and the command then does nothing.
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->PostBoardMessage(args[1].c_str());
}

void AutoSaveMsg(C& console, const ConsoleArgs& args) {
    if (Count(args) != 1) {
        console.AddLine("格式错误", C::kWarning);
        return;
    }
    // TRUE in either letter case or 1 switches saving on. Every other word switches it off, so a
    // misspelt TRUE counts as off.
    const bool on = platform::equalsNoCase(args[1].c_str(), "TRUE") || args[1] == "1";
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->SetAutoSaveMsg(on ? 1 : 0);
}

// Reads an unsigned decimal number and refuses signs, spaces and letters. The result is written
// only on success, so the caller's value survives a refusal. The largest 64-bit value has 20
// digits, which is why longer text is refused at once.
bool ReadPlayerId(const std::string& text, uint64_t* id) {
    if (text.empty() || text.size() > 20)
        return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = uint64_t(c - '0');
        // Tests before multiplying, since an overflow would wrap unnoticed. With
        // 1844674407370955161 read so far, a further 5 just fits and a 6 is refused.
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    *id = value;
    return true;
}

void ViewPlayer(C& console, const ConsoleArgs& args) {
    IConsoleWorld* world = World(console);
    if (Count(args) != 1 || !world)
        return;
    uint64_t id = 0;
    // Ids start at 10000, so a shorter number is a name like any other.
    if (!ReadPlayerId(args[1], &id) || id < kFirstPlayerId) {
        // An unknown name ends the command without a message; for a known one FindPlayer supplies
        // the id.
        if (!world->FindPlayer(args[1].c_str(), &id))
            return;
    }
    // Tested again because the id may have come from FindPlayer. Below 10000 the view target stays
    // as it was, but the equipment request is still made.
    if (id >= kFirstPlayerId)
        world->SetViewTarget(id);
    world->RequestViewEquipment();
}

void ShowPlayers(C& console, const ConsoleArgs&) {
    // The toggle returns the new state, so the message can say whether the positions are now shown
    // or hidden.
    if (IConsoleWorld* world = World(console))
        console.AddLine(world->ToggleMinimapPlayers() ? "    已打开小地图中显示玩家位置" : "    已关闭小地图中显示玩家位置",
                        C::kInfo);
}

void ChangePet(C& console, const ConsoleArgs& args) {
    if (Count(args) != 1 || !GameReady())
        return;
    // The kind byte sits at offset 5 and the pet's number at offset 8: 4 + 1 + 1 + 2 + 4 = 12
    // bytes.
    RequestRecord record(12);
    record.Skip(4);
    record.U8(0);
    record.U8(kPetKind);
    record.Skip(2);
    record.I32(Number(args[1]));
    Send(console, PacketType::KELGP_C_TYPE_FIGHTCOMMAND, record);
}

// A null pointer must not reach %s, so a missing control is printed as the word "null".
const char* ControlName(wsControl* control) { return control ? control->Name() : "null"; }

const char* YesNo(int flag) { return flag ? "Yes" : "No"; }

void Spy(C& console, const ConsoleArgs&) {
    wsWndMgr* windows = console.GetWindows();
    int x = 0, y = 0;
    if (windows)
        windows->GetCursorPos(&x, &y);
    // Gives null both without a window manager and when no window lies under the cursor, so one
    // message serves both cases.
    wsDialogBase* w = windows ? windows->TWindowFromPoint(x, y) : nullptr;
    if (!w) {
        console.AddLine("    未找到！ 请移动鼠标到检测窗口上！", C::kInfo);
        return;
    }
    const uint32_t colour = C::kInfo;
    Print(console, colour, "    Name:%s", w->Name());
    Print(console, colour, "    ShowTitle:%s", YesNo(w->m_bShowTitle));
    Print(console, colour, "    TitleRect:(%d,%d,%d,%d)", w->m_tCaption.left, w->m_tCaption.top, w->m_tCaption.right,
          w->m_tCaption.bottom);
    Print(console, colour, "    ActivedWindow:%s", YesNo(w->m_bActive));
    Print(console, colour, "    TipWindow:%s", YesNo(w->m_bTipWindow));
    // These three controls are global and may belong to a window other than the one being
    // described.
    Print(console, colour, "    MouseOverCtrl:%s", ControlName(g_pMouseOverCtrl));
    Print(console, colour, "    FocusCtrl:%s", ControlName(g_pFocusCtrl));
    Print(console, colour, "    PressedCtrl:%s", ControlName(g_pPressedCtrl));
    Print(console, colour, "    Parent:%s", w->m_pParent ? w->m_pParent->Name() : "null");
    Print(console, colour, "    UserData:0x%x", unsigned(w->m_dwUserData));
    Print(console, colour, "    Enabled:%s", YesNo(w->m_bEnabled));
    Print(console, colour, "    TextMode:%d,TextSize:%d,TextColor:0x%x", w->m_nTextMode, w->m_nTextSize,
          unsigned(w->m_dwTextColor));
    Print(console, colour, "    Anchor:%d", w->m_nAnchor);
    Print(console, colour, "    m_tWndRect left=%d top=%d right=%d bottom=%d\n", w->m_tWndRect.left,
          w->m_tWndRect.top, w->m_tWndRect.right, w->m_tWndRect.bottom);
    Print(console, colour, "    ChildWndCount:%d", w->GetChildWindowCount());
    console.AddLine("    Child Window List", colour);
    // A null child is skipped, so fewer names than the printed count may appear.
    for (int i = 0; i < w->GetChildWindowCount(); ++i)
        if (wsDialogBase* child = w->GetChildWindow(i))
            Print(console, colour, "        %s", child->Name());
}

// "Www Mmm dd hh:mm:ss yyyy", 24 characters.
std::string LocalTimeText() {
    // Fixed English names keep the text the same in every locale.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[32];
    // The day is padded to a width of 3, so the 5th prints as "Jan  5" and the length stays at 24.
    // tm_mon counts from 0, which suits the table, and tm_year counts from 1900.
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[t.tm_wday % 7], kMonths[t.tm_mon % 12],
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
    return text;
}

void WriteText(ekFile& file, const std::string& text) { file.Write(text.data(), int(text.size())); }

// Writes a row for each handle that is in use and has a path, both to the file and to the console.
void DumpHandles(C& console, ekMGFF& cache, const char* fileName) {
    // Returns before the file is opened, so an empty cache neither creates nor overwrites a dump.
    if (cache.GetUsedCount() <= 0)
        return;
    ekFile file;
    // Through the file layer, which opens only names inside the client folder.
    if (!file.Open(fileName, 2)) {
        console.AddLine("    Open file for save failed!", C::kWarning);
        return;
    }
    console.AddLine((std::string("    Save handle info to ") + fileName).c_str(), C::kWarning);
    WriteText(file, "Created at:" + LocalTimeText() + "\n" + "\r\n\r\n");
    WriteText(file, "handle,ref,frame count,copy,h,l,s,adj,file\r\n");
    // Runs to the peak and not to the used count, because unused handles can lie between used
    // ones. With only 0 and 5 in use, a loop over the count of 2 would miss 5.
    for (int handle = 0; handle < cache.GetPeak(); ++handle) {
        const ekMGFFHandle* h = cache.GetHandleRecord(handle);
        if (!h || !h->inUse || !h->path[0])
            continue;
        // Seven numbers of at most 11 characters, "Yes", 8 commas and 260 characters of path make
        // 348, so the longest row fits with its closing zero.
        char row[400];
        std::snprintf(row, sizeof row, "%d,%d,%d,%s,%d,%d,%d,%d,%.260s", handle, h->refCount, h->frameCount,
                      h->unkeyed ? "No" : "Yes", h->key.hue, h->key.lightness, h->key.saturation, int(h->mode),
                      h->path);
        WriteText(file, std::string(row) + "\r\n");
        console.AddLine(row, C::kInfo);
    }
    file.Close();
}

void UiDump(C& console, const ConsoleArgs& args) {
    wsWndMgr* windows = console.GetWindows();
    ekMGFF* cache = windows ? windows->GetImageCache() : nullptr;
    if (!cache)
        return;
    // Whatever is thrown below, such as a failed string allocation, ends as a console line and
    // does not leave the command.
    try {
        // Without arguments only the three totals are printed. "all" writes the full dump, and a
        // second word after it replaces the default file name.
        if (Count(args) == 0) {
            Print(console, C::kInfo, "    Capacity:%d", cache->GetHandleCount());
            Print(console, C::kInfo, "    Peek:%d", cache->GetPeak());
            Print(console, C::kInfo, "    Total:%d", cache->GetUsedCount());
        } else if ((Count(args) == 1 || Count(args) == 2) && args[1] == "all") {
            DumpHandles(console, *cache, Count(args) == 2 ? args[2].c_str() : "uiDump.csv");
        } else {
            console.AddLine("    Use:uidump [all]", C::kWarning);
        }
    } catch (...) {
        console.AddLine("    Exception catched!", C::kWarning);
    }
}

void CurDir(C& console, const ConsoleArgs&) {
    // Cleared first, so the number printed on failure cannot be left over from an earlier call.
    errno = 0;
    const std::string folder = platform::currentDirectory();
    if (folder.empty()) {
        Print(console, C::kWarning, "    Can't get dir,error:%d", errno);
        return;
    }
    // Folder names on disk are UTF-8; the console shows game text.
    console.AddLine(platform::Utf8ToGbk(folder).c_str(), C::kInfo);
}

void FindPath(C& console, const ConsoleArgs&) {
    if (IConsoleWorld* world = World(console))
        world->ToggleForcedPathSearch();
}

void WatchFight(C& console, const ConsoleArgs& args) {
    if (Count(args) != 1 || !GameReady())
        return;
    // The number sits at offset 4, after 4 skipped bytes.
    RequestRecord record(8);
    record.Skip(4);
    record.I32(Number(args[1]));
    Send(console, PacketType::KELGP_C_TYPE_WATCHFIGHT, record);
}

void Go(C& console, const ConsoleArgs& args) {
    IConsoleWorld* world = World(console);
    // A wrong count and a missing world both end the command silently. The count test also guards
    // the reads of args[1] and args[2].
    if (Count(args) == 2 && world)
        world->WalkTo(Number(args[1]), Number(args[2]));
}

// One row of the command table. Both texts point to string literals, so they stay valid for the
// whole run and may be kept by pointer.
struct ClientCommand {
    const char* name;
    const char* help;
    ConsoleHandler handler;
};

// RegisterClientCommands walks the whole table, so a new command needs only a handler and a row
// here. Handlers may be shared, as eq and rq show.
const ClientCommand kClientCommands[] = {
    {"test", "only a test,小心!!!", Test},
    {"eq", "NPC换装命令,玩家换装", NoEffect},
    {"rq", "NPC换装命令,解除装备", NoEffect},
    {"say", "区域聊天,不许刷屏幕", Say},
    {"profile", "显示性能测试信息", Profile},
    {"rj", "邀请别人加入队伍", Invite},
    {"aj", "同意加入队伍", Accept},
    {"dj", "不同意加入队伍", Refuse},
    {"lj", "脱离队伍", LeaveTeam},
    {"kj", "踢掉队员", Kick},
    {"levelup", "升级效果", LevelUp},
    {"mapinfo", "显示地图信息", MapInfo},
    {"ek", "是否显示界面", DialogDrawing},
    {"mapbar", "显示地图阻挡", MapBar},
    {"regionbox", "显示地图区域框线", RegionBox},
    {"change", "改变形象", Change},
    {"DropBomb", "炸弹", DropBomb},
    {"ChangeToBaby", "变成baby", ToBaby},
    {"ReturnFromBaby", "从baby变回", FromBaby},
    {"loglevel", "设置错误调试输出信息的级别", LogLevel},
    {"musicvol", "设置音乐音量", MusicVolume},
    {"RequestPK", "邀请PK", RequestPK},
    {"setDay", "设置为白天", SetDay},
    {"setNigth", "设置为晚上", SetNight},
    {"SysBulletin", "系统公告", SysBulletin},
    {"ClearBulletin", "清空系统公告", ClearBulletin},
    {"shownpc", "设置角色显示标志", ShowNpc},
    {"Radio", "GM发布公告命令", Radio},
    {"AutoSaveMsg", "是否自动保存聊天信息", AutoSaveMsg},
    {"viewplayer", "查询玩家装备信息，可以使用名字或ID", ViewPlayer},
    {"showplayers", "在小地图中打开/关闭玩家角色的位置显示", ShowPlayers},
    {"changepet", "换宠", ChangePet},
    {"spy", "显示鼠标所在位置的窗口信息", Spy},
    {"uidump", "导出界面图象句柄信息", UiDump},
    {"curdir", "显示当前目录", CurDir},
    {"findpath", "是否强制寻路到最后", FindPath},
    {"watchfight", "观战", WatchFight},
    {"go", "自动寻路到指定坐标", Go},
};

}  // namespace

// Registers the table in its written order and gives each command the same level,
// GameConsole::kUser. A command that needs another level would need a further field in
// ClientCommand.
void RegisterClientCommands(GameConsole& console) {
    for (const ClientCommand& c : kClientCommands)
        console.RegisterCommand(c.name, c.help, c.handler, GameConsole::kUser);
}

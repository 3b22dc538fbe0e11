/*
 * Builds the contents of a sample client folder as lists of named byte strings and puts them on
 * disk. Small helpers append their items to a list the caller owns; GameDataFiles, UiDataFiles and
 * FolderFiles join these with pictures and tables from the sibling modules. WriteDataFolder packs
 * the first two lists into archives and writes the third loose, while WriteLooseFiles writes all
 * three loose. Item names keep their backslashes until WriteItem turns them into slashes.
 * CopyPrograms stands apart: it places the built program and its plug-ins in a folder.
 */
#include "tools/samplefolder/SampleFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "client/shell/text/CHotKeyTable.h"
#include "tools/helpdata/HelpWriter.h"
#include "tools/magic/MagicWriter.h"
#include "tools/mapdata/AutoPathWriter.h"
#include "tools/mpegaudio/Layer1Writer.h"
#include "tools/samplefolder/SampleBattle.h"
#include "tools/samplefolder/SampleBoxes.h"
#include "tools/samplefolder/SampleCharacter.h"
#include "tools/samplefolder/SampleEquipment.h"
#include "tools/samplefolder/SampleNpcWindows.h"
#include "tools/samplefolder/SampleTradeWindows.h"
#include "tools/samplefolder/SampleMallWindows.h"
#include "tools/samplefolder/SampleFigures.h"
#include "tools/samplefolder/SampleImages.h"
#include "tools/samplefolder/SampleMap.h"
#include "tools/samplefolder/SampleMapPanels.h"
#include "tools/samplefolder/SampleNumbers.h"
#include "tools/samplefolder/SampleSocial.h"
#include "tools/samplefolder/SampleFamily.h"
#include "tools/samplefolder/SampleTeam.h"
#include "tools/samplefolder/SampleUnits.h"
#include "tools/samplefolder/SampleRecipeHelp.h"
#include "tools/samplefolder/SampleTasks.h"
#include "tools/tabledata/TableWriter.h"
#include "tools/unitdata/UnitDataWriter.h"

namespace fs = std::filesystem;

namespace samplefolder {

namespace {

// Both GameDataFiles and FolderFiles take their "config.ini" from here, so the packed and the
// loose one stay the same text.
std::string ConfigIni() {
    return "videodriver = screenix.dll\r\n"
           "audiodriver = cinevox.dll\r\n"
           "inputdriver = keystrel.dll\r\n"
           "nosound = 1\r\n"
           "nomusic = 0\r\n"
           "[screen]\r\nwidth = 800\r\nheight = 600\r\nbpp = 16\r\nfullscreen = 0\r\n"
           "[debug]\r\ndebugdest = 1\r\ndebuglevel = 50\r\n"
           "[sound]\r\nmusicvol = 0\r\nsfxvol = 0\r\n"
           "[font]\r\nsize = 12\r\n"
           "[NET]\r\nserverip = 127.0.0.1\r\nserverport = 8484\r\nservername = 本地测试服\r\n"
           "[QQ]\r\nIP = 127.0.0.1\r\nPORT = 8485\r\n"
           "[LOGIN]\r\nsaveaccount = 0\r\nloginmode = 0\r\n";
}

std::string ServerList() { return "1,127.0.0.1:8484,127.0.0.1:8485,本地测试服,0,0,0\r\n"; }

// The default bindings, written out as the user's file would hold them.
std::string CustomKeys() {
    // The key table is static state of CHotKeyTable: it is filled here, read below and destroyed
    // before returning, so a caller can't count on bindings it loaded earlier.
    CHotKeyTable::LoadDefaults();
    std::string text;
    // An entry without a command name or key text is left out; it would give a line with nothing
    // on one side of the "=".
    for (const auto& entry : CHotKeyTable::GetMainTable().GetEntries())
        if (!entry.second.commandName.empty() && !entry.second.keyText.empty())
            text += entry.second.commandName + "=" + entry.second.keyText + "\r\n";
    CHotKeyTable::DestroyTables();
    return text;
}

// Appends without looking for an item of the same name, so keeping names apart is up to the
// callers.
void Add(std::vector<ekArchiveItem>* items, const std::string& name, const std::string& bytes) {
    items->push_back({name, bytes, {}});
}

void Help(std::vector<ekArchiveItem>* items) {
    Add(items, "ResLib\\Help.csv",
        helpdata::BuildHelpFile({{"root", {"操作", "交易"}, {"游戏帮助"}},
                                 {"操作", {"行走"}, {"鼠标左键点击地面行走。"}},
                                 {"行走", {"寻路"}, {"点击地面即可行走。"}},
                                 {"寻路", {}, {"按TAB打开区域地图,在地图上#cFFFF00#右键#n#点击目标即可自动寻路。"}},
                                 {"交易", {}, {"与其他玩家交易物品。"}}}));
    // A page for every help id, so that each trigger has one to queue.
    std::vector<helpdata::GreenHandEntry> pages = {{"欢迎", {"欢迎来到塔恩维克!"}}, {"行走", {"点击地面即可行走。"}}};
    // Both the title and the text take the size before the push, so the first filler is page 2 and
    // the last page 47. The auto-path page pushed after the loop is thus at index 48, the 49th.
    while (pages.size() < 48)
        pages.push_back({"帮助" + std::to_string(pages.size()), {"新手帮助第" + std::to_string(pages.size()) + "页。"}});
    pages.push_back({"自动寻路", {"点击小地图下方的按钮打开寻路菜单。"}});
    Add(items, "ResLib\\GreenHand.csv", helpdata::BuildGreenHandFile(pages));
    Add(items, "Reslib\\helpTip.csv", helpdata::BuildHelpTipFile(helpdata::SampleHelpTips()));
}

// Two units (a standing villager and the battle's wolf), and the two
// player model sets with the figures of every action.
void Units(std::vector<ekArchiveItem>* items) {
    // One name for each action; the ones left empty have no picture. The name stands without
    // folder and extension, which the item's own name below adds.
    std::vector<std::string> names(unitdata::kActions);
    names[0] = "npc1";
    Add(items, "NPC\\npc1.mgff", VillagerImage());
    // Unit 1, the monster of monster id 1: standing (0) and what a battle
    // plays, rest (4), run (5), attack (7), hit (8), down (9), defend
    // (10), cast (11) and dodge (22).
    std::vector<std::string> monster(unitdata::kActions);
    const int battleActions[] = {0, 4, 5, 7, 8, 9, 10, 11, 22};
    // The action number goes into the name, so action 22 gives "wolf22" in the index and
    // "NPC\wolf22.mgff" as the picture. The two must stay in step, and each number must be below
    // unitdata::kActions, the size of the vector.
    for (int action : battleActions) {
        monster[size_t(action)] = "wolf" + std::to_string(action);
        Add(items, "NPC\\" + monster[size_t(action)] + ".mgff", WolfImage(action));
    }
    Add(items, "NPC\\UnitIndex.ini", unitdata::UnitIndexRecord(0, names) + unitdata::UnitIndexRecord(1, monster));
    Add(items, "NPC\\UnitFrameTime.csv", unitdata::FrameTimeRecord(0, {120}) + unitdata::FrameTimeRecord(1, {100}));
    Add(items, "NPC\\NPCPartDb.csv",
        unitdata::NpcPartRecord(0, 0, std::vector<std::string>(unitdata::kActions)) +
            unitdata::NpcPartRecord(1, 0, std::vector<std::string>(unitdata::kActions)));
    // The list is a temporary that lives until the loop ends, so its items can be moved out rather
    // than copied.
    for (ekArchiveItem& item : FigureFiles()) items->push_back(std::move(item));
    Add(items, "Reslib\\CharPartDB.csv", FigurePartTable());
}

void Magic(std::vector<ekArchiveItem>* items) {
    magicdata::Project project;
    magicdata::Source source;
    source.name = "magic\\Sample\\spark.mgff";
    source.rate = 10;
    project.sources.push_back(source);
    magicdata::Key key;
    // One default key on the first track is enough here; the key's own default values are used as
    // they are.
    project.tracks[0].keys.push_back(key);
    Add(items, "magic\\Sample.ekm", magicdata::WriteProject(project));
    Add(items, "magic\\Sample\\spark.mgff", PanelMgff(32, 32, 0xFD20, 4));
    std::string index = magicdata::IndexRecord(1, "Sample", "Sample");
    // The battle's spot effects (dodge 37, recall 48, heavy hit 50, extra
    // hit 115) with one cast track each, and spell 2 with a cast, a flight
    // and a hit track; every project has its own colour (none the
    // see-through magenta).
    struct Effect {
        int id;
        const char* name;
        uint16_t colour;
        int tracks;
    };
    const Effect effects[] = {{37, "Dodge", 0x07E0, 1},
                              {48, "Recall", 0x001F, 1},
                              {50, "Heavy", 0xF800, 1},
                              {115, "Extra", 0xFFE0, 1},
                              {2, "Bolt", 0x801F, 3}};
    for (const Effect& e : effects) {
        magicdata::Project p;
        magicdata::Source src;
        src.name = std::string("magic\\") + e.name + "\\spark.mgff";
        src.rate = 10;
        p.sources.push_back(src);
        // Track t gets one default key, so "Bolt" with 3 fills tracks 0, 1 and 2 and the others
        // fill track 0 only.
        for (int t = 0; t < e.tracks; ++t) p.tracks[t].keys.push_back(magicdata::Key());
        Add(items, std::string("magic\\") + e.name + ".ekm", magicdata::WriteProject(p));
        Add(items, src.name, PanelMgff(16, 16, e.colour, 4));
        // The records pile up in one string, which is written once after the loop; an effect added
        // to the table above needs no other change.
        index += magicdata::IndexRecord(e.id, e.name, e.name);
    }
    Add(items, "ResLib\\Magic.ini", index);
}

}  // namespace

std::vector<ekArchiveItem> GameDataFiles() {
    std::vector<ekArchiveItem> items;
    Add(&items, "config.ini", ConfigIni());
    Add(&items, "ResLib\\gamestring.txt", GameStringFile());
    // The auto-path menu's tables: map 1's two NPCs.
    Add(&items, "Reslib\\AutoPathCategory.csv",
        mapdata::BuildAutoPathCategories(mapdata::SampleAutoPathCategories()));
    Add(&items, "Reslib\\AutoPath.csv", mapdata::BuildAutoPathEntries(mapdata::SampleAutoPathRows()));
    for (const tabledata::TableFile& file : tabledata::Files()) {
        // Each table starts with its minimal text, then takes the sample rows in the file's own
        // style; the two special cases below add rows whose numbers come from constants.
        std::string text = tabledata::MinimalFile(file.path);
        for (const std::vector<std::string>& row : tabledata::SampleFolderRows(file.path))
            text += tabledata::Row(row, file.style);
        // One row for each shirt piece: item kSampleShirtItem + piece, the shirt part, and the
        // piece number, counted from 0. The path is compared exactly, so its case and backslash
        // must match the one in tabledata::Files().
        if (std::string(file.path) == "ResLib\\NPCChangEquipLib.csv")
            for (int piece = 0; piece < tabledata::kSampleShirts; ++piece)
                text += tabledata::Row({std::to_string(tabledata::kSampleShirtItem + piece),
                                        std::to_string(int(tabledata::kShirtPart)), std::to_string(piece)});
        if (std::string(file.path) == "ResLib\\ItemLib.csv")
            text += tabledata::Row({std::to_string(tabledata::kSamplePotionItem), "1024", "0", "10", "20", "4", "0",
                                    "0", "-1", "0", "0", "0", "0", "0", "potion", "0", "药水", "5"});
        Add(&items, file.path, text);
    }
    Add(&items, tabledata::kEffectListPath, tabledata::EffectListFile());
    Help(&items);
    Units(&items);
    Magic(&items);
    Add(&items, "ResLib\\effect.ini", unitdata::EffectRecord(0, 10, 1, 0, "Glow"));
    // EffectImages makes pictures for both archives. Names that don't begin with "UIGame\" go here
    // and the others into UiDataFiles, so the two tests must stay opposites or a picture is lost
    // or doubled.
    for (ekArchiveItem& image : EffectImages())
        if (image.name.rfind("UIGame\\", 0) != 0)
            items.push_back(std::move(image));
    for (ekArchiveItem& file : MapFiles()) items.push_back(std::move(file));
    AddNumberImages(&items);
    AddBattleImages(&items);
    return items;
}

std::vector<ekArchiveItem> UiDataFiles() {
    std::vector<ekArchiveItem> items = InterfaceImages();
    for (ekArchiveItem& image : EffectImages())
        if (image.name.rfind("UIGame\\", 0) == 0)
            items.push_back(std::move(image));
    AddCommonBoxImages(&items);
    AddNpcWindowImages(&items);
    AddTradeWindowImages(&items);
    AddRecipeHelpImages(&items);
    AddEquipmentImages(&items);
    AddTeamImages(&items);
    AddSocialImages(&items);
    AddFamilyImages(&items);
    AddMallWindowImages(&items);
    AddCharacterImages(&items);
    // The task dialogs' pictures, with the task texts' colour patterns their
    // panes load when the map UI is made.
    AddTaskImages(&items);
    for (ekArchiveItem& image : AreaMapImages()) items.push_back(std::move(image));
    // A picture made twice keeps its first making.
    std::set<std::string> names;
    // The names are gathered only after the calls above, so the world and messenger pictures below
    // give way to whatever those added. Doubles among the earlier items are not looked for here.
    for (const ekArchiveItem& item : items) names.insert(item.name);
    // insert reports false for a name already in the set; since it also records new names, a
    // messenger picture gives way to a world picture too.
    for (ekArchiveItem& image : WorldImages())
        if (names.insert(image.name).second)
            items.push_back(std::move(image));
    for (ekArchiveItem& image : MessengerImages())
        if (names.insert(image.name).second)
            items.push_back(std::move(image));
    return items;
}

namespace {

// A soft tone that swells and fades each second, so a loop is heard.
std::vector<int16_t> SwellingTone(double hz, int frames) {
    // Two samples a frame, left and right side by side, both with the same value.
    std::vector<int16_t> pcm(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / kMusicRate;
        // The swell runs from 0.2 to 1.0 once a second: at 0.25 s the peak is 6000, at 0.75 s it
        // is 1200, well inside 16 bits. With whole seconds and whole-number tones, the end meets
        // the start without a jump.
        const double swell = 0.6 + 0.4 * std::sin(2 * M_PI * t);
        const int16_t v = int16_t(6000 * swell * std::sin(2 * M_PI * hz * t));
        pcm[2 * size_t(i)] = pcm[2 * size_t(i) + 1] = v;
    }
    return pcm;
}

}  // namespace

std::vector<ekArchiveItem> MusicFiles() {
    // Long enough that a slow login scene hears it once through (each
    // pass opens the device anew).
    const int frames = kMusicRate * 8;
    std::vector<ekArchiveItem> items;
    const std::vector<int16_t> login = SwellingTone(kLoginToneHz, frames);
    // The length is passed in frames, half the number of samples in the vector. At 660 Hz the
    // eight seconds hold 5280 full waves.
    Add(&items, "music\\musi0018.mp3", mpegaudio::WriteLayer1(login.data(), size_t(frames), 2, kMusicRate, 8));
    // The map's music is a WAVE file only: the scene falls back to it.
    const int mapFrames = kMusicRate * 4;
    magicdata::WaveFormatSpec format;
    format.rate = kMusicRate;
    format.channels = 2;
    char name[32];
    // The number is padded to four digits, so kMapMusicId 2 gives "music\musi0002.wav".
    std::snprintf(name, sizeof name, "music\\musi%04d.wav", kMapMusicId);
    Add(&items, name, magicdata::WaveFileBytes(magicdata::PcmBytes(SwellingTone(kMapToneHz, mapFrames)), format));
    const std::vector<int16_t> fight = SwellingTone(kFightToneHz, mapFrames);
    Add(&items, "music\\fmus0000.mp3", mpegaudio::WriteLayer1(fight.data(), size_t(mapFrames), 2, kMusicRate, 8));
    return items;
}

std::vector<ekArchiveItem> FolderFiles() {
    std::vector<ekArchiveItem> items;
    Add(&items, "config.ini", ConfigIni());
    Add(&items, "ServerList.csv", ServerList());
    Add(&items, "CustomKey.cfg", CustomKeys());
    Add(&items, "Message.txt", BoardMessage());
    // The player's own family emblems: found on disk, never in an archive.
    for (int i = 0; i < 3; ++i)
        Add(&items, "FICON\\emblem" + std::to_string(i + 1) + ".bmp", OwnEmblemBitmap(60 + 40 * i));
    for (ekArchiveItem& item : MusicFiles())
        items.push_back(std::move(item));
    return items;
}

namespace {

// Writes one item below folder. Backslashes become slashes first, since a POSIX path would take
// them as part of the file name. No subfolder such as "music" is made here, so that is left to
// unitdata::WriteFile.
bool WriteItem(const fs::path& folder, const ekArchiveItem& item) {
    std::string relative = item.name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return unitdata::WriteFile((folder / fs::path(relative)).string(), item.bytes);
}

}  // namespace

bool WriteDataFolder(const std::string& folder) {
    const fs::path root(folder);
    std::error_code ec;
    // The error is not looked at: when the folder can't be made, the first write below fails and
    // gives false.
    fs::create_directories(root, ec);
    for (const ekArchiveItem& item : FolderFiles())
        if (!WriteItem(root, item))
            return false;
    // The archives come last, and UI.Data is not even built when Game.Data fails. Files written
    // before a failure stay on disk.
    return ekWriteArchive((root / "Game.Data").string().c_str(), GameDataFiles()) &&
           ekWriteArchive((root / "UI.Data").string().c_str(), UiDataFiles());
}

bool WriteLooseFiles(const std::string& folder) {
    const fs::path root(folder);
    // All three lists are built before the first file is written. "config.ini" is in two of them,
    // and the second writing puts down the same bytes.
    for (const auto& list : {FolderFiles(), GameDataFiles(), UiDataFiles()})
        for (const ekArchiveItem& item : list)
            if (!WriteItem(root, item))
                return false;
    return true;
}

bool PlaceFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    // A hard link can't be made over an existing name, so the old file goes first. For the same
    // reason from and to must not be one file. A missing target is no error.
    fs::remove(to, ec);
    // A linked file shares its contents with the built one, so changing it in place changes both.
    fs::create_hard_link(from, to, ec);
    if (!ec)
        return true;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

bool CopyPrograms(const std::string& programFolder, const std::string& folder) {
    const fs::path from(programFolder), to(folder);
    std::error_code ec;
    // Checked before the target folder is made, so a missing program leaves nothing behind.
    if (!fs::is_regular_file(from / "Tarnwick", ec))
        return false;
    fs::create_directories(to, ec);
    // The paths turn into std::string by themselves only where a path's native characters are
    // char, as on POSIX.
    if (!PlaceFile(from / "Tarnwick", to / "Tarnwick"))
        return false;
    for (const char* plugin : {"screenix", "keystrel", "pixelane", "picturan", "glyphora", "sonarix", "cinevox"}) {
        const fs::path name = std::string(plugin) + ".so";
        // A plug-in that was not built is passed over; only one that is there and can't be placed
        // makes the whole copy fail.
        if (fs::is_regular_file(from / name, ec) && !PlaceFile(from / name, to / name))
            return false;
    }
    return true;
}

}  // namespace samplefolder

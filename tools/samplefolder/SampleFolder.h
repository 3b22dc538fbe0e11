// A small client folder made from generated data: "config.ini",
// "ServerList.csv", "CustomKey.cfg", and "Game.Data" and "UI.Data" holding
// the string table, the resource tables, the help files, the unit, player
// model, magic, effect and object tables, map 1, and small generated MGFF
// images for everything start-up, the log-in, the role selection, the map
// scene and the battle show.
#pragma once
#include <string>
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

// The files of the two archives, "\" between folders.
std::vector<ekArchiveItem> GameDataFiles();
std::vector<ekArchiveItem> UiDataFiles();
// The files that lie in the folder itself (the music among them: the
// media plug-in reads from disk only).
std::vector<ekArchiveItem> FolderFiles();

// The music: the login scene's "music\musi0018.mp3", a Layer I stream of a
// kLoginToneHz tone at kMusicRate, stereo, eight seconds long; map 1's
// music (kMapMusicId, the number the role script's entry gives) only as
// "music\musi0002.wav", a WAVE file of a kMapToneHz tone, four seconds;
// the battle's "music\fmus0000.mp3", a kFightToneHz tone, four seconds.
constexpr double kLoginToneHz = 660.0;
constexpr double kMapToneHz = 440.0;
constexpr double kFightToneHz = 550.0;
constexpr int kMusicRate = 44100;
constexpr int kMapMusicId = 2;
std::vector<ekArchiveItem> MusicFiles();

// The string table: every key the client knows and every key of the shell
// and login screens, one "KEY=text" line each.
std::string GameStringFile();
std::vector<std::string> GameStringKeys();

// The folder files and both archives; false when one cannot be written.
bool WriteDataFolder(const std::string& folder);
// The same files loose on disk, as the client also finds them.
bool WriteLooseFiles(const std::string& folder);
// Copies "Tarnwick" and every plug-in of programFolder into folder; false
// when the program is not there or a copy fails.
bool CopyPrograms(const std::string& programFolder, const std::string& folder);

// Places one built file at to: a hard link where the two share a file
// system (a sanitizer build's program is hundreds of megabytes, and every
// client folder of a test run holds one), else a copy. Replaces what is there.
bool PlaceFile(const std::string& from, const std::string& to);

}  // namespace samplefolder

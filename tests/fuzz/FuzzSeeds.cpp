// ekfuzzseeds OUT: writes seeds for the fuzz targets of the formats the
// writers in tools/ make into OUT/<target>/, by the same writers the tests
// and the sample data use, so each run starts from well-formed files of
// those kinds (the other targets keep their seeds in corpus/). The fuzz
// stage of tools/check.sh runs it before the targets.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ekArchiveBuilder.h"
#include "base/ekReport.h"
#include "engine/image/ekMGFFFormat.h"
#include "engine/raster/ekSpriteBuilder.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/fuzz/FuzzParts.h"
#include "tools/icons/IconWriter.h"
#include "tools/magic/MagicWriter.h"
#include "tools/helpdata/HelpWriter.h"
#include "tools/mapdata/AutoPathWriter.h"
#include "tools/mapdata/BarrierWriter.h"
#include "tools/mapdata/MapWriter.h"
#include "tools/mapdata/TileWriter.h"
#include "tools/mgff/MgffWriter.h"
#include "tools/mpegaudio/Layer1Writer.h"
#include "tools/tabledata/TableWriter.h"
#include "tools/unitdata/UnitDataWriter.h"

namespace fs = std::filesystem;

namespace {

// Builds sample inputs in memory with the tools' writers and stores each as OUT/<target>/<name>.
// Main sets g_out before it calls the builders, which hand their finished bytes to Seed; Archives
// alone goes through a temporary file, as its writer takes a path. Targets that read several files
// get them joined by fuzz::Join, with the marker line fuzz::Split looks for. PacketFuzz seeds
// start with a two-byte record type, low byte first, and the record follows. A failed write sets
// g_failed and the run goes on, so the exit status reports it after the other seeds are written.
std::string g_out;
// Becomes the exit status: once set to 1 it is not cleared, so a later success cannot hide an
// earlier failure.
int g_failed = 0;

// Writes one seed, replacing a file of the same name. Bytes go out as they are, zeros included,
// and an empty string gives an empty file.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path dir = fs::path(g_out) / target;
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, the fopen below fails
    // and reports it.
    fs::create_directories(dir, ec);
    FILE* f = std::fopen((dir / name).c_str(), "wb");
    // The null test comes first, so fwrite never gets a null file; a short write counts as a
    // failure too.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "ekfuzzseeds: cannot write %s/%s\n", target.c_str(), name.c_str());
        g_failed = 1;
    }
    // Also reached after a short write, where the file is open and still has to be closed.
    if (f)
        std::fclose(f);
}

// For the writers that return a byte vector. The copy goes by iterators, so zero bytes do not end
// it.
void Seed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
    Seed(target, name, std::string(bytes.begin(), bytes.end()));
}

// Returns the whole file, or an empty string when it cannot be opened.
std::string ReadAll(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// Copies the sprite's own memory, header and data as one block, with the length taken from
// GetSize. The sprite must not be null; Sprites tests that before the call.
std::string SpriteBytes(const ekSprite* s) {
    return std::string(reinterpret_cast<const char*>(s), ekSprite::GetSize(s));
}

// Each archive is written to the same temporary file, read back and stored as a seed. The file
// lies directly in OUT, outside the targets' folders, and is removed at the end.
void Archives() {
    const std::string path = (fs::path(g_out) / "archive.tmp").string();
    std::string noise(6000, '\0');
    // A fixed start value makes the same noise on every run. Each step multiplies, adds and wraps
    // at 32 bits, and the top byte is kept because the low bits of such a generator repeat
    // quickly; the first byte is 0xD3.
    uint32_t x = 12345;
    for (char& c : noise) c = char((x = x * 1103515245u + 12345u) >> 24);
    const struct {
        const char* name;
        std::vector<ekArchiveItem> items;
        uint32_t slots;
    } archives[] = {
        {"text", {{"ResLib\\gamestring.txt", "STR_GAME_NAME = Tarnwick\r\n"}, {"config.ini", "[io]\r\nsearchpath=x\r\n"}}, 0},
        {"blocks", {{"map\\big.bin", std::string(9000, 'a') + noise}, {"empty", ""}}, 8},
        {"many", {{"a", "1"}, {"b\\c", "22"}, {"d\\e\\f", "333"}, {"g", noise.substr(0, 700)}}, 0},
    };
    // The "blocks" archive holds a 15000-byte file, 9000 equal letters and then 6000 bytes of
    // noise, so one item has both a part that packs well and a part that hardly packs, next to an
    // empty item.
    for (const auto& a : archives) {
        if (ekWriteArchive(path.c_str(), a.items, a.slots))
            Seed("ArchiveFuzz", a.name, ReadAll(path));
        else
            g_failed = 1;
    }
    std::remove(path.c_str());
}

void Barriers() {
    mapdata::BarrierBlock block = mapdata::MakeBarrierBlock(5, 4);
    // Marks every third cell with a value from 1 to 4: cells 0, 3, 6 and 9 get 1, 4, 3 and 2, then
    // the cycle repeats. The cells between keep what MakeBarrierBlock gave them.
    for (size_t i = 0; i < block.cells.size(); i += 3) block.cells[i] = uint8_t(1 + i % 4);
    mapdata::BarrierBlock padded = mapdata::MakeBarrierBlock(3, 2, 32, 16);
    // The pitch is one more than the 3 the block was made with, so a reader has to step from row
    // to row by the pitch and not by the width.
    padded.pitch = 4;
    Seed("BarrierFuzz", "one", mapdata::BuildBarrierFile({{block}}));
    // Three groups of two, one and two blocks, the last with the same block twice.
    Seed("BarrierFuzz", "groups", mapdata::BuildBarrierFile({{block, padded}, {padded}, {block, block}}));
}

// Maps of the fuzz target's folder: tile sets 0, object type 0 named "b".
void Maps() {
    mapdata::MapFile map;
    map.columns = 5;
    map.rows = 4;
    map.layerIds[0] = 0;
    map.layerIds[3] = 0;
    // 20 is 5 columns by 4 rows, one value per cell in each of the two layers used.
    for (int i = 0; i < 20; ++i) {
        map.cells[0].push_back(uint16_t(i % 18));
        // Two cells in three are 0xFFFF. The others hold i % 18 in the low byte and i % 15 in the
        // high byte: i = 6 gives 0x0606 and i = 18 gives 0x0300.
        map.cells[3].push_back(i % 3 ? 0xFFFF : uint16_t((i % 18) | (i % 15) << 8));
    }
    for (int i = 0; i < 4; ++i) map.objects.push_back({uint32_t(i % 2), 100 + 50 * uint32_t(i), 3 * i, 2 * i, 0, i, "b"});
    // A name other than the target's "b", so an object whose type is not found is read as well.
    map.objects.push_back({0, 100, 1, 1, 0, 9, "missing"});
    Seed("MapFileFuzz", "tiles-and-objects", mapdata::BuildMapFile(map));
    // The same map is changed from seed to seed. The tiles must be switched on again before the
    // objects go off, or the last file would have neither.
    map.hasTiles = false;
    Seed("MapFileFuzz", "objects-only", mapdata::BuildMapFile(map));
    map.hasTiles = true;
    map.hasObjects = false;
    Seed("MapFileFuzz", "tiles-only", mapdata::BuildMapFile(map));
}

void Sprites() {
    // The sizes grow with the seed: 6 by 5, 9 by 6 and 12 by 7. Only the middle sprite is made
    // with the last flag set.
    for (int seed = 0; seed < 3; ++seed) {
        ekSpritePtr s = mgff::PatternSprite(6 + 3 * seed, 5 + seed, seed, seed == 1);
        if (s)
            Seed("SpriteFuzz", "pattern" + std::to_string(seed), SpriteBytes(s.get()));
    }
}

void Mgff() {
    // Owns the sprites. The frames below hold bare pointers to them, so this vector has to live
    // until the last BuildMgff call.
    std::vector<ekSpritePtr> sprites;
    for (int i = 0; i < 3; ++i) sprites.push_back(mgff::PatternSprite(10 + i, 12, i, i == 2));
    std::vector<mgff::Frame> frames;
    for (int i = 0; i < 3; ++i) {
        mgff::Frame f;
        f.anchorX = 5;
        f.anchorY = 12;
        f.left = i;
        f.top = -i;
        f.sprite = sprites[size_t(i)].get();
        frames.push_back(f);
    }
    // The count takes frames from the front. "pal4" stops after two and so leaves out the third
    // sprite, the only one made with the flag set.
    const struct {
        const char* name;
        uint32_t version;
        size_t count;
    } files[] = {{"direct", kMGFFDirect, 3}, {"pal4", kMGFFPalette4, 2}, {"pal8", kMGFFPalette8, 3}};
    for (const auto& file : files) {
        mgff::Options o;
        o.version = file.version;
        std::string bytes;
        if (mgff::BuildMgff(std::vector<mgff::Frame>(frames.begin(), frames.begin() + long(file.count)), o, &bytes))
            Seed("MgffFuzz", file.name, bytes);
    }
}

void Tiles() {
    // Sixteen values, one for each pixel of a 4 by 4 tile, all different so that a misplaced pixel
    // shows.
    const std::vector<uint16_t> pixels = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888,
                                          0x9999, 0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD, 0xEEEE, 0xFFFF, 0x0101};
    mapdata::TileRecord tiled;
    // One frame of separate pixels and one of a single colour; the file then holds this record
    // twice.
    tiled.frames = {mapdata::TiledFrame(4, 4, pixels), mapdata::TiledFrame(4, 4, 0x07E0)};
    Seed("TileFuzz", "tiled", mapdata::BuildTileFile(mapdata::kTiledTag, 4, 4, {tiled, tiled}));
    ekSpritePtr piece = mgff::PatternSprite(4, 4, 1, true);
    mapdata::TileRecord carved;
    // All four frames point to the one piece, which must stay alive until BuildTileFile has run.
    for (int i = 0; i < 4; ++i) carved.frames.push_back(mapdata::CarvedFrame(piece.get()));
    Seed("TileFuzz", "carved", mapdata::BuildTileFile(mapdata::kCarvedTag, 4, 4, {carved}));
}

void Magic() {
    magicdata::Project p;
    // Keys refer to these by position: key a uses source 0, and key b uses source 1 with entry 2,
    // the .wav, as its sound.
    p.sources = {{"magic\\fire\\Ball.mgff", 10}, {"magic\\Spark.mgff", 0}, {"magic\\Boom.wav", 0}};
    magicdata::Key a;
    a.start = 0;
    a.source = 0;
    a.x = 3;
    a.y = -2;
    // Starts as a copy, so b keeps a's x of 3 and y of -2 and differs only in the fields set
    // below.
    magicdata::Key b = a;
    b.start = 200;
    b.source = 1;
    b.sound = 2;
    b.drawMode = 1;
    magicdata::Key divider;
    divider.flags = 1;
    p.tracks[0].keys = {a, b};
    // The middle track has the key with flags 1 between two ordinary keys, so a reader meets it
    // with a key on either side.
    p.tracks[1].keys = {a, divider, b};
    p.tracks[2].keys = {b};
    Seed("MagicFuzz", "project", magicdata::WriteProject(p));
    // A copy, so the changes leave p alone. It joins a header size of 300 with an empty first
    // track.
    magicdata::Project longHeader = p;
    longHeader.headerSize = 300;
    longHeader.tracks[0].keys.clear();
    Seed("MagicFuzz", "long-header", magicdata::WriteProject(longHeader));

    Seed("WaveFuzz", "pcm", magicdata::WaveBytes(64));
    Seed("WaveFuzz", "stereo", magicdata::WaveBytes(128, 176400, 2));
    Seed("WaveFuzz", "adpcm", magicdata::WaveBytes(32, 22050, 1, 2));
    magicdata::WaveFormatSpec eight, stereo, none;
    eight.bits = 8;
    stereo.channels = 2;
    none.withFormat = false;
    // Silence, a small step each way and both ends of the 16-bit range.
    const std::string samples = magicdata::PcmBytes({0, 1000, -1000, 32767, -32768});
    Seed("SoundWaveFuzz", "pcm16", magicdata::WaveFileBytes(samples));
    // Eight-bit wave samples are unsigned with 0x80 as the middle, so these are silence, one above
    // and one below.
    Seed("SoundWaveFuzz", "pcm8", magicdata::WaveFileBytes("\x80\x90\x70", eight));
    // Five samples cannot be shared out between two channels; doubled, the ten make five whole
    // pairs.
    Seed("SoundWaveFuzz", "stereo", magicdata::WaveFileBytes(samples + samples, stereo));
    Seed("SoundWaveFuzz", "no-format", magicdata::WaveFileBytes(samples, none));
    Seed("AudioStartFuzz", "riff", magicdata::WaveFileBytes(samples));
    std::vector<int16_t> tone(2 * 1152);
    // A repeatable noise-like signal: the product is shifted and cut to 16 bits. With a 64-bit
    // size_t, i = 1 gives 2531, and at i = 13 the 32909 no longer fits and becomes -32627.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t((i * 2654435761u) >> 20);
    Seed("MpegDecoderFuzz", "layer1-stereo", mpegaudio::WriteLayer1(tone.data(), 1152, 2, 44100, 10));
    Seed("MpegDecoderFuzz", "layer1-mono-lsf", mpegaudio::WriteLayer1(tone.data(), 2304, 1, 22050, 6));

    // The last record's names climb out of the folder or start at the root, so the path handling
    // sees such names too.
    const std::string index = magicdata::IndexRecord(1, "Fire", "FireAlt") + magicdata::IndexRecord(7, "Ice", "") +
                              magicdata::IndexRecord(9, "..\\..\\etc\\hostname", "\\etc\\hostname");
    const std::string effects = unitdata::EffectRecord(0, 10, 0, 0, "glow") +
                                unitdata::EffectRecord(1, 2000, 1, 1, "fast") + "// comment\n" +
                                unitdata::EffectRecord(2, 0, 1, 0, "..\\..\\..\\etc\\hostname");
    Seed("MagicIndexFuzz", "both", fuzz::Join({index, effects}));
    // Join still writes the marker before an empty text, so the target splits off an empty second
    // file.
    Seed("MagicIndexFuzz", "index-only", fuzz::Join({index, ""}));
}

void Units() {
    using unitdata::FrameTimeRecord;
    using unitdata::NpcPartRecord;
    using unitdata::UnitIndexRecord;
    // Only names 0, 1 and 4 are filled in; the other twenty stay empty, so the record has gaps
    // between its names.
    std::vector<std::string> names(23);
    names[0] = "npc\\guard\\stand";
    names[1] = "npc\\guard\\walk";
    names[4] = "npc\\guard\\hit";
    const std::string index = UnitIndexRecord(0, names, 10, 5, -5) + UnitIndexRecord(1, {"a", "b"}) +
                              UnitIndexRecord(2, {"..\\..\\etc\\hostname"});
    const std::string times = FrameTimeRecord(0, {100, 120, 90}) + FrameTimeRecord(1, {50}) + FrameTimeRecord(2, {});
    const std::string partsDb = NpcPartRecord(0, 0, {"npc\\guard\\cape"}, 30) + NpcPartRecord(1, 2, names);
    Seed("UnitTablesFuzz", "tables", fuzz::Join({index, times, partsDb}));
    Seed("UnitTablesFuzz", "no-parts", fuzz::Join({index, times, ""}));

    std::string charParts;
    // 12 slots of 3 pieces make 36 lines. Slot 2, piece 1, for example, passes 0, then 201, then
    // 10, and 1 at the end.
    for (int slot = 0; slot < 12; ++slot)
        for (int piece = 0; piece < 3; ++piece)
            charParts += unitdata::CharPartLine(slot, piece, slot % 2, 100 * slot + piece, piece * 10, 0, 0, piece);
    // Each rank from 0 to 11 occurs once, so no two parts share a layer.
    std::array<int8_t, unitdata::kParts> ranks = {0, 3, 4, 2, 7, 6, 5, 8, 9, 10, 1, 11};
    const std::vector<uint8_t> pof = unitdata::BuildUniformActionTable(8, 4, ranks);
    Seed("CharPartFuzz", "uniform", fuzz::Join({charParts, std::string(pof.begin(), pof.end())}));
    std::array<std::vector<int8_t>, unitdata::kParts> mixed;
    // Four ranks per part, for 2 directions of 2 frames. As 7 and 12 have no common factor, the
    // twelve parts get different ranks in each frame: part 1 has 7, 8, 9, 10 and part 2 has 2, 3,
    // 4, 5.
    for (int p = 0; p < unitdata::kParts; ++p)
        for (int i = 0; i < 4; ++i) mixed[size_t(p)].push_back(int8_t((p * 7 + i) % 12));
    const std::vector<uint8_t> two = unitdata::BuildActionTable(2, 2, mixed);
    // Keeps at most the first 200 bytes of the part table, which can cut it in the middle of a
    // line.
    Seed("CharPartFuzz", "two-dirs", fuzz::Join({charParts.substr(0, 200), std::string(two.begin(), two.end())}));
}

void Icons() {
    // Over 16 by 16 pixels this gives each value from 0 to 255 once.
    Seed("IconFuzz", "gradient", icondata::IconBitmap([](int x, int y) { return y * 16 + x; }));
    // A negative height in a bitmap header means the top row is stored first. The values run from
    // 249 down to 234 along a row.
    Seed("IconFuzz", "top-down", icondata::IconBitmap([](int x, int) { return 249 - x; }, 16, 8, -16));
}

// One seed per messenger record: the type, then a record that reaches
// every field its handler reads.
void Messenger() {
    auto seed = [](const char* name, uint16_t type, std::string record) {
        Seed("PacketFuzz", std::string("messenger-") + name,
             std::string{char(type & 0xFF), char(type >> 8)} + record);
    };
    // A record of size zero bytes with the name at its start. As many bytes are replaced as the
    // name has, so the size holds as long as the name fits.
    auto named = [](const std::string& name, size_t size) {
        std::string r(size, '\0');
        r.replace(0, name.size(), name);
        return r;
    };
    std::string contact = named("Ann", 36);
    contact[17] = 0, contact[18] = 5, contact[19] = 1, contact[24] = 7;
    std::string black = named("Cid", 36);
    black[17] = 2;
    seed("login", 0xE001, std::string("\x01\x03", 2));
    seed("contact", 0xE003, contact);
    // The count 2, low byte first, then two records of 36 bytes. The length is given because the
    // text holds a zero, which would otherwise end it.
    seed("contact-list", 0xE004, std::string("\x02\x00", 2) + contact + black);
    seed("stranger", 0xE009, "\x00" "Ann");
    // Four bytes of head with the count, then two entries of 40 bytes, so the names go to 4 and
    // 44.
    std::string users(4 + 80, '\0');
    users[0] = 2;
    users.replace(4, 3, "Ann");
    users.replace(44, 3, "Bob");
    seed("user-list", 0xE00A, users);
    std::string error = named("Ann", 18);
    error[17] = 1;
    seed("error", 0xE00B, error);
    std::string remark = named("Ann", 40);
    remark.replace(33, 5, "note!");
    seed("remark", 0xE014, remark);
    seed("remark-result", 0xE015, std::string("\x00\x00\x01", 3));
    std::string info = named("Ann", 40);
    info[24] = 30, info[37] = 5;
    seed("contact-info", 0xE060, info);
    seed("send-info", 0xE061, "text");
    seed("bulletin", 0xE062, std::string(8, '\0') + "news");
    seed("lock", 0xE090, std::string("\x01\x00", 2));
    seed("notice", 0xEFFD, std::string(3, '\0') + "notice");
    std::string status = named("Ann", 18);
    status[17] = 3;
    seed("status", 0xF005, status);
    seed("add-result", 0xF013, std::string(1, '\x01'));
    // The same answer three times, with only the kind in byte 42 changed, so that each way of
    // handling it has a seed.
    for (int kind = 1; kind <= 3; ++kind) {
        std::string answer(116, '\0');
        answer.replace(8, 3, "Ann");
        answer[42] = char(kind);
        seed(("add-request-" + std::to_string(kind)).c_str(), 0xF015, answer);
    }
    for (int kind : {0, 3, 5, 6}) {
        std::string message(56 + 2, '\0');
        message.replace(8, 3, "Ann");
        message.replace(25, 4, "Hero");
        message[42] = char(kind);
        // Matches the two bytes of text written at 52.
        message[50] = 2;
        message.replace(52, 2, "hi");
        seed(("message-" + std::to_string(kind)).c_str(), 0xF020, message);
    }
}

// One seed per team record, through the map UI's dispatcher: a team list
// of three, an application, an invitation with a long name, a join, a
// leave, a leader change and a dismissal.
void Team() {
    auto seed = [](const char* name, uint16_t type, const std::string& record) {
        Seed("PacketFuzz", std::string("team-") + name, std::string{char(type & 0xFF), char(type >> 8)} + record);
    };
    // Writes v over four bytes, low byte first. The record must already reach at + 4, as nothing
    // here makes it longer.
    auto u32 = [](std::string& r, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) r[at + size_t(i)] = char(v >> (8 * i));
    };
    // Eight bytes of head, with the count 3 at 4, and three entries of 48 bytes. Entry i starts at
    // 8 + 48 * i and its name 28 bytes later, so entry 2 is at 104 and its name at 132.
    std::string list(8 + 3 * 48, '\0');
    u32(list, 4, 3);
    for (uint32_t i = 0; i < 3; ++i) {
        u32(list, 8 + 48 * i, i);
        list.replace(36 + 48 * i, 3, "Ann");
    }
    seed("list", PacketType::KELGP_G_TYPE_TEAMLIST, list);
    std::string application(43, '\0');
    u32(application, 4, 9);
    application.replace(11, 3, "Bob");
    seed("application", PacketType::KELGP_G_TYPE_TEAMAPPLICATION, application);
    seed("invitation", PacketType::KELGP_G_TYPE_TEAMINVITATION, std::string(16, '\0') + std::string(300, 'N'));
    std::string joined(64, '\0');
    u32(joined, 8, 5);
    joined.replace(32, 3, "Cid");
    seed("joined", PacketType::KELGP_G_TYPE_TEAMJOINED, joined);
    std::string gone(12, '\0');
    u32(gone, 4, 5);
    u32(gone, 8, 5);
    seed("left", PacketType::KELGP_G_TYPE_TEAMMEMBERLEFT, gone);
    seed("dismissed", PacketType::KELGP_G_TYPE_TEAMMEMBERDISMISSED, gone);
    // Drops the first four bytes, so the two fives stand at 0 and 4 in a record of eight bytes.
    seed("leader", PacketType::KELGP_G_TYPE_TEAMLEADERCHANGED, gone.substr(4));
}

// One seed per account server record, through the map UI's dispatcher:
// both openings, a points answer, a withdrawal and a password result.
void AccountServer() {
    auto seed = [](const char* name, uint16_t type, const std::string& record) {
        Seed("PacketFuzz", std::string("account-") + name, std::string{char(type & 0xFF), char(type >> 8)} + record);
    };
    // Four zero bytes, then 77, low byte first. The explicit lengths keep the zeros, here and in
    // the records below, where F4 01 is 500 and 64 is 100.
    const std::string open = std::string(4, '\0') + std::string("\x4D\0\0\0", 4);
    seed("open-query", PacketType::KELGP_G_TYPE_OPENQUERYPOINTS, open);
    seed("open-set", PacketType::KELGP_G_TYPE_OPENSETPASSWORD, open);
    seed("points", PacketType::KELGP_G_TYPE_QUERYPOINTSRESULT,
         open + std::string(4, '\0') + std::string("\xF4\x01\0\0", 4) + std::string(1, '\0'));
    seed("money", PacketType::KELGP_G_TYPE_GETMONEYRESULT, std::string(4, '\0') + std::string("\x64\0\0\0\0", 5));
    seed("password", PacketType::KELGP_G_TYPE_SETPASSWORDRESULT, std::string(4, '\0') + std::string("\0\x01", 2));
}

// The anti-bot question through the map UI: three answers, five with a
// category without a folder, a length that promises more than the record
// holds, and the messenger's lock answers the map UI is told of.
void Question() {
    auto seed = [](const std::string& name, uint16_t type, const std::string& record) {
        Seed("PacketFuzz", name, std::string{char(type & 0xFF), char(type >> 8)} + record);
    };
    // The first four bytes count what follows them: 7 of 11 bytes here and 11 of 15 in the next.
    // The short one also says 11 but has only 5 left.
    seed("question-three", PacketType::KELGP_G_TYPE_QUESTION, std::string("\x07\0\0\0\0\0\x01\x01\x02\x02\x03", 11));
    seed("question-five", PacketType::KELGP_G_TYPE_QUESTION,
         std::string("\x0B\0\0\0\0\0\x01\x09\x02\x08\x03\x04\x01\x05\x02", 15));
    seed("question-short", PacketType::KELGP_G_TYPE_QUESTION, std::string("\x0B\0\0\0\0\0\x01\x01\x02", 9));
    seed("lock-refused", 0xE090, std::string("\0\0", 2));
    seed("lock-any", 0xE090, std::string("\xFF\xFF", 2));
}

// The bank's and the market's records through the map UI's dispatcher:
// contents with a property, a move result with item and money operations,
// and a whole and a first-part goods list.
void BankAndMarket() {
    auto seed = [](const char* name, uint16_t type, const std::string& record) {
        Seed("PacketFuzz", std::string("bank-") + name, std::string{char(type & 0xFF), char(type >> 8)} + record);
    };
    // 1001, low byte first; the same item stands in the contents and in the goods.
    const std::string item("\xE9\x03\0\0", 4);
    // After the head with 100 and the count 2 come two entries of different length. The first has
    // a 1 as the fifth of its last eight bytes and 16 more bytes after them; the second has 0
    // there and ends.
    seed("contents", PacketType::KELGP_G_TYPE_BANKCONTENTS,
         std::string(4, '\0') + std::string("\x64\0\0\0\x02\0\0\0", 8) + item + std::string(4, '\0') +
             std::string("\x03\0\x05\0\x01\0\0\0", 8) + std::string(16, '\x01') + item + std::string(4, '\0') +
             std::string("\x3B\0\x01\0\0\0\0\0", 8));
    // The 3 in the head is the number of eight-byte operations that follow it.
    seed("result", PacketType::KELGP_G_TYPE_BANKMOVERESULT,
         std::string(4, '\0') + std::string("\x05\0\0\0\0\x03\0\0", 8) + std::string("\x0A\0\0\0\0\0\x02\x04", 8) +
             std::string("\x01\0\x03\0\x03\0\x02\x02", 8) + std::string("\xFF\xFF\0\0\x03\0\x02\x01", 8));
    const std::string goods = item + std::string(4, '\0') + std::string("\x09\0\0\0\x64\0\0\0", 8) +
                              std::string(4, '\0') + std::string("\x01\x02\0\0", 4);
    // This and the next record carry the same single row of 24 bytes and differ in the type and in
    // one head byte, 3 here and 1 there.
    seed("market-list", PacketType::KELGP_G_TYPE_MARKETLIST,
         std::string(4, '\0') + std::string("\x07\0\0\0\x01\x03\0\0", 8) + goods);
    seed("market-update", PacketType::KELGP_G_TYPE_MARKETUPDATE,
         std::string(4, '\0') + std::string("\x07\0\0\0\x01\x01\0\0", 8) + goods);
}

}  // namespace

// The category file and the NPC file, joined as the target splits them.
// The first byte is the tip asked for. The newbie help's flags reach it
// through the map UI: none used, all used, one byte short.
void HelpTips() {
    // Seven bytes are the full length. "all" sets 6 * 8 + 1 = 49 bits, and the type 0x4601 is
    // written low byte first.
    for (const auto& f : {std::pair<const char*, std::string>{"clear", std::string(7, '\0')},
                          {"all", std::string(6, '\xFF') + "\x01"},
                          {"short", std::string(6, '\0')}})
        Seed("PacketFuzz", std::string("helpflags-") + f.first, std::string{'\x01', '\x46'} + f.second);
    Seed("HelpTipFuzz", "sample", "\x03" + helpdata::BuildHelpTipFile(helpdata::SampleHelpTips()));
    // Asks for tip 1 and puts a six-field row before the sample file, so good rows follow it.
    Seed("HelpTipFuzz", "short-row", std::string("\x01") + "1,a,,b,1,1\n" +
                                         helpdata::BuildHelpTipFile(helpdata::SampleHelpTips()));
}

// The inspection's answer through the map UI: two worn items, the second
// with a property, then one at a position past the ten slots.
void Inspection() {
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    const uint16_t type = PacketType::KELGP_G_TYPE_PLAYERDESCRIPTION;
    // Four numbers and four more bytes, the last of them the 3 items that follow.
    std::string record = u32(0) + u32(77) + u32(5) + u32(6) + std::string("\x55\0\x0A\x03", 4);
    record += u32(1001) + u32(900) + std::string("\0\x01\0\0", 4);
    // The 1 in the third of the four short bytes goes with the 16 property bytes after them; the
    // first and third items have 0 there and no such bytes.
    record += u32(1001) + u32(900) + std::string("\x08\x02\x01\0", 4) + u32(1) + u32(2) + u32(3) + "\x04\x05\x06" +
              std::string(1, '\0');
    // Position 12, where the ten slots are 0 to 9.
    record += u32(1001) + u32(900) + std::string("\x0C\x01\0\0", 4);
    Seed("PacketFuzz", "inspection", std::string{char(type & 0xFF), char(type >> 8)} + record);
}

void AutoPath() {
    using mapdata::AutoPathRow;
    const std::string categories = mapdata::BuildAutoPathCategories({{1, "Shop"}, {2, "Inn"}});
    AutoPathRow shop{101, "Smith", "Shop", "Blacksmith", 1, 2, "1", 300, 400, "Repairs"};
    AutoPathRow inn{102, "Host", "Inn", "Innkeeper", 1, 1, "00", 500, 600, "Rooms"};
    // Its category "Nowhere" is not among the two in the category file, so the entry has nothing
    // to be listed under.
    AutoPathRow hidden{103, "Ghost", "Nowhere", "Shade", 1, 1, "0", 0, 0, ""};
    Seed("AutoPathFuzz", "tables", fuzz::Join({categories, mapdata::BuildAutoPathEntries({shop, inn, hidden})}));
    Seed("AutoPathFuzz", "short-row", fuzz::Join({categories, "7,short,Shop\n"}));
}

// The effect table behind a status id of 3 (the seeds' first four bytes).
void EffectTable() {
    // The target copies these four bytes into an int32_t and turns down anything shorter, so each
    // seed must begin with them.
    const std::string status("\x03\x00\x00\x00", 4);
    Seed("EffectTableFuzz", "sample", status + tabledata::EffectListFile());
    Seed("EffectTableFuzz", "empty-field", status + "1,,1,a,0\n");
    // The two-field row comes last, after good rows have already been read.
    Seed("EffectTableFuzz", "short-row", status + tabledata::EffectListFile() + "7,1");
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ekfuzzseeds OUT\n");
        return 2;
    }
    // Has to come before the builders, since Seed and Archives make their paths from it.
    g_out = argv[1];
    std::error_code ec;
    fs::create_directories(g_out, ec);
    // Registered before the builders run, so that what the writers report reaches the error output
    // with this program's name.
    ekAddReportListener([](int, int, const char* text) { std::fprintf(stderr, "ekfuzzseeds: %s\n", text); }, 0);
    Archives();
    Barriers();
    Maps();
    Sprites();
    Mgff();
    Tiles();
    Magic();
    Units();
    Icons();
    Messenger();
    Team();
    AccountServer();
    Question();
    BankAndMarket();
    AutoPath();
    HelpTips();
    Inspection();
    EffectTable();
    return g_failed;
}

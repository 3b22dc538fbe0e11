/*
 * Turns four kinds of server notice into a column of icon buttons with countdown tips. Each
 * OnNotice method checks the record's length, reads it into an entry and hands that to Add, which
 * looks up the map names, makes the button and appends the entry. m_Entries is the shared state:
 * an entry's place in it decides how far down its icon sits, so taking single entries out is
 * followed by LayoutIcons. Update counts the time down, rebuilds tips, drops what ran out and
 * sends the state queries while an icon is hovered.
 */
#include "client/dialogs/social/UICityFightIcon.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/RequestRecord.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"

namespace {

// The two pictures of each kind: normal and disabled, hover and pressed.
const char* const kIcons[4][2] = {
    {"UIGame\\UICityFight\\icoSignup(normal).mgff", "UIGame\\UICityFight\\icoSignup(pass).mgff"},
    {"UIGame\\UICityFight\\icoGotoMap(normal).mgff", "UIGame\\UICityFight\\icoGotoMap(pass).mgff"},
    {"UIGame\\UICityFight\\icoTeam(normal).mgff", "UIGame\\UICityFight\\icoTeam(pass).mgff"},
    {"UIGame\\UICityFight\\icoStartFight(normal).mgff", "UIGame\\UICityFight\\icoStartFight(pass).mgff"},
};

// Guards the reads that follow it: needed is the end of the last fixed field the caller reads, for
// example 9 for two 4-byte words and a count byte. A shorter record is reported and the caller
// returns 0 before it touches m_Entries.
bool Holds(const char* notice, uint16_t type, size_t length, size_t needed) {
    if (length >= needed)
        return true;
    PacketReader::ReportShort(notice, type, length);
    return false;
}

// The text at offset up to its end byte or the record's end.
std::string TextAt(const unsigned char* r, size_t n, size_t offset, size_t width) {
    // A field that starts at or past the end gives an empty text, which also keeps n - offset
    // below from wrapping round.
    if (offset >= n)
        return std::string();
    const char* text = reinterpret_cast<const char*>(r + offset);
    // The text need not have an end byte: strnlen stops at the field's width or the record's end,
    // whichever is nearer. With offset 17, width 30 and n 30 it looks at 13 bytes at most.
    return std::string(text, strnlen(text, std::min(width, n - offset)));
}

// Reads the next 4 bytes in order, so the order of the calls in the notices is the record's
// layout.
int32_t Word(PacketReader& in) {
    int32_t v = -1;
    in.I32(&v);
    return v;
}

}  // namespace

std::string UICityFightIcon::MapName(int32_t id) const {
    // Without tables or without a name for the id the result is an empty text, which BuildTip uses
    // to leave out the map's part of a sentence.
    const char* name = m_pTables ? m_pTables->GetMapName(id) : nullptr;
    return name ? name : "";
}

std::string UICityFightIcon::BuildTip(const CityFightStatusItem& e) const {
    // Whole seconds, rounded down: 125000 ms gives 2 minutes and 125 % 60 = 5 seconds, and 999 ms
    // gives 0 and 0.
    const std::string minutes = std::to_string(e.m_nRemaining / 60000);
    const std::string seconds = std::to_string(e.m_nRemaining / 1000 % 60);
    const std::string& map = e.m_strMapName;
    std::string tip;
    switch (e.m_nKind) {
    case kSignUp:
        tip = "#00FF0C#" + e.m_strFamilyName + GAME_TEXT("STR_FFS_TIP2");
        if (!map.empty())
            tip += map + GAME_TEXT("STR_FFS_TIP3");
        // The std::string makes the chain a string concatenation; two plain character pointers
        // cannot be added.
        tip += std::string(GAME_TEXT("STR_FFS_TIP4")) + minutes + GAME_TEXT("STR_FFS_TIP5") + seconds +
               GAME_TEXT("STR_FFS_TIP6");
        break;
    case kGoToMap:
        tip = "#29EDFF#";
        if (!map.empty())
            tip += map + GAME_TEXT("STR_FFS_TIP3");
        tip += std::string(GAME_TEXT("STR_FFS_TIP11")) + minutes + GAME_TEXT("STR_FFS_TIP5") + seconds +
               GAME_TEXT("STR_FFS_TIP7") + e.m_strSecondMapName + GAME_TEXT("STR_FFS_TIP8");
        break;
    case kTeam:
        if (!e.m_strSecondMapName.empty())
            tip = GAME_TEXT("STR_FFS_TIP9") + e.m_strSecondMapName;
        tip += GAME_TEXT("STR_FFS_TIP10");
        if (!map.empty())
            tip += GAME_TEXT("STR_FFS_TIP12") + map + GAME_TEXT("STR_FFS_TIP3");
        tip += std::string(GAME_TEXT("STR_FFS_TIP13")) + minutes + GAME_TEXT("STR_FFS_TIP5") + seconds +
               GAME_TEXT("STR_FFS_TIP6");
        break;
    case kFightStarted:
        tip = std::string(GAME_TEXT("STR_FFS_TIP20")) + GAME_TEXT("STR_FFS_TIP21") +
              std::to_string(e.m_Fighters.size()) + GAME_TEXT("STR_FFS_TIP22") + minutes + GAME_TEXT("STR_FFS_TIP5") +
              seconds + GAME_TEXT("STR_FFS_TIP23");
        // A list of names follows only from two fighters on; below that the tip ends with the
        // count and the time.
        if (e.m_Fighters.size() < 2)
            break;
        tip += std::string("------------\n") + GAME_TEXT("STR_FFS_TIP24");
        for (const CityFightFighter& f : e.m_Fighters) {
            // Pads by bytes, not by characters, to line the values up: a name of 5 bytes gets 11
            // spaces, one of 16 or more gets none. The single space added below still parts a long
            // name from its value.
            const size_t pad = f.m_strName.size() < kPaddedNameBytes ? kPaddedNameBytes - f.m_strName.size() : 0;
            tip += "#00FF0C#" + f.m_strName + " " + std::string(pad, ' ') + "#00FF0C#" + std::to_string(f.m_nValue) +
                   "\n";
        }
        break;
    default:
        break;
    }
    return tip;
}

// Expects m_nKind to be 0 to 3, because it indexes kIcons with it; the four notices each set one
// of the Kind values.
int UICityFightIcon::Add(CityFightStatusItem entry) {
    // One entry per id: the old one goes first, whatever its kind.
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
        if (it->m_nId != entry.m_nId)
            continue;
        RemoveCtrl(it->m_pIcon);
        m_Entries.erase(it);
        // Closes the gap first, so that the place worked out below from the number of entries is
        // free. The loop then ends at once, since the erased iterator may not be advanced.
        LayoutIcons();
        break;
    }
    // The names have to be filled in before BuildTip runs, as it reads them from the entry.
    entry.m_strMapName = MapName(entry.m_nId);
    entry.m_strSecondMapName = MapName(entry.m_nSecondId);
    // The slot after the last entry: with two entries left the new icon goes to 2 * 33 = 66.
    const int y = kIconStep * int(m_Entries.size());
    wsButton* icon = TCreateControl<wsButton>("icon", 0, y, kIconSize, kIconSize);
    if (!icon)
        return 0;
    const char* const* images = kIcons[entry.m_nKind];
    icon->SetImages(images[0], images[1], images[1], images[0]);
    icon->SetTipText(BuildTip(entry).c_str());
    entry.m_pIcon = icon;
    entry.m_nQueryTimer = 0;
    // The entry is moved into the list last, after the icon and the tip have been made from it.
    m_Entries.push_back(std::move(entry));
    return 1;
}

int UICityFightIcon::OnNotice42E0(const unsigned char* r, size_t n) {
    if (!Holds("UICityFightIcon::OnNotice42E0", PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE0, n, 12))
        return 0;
    PacketReader in(r, n);
    CityFightStatusItem e;
    e.m_nKind = kGoToMap;
    e.m_nId = Word(in);
    e.m_nSecondId = Word(in);
    e.m_nRemaining = uint32_t(Word(in));
    return Add(std::move(e));
}

int UICityFightIcon::OnNotice42E1(const unsigned char* r, size_t n, int32_t currentMapId) {
    if (!Holds("UICityFightIcon::OnNotice42E1", PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE1, n, 8))
        return 0;
    PacketReader in(r, n);
    CityFightStatusItem e;
    e.m_nKind = kTeam;
    e.m_nId = Word(in);
    e.m_nRemaining = uint32_t(Word(in));
    // This record names no second map, so the caller's current map takes its place.
    e.m_nSecondId = currentMapId;
    return Add(std::move(e));
}

int UICityFightIcon::OnNotice42E2(const unsigned char* r, size_t n, int32_t currentMapId) {
    if (!Holds("UICityFightIcon::OnNotice42E2", PacketType::KELGP_G_TYPE_FIGHTSTARTNOTICE, n, 9))
        return 0;
    PacketReader in(r, n);
    CityFightStatusItem e;
    e.m_nKind = kFightStarted;
    e.m_nId = Word(in);
    e.m_nRemaining = uint32_t(Word(in));
    e.m_nSecondId = currentMapId;
    // The count is read straight from byte 8, which the length check above covers; the fighters
    // start at 12, past three bytes that are not read.
    const unsigned count = r[8];
    // The fighters stop at the record's end; each name ends in its field.
    for (unsigned k = 0; k < count; ++k) {
        const size_t at = 12 + 24 * size_t(k);
        // Only whole fighters are taken. With n = 50 the first spans 12 to 36 and the second would
        // need 60, so one is kept and the entry is still added.
        if (at + 24 > n) {
            ekReport(kLevelWarning, "UICityFightIcon::OnNotice42E2: %u fighters, the record holds %u", count, k);
            break;
        }
        CityFightFighter f;
        // Seek puts the reader at the start of each fighter, since the name is taken from the raw
        // bytes and does not move it.
        in.Seek(at);
        in.U32(&f.m_nValue);
        f.m_strName = TextAt(r, n, at + 4, kFighterNameBytes);
        e.m_Fighters.push_back(std::move(f));
    }
    return Add(std::move(e));
}

int UICityFightIcon::OnNotice42E3(const unsigned char* r, size_t n) {
    if (!Holds("UICityFightIcon::OnNotice42E3", PacketType::KELGP_G_TYPE_FAMILYFIGHTSTART, n, 17))
        return 0;
    PacketReader in(r, n);
    CityFightStatusItem e;
    e.m_nKind = kSignUp;
    e.m_nId = Word(in);
    e.m_nSecondId = Word(in);
    e.m_nRemaining = uint32_t(Word(in));
    // The width n is no real limit here: the name runs to its end byte or the record's end, and is
    // empty when the record is exactly 17 bytes long.
    e.m_strFamilyName = TextAt(r, n, 17, n);
    return Add(std::move(e));
}

void UICityFightIcon::LayoutIcons() {
    int i = 0;
    for (CityFightStatusItem& e : m_Entries) {
        if (wsButton* icon = e.m_pIcon) {
            // MoveBy takes a distance, so the icon's present position is subtracted from its slot.
            // Calling this again with nothing changed moves the icons by zero.
            icon->MoveBy(m_tWndRect.left - icon->m_tWndRect.left,
                         m_tWndRect.top + kIconStep * i - icon->m_tWndRect.top);
            icon->SetSize(kIconSize, kIconSize);
        }
        ++i;
    }
}

// The two -1 values combine: (-1, -1) empties the list, while (5, 2) removes entry 5 only if it is
// of kind 2. The button is removed before the erase because the entry holds the pointer to it.
void UICityFightIcon::RemoveEntry(int32_t id, int32_t kind) {
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        if (id != -1 && it->m_nId != id) {
            ++it;
            continue;
        }
        const bool match = kind == -1 || it->m_nKind == kind;
        if (match) {
            RemoveCtrl(it->m_pIcon);
            it = m_Entries.erase(it);
        } else {
            ++it;
        }
        // One id: only its first entry is looked at.
        if (id != -1)
            break;
    }
    LayoutIcons();
}

// The copy includes m_pIcon, which still belongs to the panel and is not to be used once the entry
// has been removed.
CityFightStatusItem UICityFightIcon::FindEntry(int32_t id) const {
    for (const CityFightStatusItem& e : m_Entries)
        if (e.m_nId == id)
            return e;
    return CityFightStatusItem();
}

void UICityFightIcon::Clear() {
    // This destroys the buttons the entries point at, so the list is emptied straight after.
    DestroyAllCtrl();
    m_Entries.clear();
}

void UICityFightIcon::Update(unsigned deltaMs) {
    wsDialogBase::Update(deltaMs);
    m_nTickAccumulator += deltaMs;
    // At most one tip refresh a frame: a sum of 1016 ms ticks and leaves 16, and one long frame of
    // 3500 ms ticks once and leaves 500.
    const bool tick = m_nTickAccumulator > 1000;
    if (tick)
        m_nTickAccumulator %= 1000;
    bool expired = false;
    for (CityFightStatusItem& e : m_Entries) {
        if (tick && e.m_pIcon)
            e.m_pIcon->SetTipText(BuildTip(e).c_str());
        // The time is unsigned, so it is held at 0 instead of wrapping when the frame is longer
        // than what is left.
        e.m_nRemaining = e.m_nRemaining > deltaMs ? e.m_nRemaining - deltaMs : 0;
        // Only fights in progress gather query time; the other kinds stay at 0 and never reach the
        // limit below. The timer also runs while no icon is hovered, so the first hover after a
        // long wait asks at once.
        if (e.m_nKind == kFightStarted)
            e.m_nQueryTimer += deltaMs;
        expired = expired || e.m_nRemaining == 0;
    }
    // Erasing is kept out of the loop above, and the icons are laid out once however many entries
    // ran out.
    if (expired) {
        for (auto it = m_Entries.begin(); it != m_Entries.end();) {
            if (it->m_nRemaining != 0) {
                ++it;
                continue;
            }
            RemoveCtrl(it->m_pIcon);
            it = m_Entries.erase(it);
        }
        LayoutIcons();
    }
    wsControl* hovered = g_pMouseOverCtrl;
    if (!hovered || hovered->m_pParent != this)
        return;
    for (CityFightStatusItem& e : m_Entries) {
        if (e.m_nQueryTimer <= kQueryMs)
            continue;
        RequestRecord request(4);
        if (!SendRequest(PacketType::KELGP_C_TYPE_QUERYBATTLESTATE, request))
            ekReport(kLevelError, "Send Packet KELGP_C_TYPE_QUERYBATTLESTATE Failed!");
        ekReport(1, "正在发送查询争夺战状态包...");
        // Reset even after a failed send, so a broken connection is tried again after the next 10
        // s, not on each frame.
        e.m_nQueryTimer = 0;
    }
}

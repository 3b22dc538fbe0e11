/*
 * Keeps five ranking pages in one dialog and shows one at a time. OnCreate builds each page's
 * title, background and list hidden; OnPacket then maps a record's kind to a page, clears its
 * list, runs the reader for that layout and calls ShowPage. The table of page names, the control
 * array and the list lookup share the Page index, so their order must agree. Each reader adds a
 * row only after a whole entry has been read, which keeps half an entry out of the list.
 */
#include "client/dialogs/social/UIStatistics.h"

#include <string>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/PlayerTexts.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsListView.h"
#include "ui/controls/wsPicture.h"

namespace {

const char kFolder[] = "UIGame\\UIStatis\\";
constexpr uint32_t kWhite = 0xFFFF;

// Control names and picture files of one page; the pictures' names are joined to kFolder when the
// page is made.
struct PageRow {
    const char* title;
    const char* back;
    const char* list;
    const char* titleImage;
    const char* backImage;
};

// The rows are in the order of the Page enum, as OnCreate picks them by page number. A new page
// needs its row at the same place.
const PageRow kPageRows[UIStatistics::kPages] = {
    {"moneytitle", "moneybg", "moneytoplist", "名人堂玩家财富排行(front).mgff", "名人堂玩家金币总和排行bg.mgff"},
    {"credittitle", "creditbg", "credittoplist", "名人堂荣誉值(front).mgff", "名人堂荣誉排行bg.mgff"},
    {"pettitle", "petbg", "petlist", "名人堂宠物训练(front).mgff", "名人堂宠物训练等级排行bg.mgff"},
    {"teachtitle", "teachbg", "teachlist", "名人堂师徒排行(front).mgff", "名人堂出师人数排行bg.mgff"},
    {"marrytitle", "marrtbg", "marrylist", "名人堂婚姻排行(front).mgff", "名人堂亲密度排行bg.mgff"},
};

struct Column {
    int width, kind;
};

// The column of kind 2 is the one FillRanks gives a picture; the others get text. The number and
// order of the columns must match the cells written by the Fill method of the same layout.
const Column kRankColumns[] = {{50, 1}, {111, 1}, {40, 1}, {59, 2}, {111, 1}};
const Column kPetColumns[] = {{50, 1}, {111, 1}, {111, 1}, {40, 1}, {59, 1}};
const Column kCoupleColumns[] = {{50, 1}, {111, 1}, {111, 1}, {99, 1}};

template <size_t N>
void SetColumns(wsListView* list, const Column (&columns)[N]) {
    // N comes from the array itself, so the column count cannot drift from the table.
    list->SetColumnCount(int(N));
    for (size_t i = 0; i < N; ++i) list->SetColumn(int(i), columns[i].width, columns[i].kind);
    list->SetSelectImage("UIGame\\UIRelation\\成员选择条2.mgff");
}

std::string Number(long long value) {
    char text[64];
    ekFormatTo(text, sizeof text, "%d", value);
    return text;
}

int AddRow(wsListView* list) {
    list->AddRow();
    // The index of the last row, which is where the new one is expected: 0 after the first call on
    // a cleared list.
    return list->GetRowCount() - 1;
}

void Cell(wsListView* list, int row, int column, const std::string& text) {
    list->SetCellText(row, column, text.c_str(), nullptr, kWhite);
}

const char* PetProperty(int property) {
    switch (property) {
    case 1: return GAME_TEXT("STR_PET_PROP_1");
    case 2: return GAME_TEXT("STR_PET_PROP_2");
    case 3: return GAME_TEXT("STR_PET_PROP_3");
    case 4: return GAME_TEXT("STR_PET_PROP_4");
    case 5: return GAME_TEXT("STR_PET_PROP_5");
    case 6: return GAME_TEXT("STR_PET_PROP_6");
    // A property outside 1 to 6 still gets a text, so the row is kept.
    default: return GAME_TEXT("STR_P_UNKONW");
    }
}

// Entries that run past the record are dropped with a log line.
void ReportCut(size_t length, int count, int read) {
    // count is what the record claims and read is what was found; equal numbers log nothing.
    if (read < count)
        ekReport(kLevelWarning, "UIStatistics::OnPacket: %d of %d entries in a record of %u bytes", read, count,
                 unsigned(length));
}

}  // namespace

UIStatisticsRecord::~UIStatisticsRecord() { UIStatistics::Destroy(*this); }

// The destructor of m_Record runs Destroy once more after this, so Destroy has to stand a second
// run on the same record.
UIStatistics::~UIStatistics() { Destroy(m_Record); }

int UIStatistics::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    wsButton* close = nullptr;
    wsChatOutput* tip = nullptr;
    const ControlRow head[] = {
        ControlRowOf<wsButton>("closebtn", {378, 10, 19, 19}, kCloseId, nullptr, 0, &close),
        ControlRowOf<wsChatOutput>("statictip", {30, 330, 347, 36}, -1, nullptr, 0, &tip),
    };
    // The pointers are filled in by BuildControls, so they are used only after it has succeeded.
    if (!BuildControls(this, head))
        return 0;
    close->SetImages("UIGame\\UIRelation\\关闭正常.mgff", "UIGame\\UIRelation\\关闭经过.mgff",
                     "UIGame\\UIRelation\\关闭点击.mgff", nullptr);
    close->SetPressOffset(0);
    tip->AppendText(GAME_TEXT("STR_STATIC_TIP"));
    for (int p = 0; p < kPages; ++p) {
        const PageRow& r = kPageRows[p];
        PageControls& c = m_Pages[p];
        const ControlRow rows[] = {
            ControlRowOf<wsPicture>(r.title, {26, 40, 72, 24}, -1, nullptr, 0, &c.title),
            ControlRowOf<wsPicture>(r.back, {24, 63, 372, 247}, -1, nullptr, 0, &c.back),
            ControlRowOf<wsListView>(r.list, {28, 86, 366, 210}, -1, nullptr, 0, &c.list),
        };
        if (!BuildControls(this, rows))
            return 0;
        c.title->SetImage((std::string(kFolder) + r.titleImage).c_str());
        c.back->SetImage((std::string(kFolder) + r.backImage).c_str());
        // Pets and couples have layouts of their own; the remaining three pages share the rank
        // columns.
        if (p == kPet)
            SetColumns(c.list, kPetColumns);
        else if (p == kMarriage)
            SetColumns(c.list, kCoupleColumns);
        else
            SetColumns(c.list, kRankColumns);
        // The casts give the braced list one element type, which it needs because pictures and
        // lists are different classes.
        for (wsControl* control : {static_cast<wsControl*>(c.title), static_cast<wsControl*>(c.back),
                                   static_cast<wsControl*>(c.list)})
            control->Show(0);
    }
    m_nShownPage = kNoPage;
    return 1;
}

void UIStatistics::OnCtrlNotify(int, int ctrlId, wsControl*) {
    // Closing only hides the dialog: the rows and the shown page stay for the next time.
    if (ctrlId == kCloseId)
        ShowDialogWindow(this, 0);
}

void UIStatistics::ShowPage(int page) {
    // Also turns away kNoPage, so the array is never indexed with -1.
    if (page < 0 || page >= kPages)
        return;
    // Nothing is hidden on the first call or when the same page is shown again.
    if (m_nShownPage != kNoPage && m_nShownPage != page)
        for (wsControl* c : {static_cast<wsControl*>(m_Pages[m_nShownPage].title),
                             static_cast<wsControl*>(m_Pages[m_nShownPage].back),
                             static_cast<wsControl*>(m_Pages[m_nShownPage].list)})
            if (c)
                c->Show(0);
    for (wsControl* c : {static_cast<wsControl*>(m_Pages[page].title), static_cast<wsControl*>(m_Pages[page].back),
                         static_cast<wsControl*>(m_Pages[page].list)})
        if (c)
            c->Show(1);
    m_nShownPage = page;
}

// An entry takes 4 + 1 + 1 + 18 = 24 bytes from offset 4 on. A record of 100 bytes holds (100 - 4)
// / 24 = 4 of them; if it claims 5, four rows are added and the cut is logged.
void UIStatistics::FillRanks(wsListView* list, const uint8_t* record, size_t length, int count) {
    PacketReader in(record, length);
    in.Seek(kListAt);
    int i = 0;
    for (; i < count; ++i) {
        uint32_t value = 0;
        uint8_t level = 0, profession = 0;
        std::string name;
        // The reads run from left to right and stop at the first that fails, so their order is the
        // record's layout.
        if (!(in.U32(&value) && in.U8(&level) && in.U8(&profession) && in.Text(&name, 18)))
            break;
        const int row = AddRow(list);
        // The rank is not in the record: it is the entry's place, counted from 1, so the order of
        // arrival is what the player sees.
        Cell(list, row, 0, Number(i + 1));
        Cell(list, row, 1, name);
        Cell(list, row, 2, Number(level));
        const char* professionName = GetProfessionName(profession);
        char icon[260];
        // The fallback keeps a null name out of the format; the path then has an empty file name.
        ekFormatTo(icon, sizeof icon, "UIGame\\UIProfessionIcon\\%s.mgff", professionName ? professionName : "");
        list->SetCellImage(row, 3, icon, nullptr);
        Cell(list, row, 4, Number(value));
    }
    ReportCut(length, count, i);
}

// Same steps as FillRanks with a different entry: 2 + 1 + 17 + 20 = 40 bytes. The level comes
// first in the record but goes to column 3, after the two names.
void UIStatistics::FillPets(wsListView* list, const uint8_t* record, size_t length, int count) {
    PacketReader in(record, length);
    in.Seek(kListAt);
    int i = 0;
    for (; i < count; ++i) {
        uint16_t level = 0;
        uint8_t property = 0;
        std::string first, second;
        if (!(in.U16(&level) && in.U8(&property) && in.Text(&first, 17) && in.Text(&second, 20)))
            break;
        const int row = AddRow(list);
        Cell(list, row, 0, Number(i + 1));
        Cell(list, row, 1, first);
        Cell(list, row, 2, second);
        Cell(list, row, 3, Number(level));
        Cell(list, row, 4, PetProperty(property));
    }
    ReportCut(length, count, i);
}

void UIStatistics::FillCouples(wsListView* list, const uint8_t* record, size_t length, int count) {
    PacketReader in(record, length);
    in.Seek(kListAt);
    int i = 0;
    for (; i < count; ++i) {
        uint32_t value = 0;
        std::string first, second;
        // These entries are 4 + 17 + 19 = 40 bytes long as well, but the fields are split
        // differently, so the two readers are not interchangeable.
        if (!(in.U32(&value) && in.Text(&first, 17) && in.Text(&second, 19)))
            break;
        const int row = AddRow(list);
        Cell(list, row, 0, Number(i + 1));
        Cell(list, row, 1, first);
        Cell(list, row, 2, second);
        Cell(list, row, 3, Number(value));
    }
    ReportCut(length, count, i);
}

int UIStatistics::OnPacket(const uint8_t* record, size_t length) {
    PacketReader in(record, length);
    uint8_t kind = 0, count = 0;
    if (!in.U8(&kind) || !in.U8(&count)) {
        PacketReader::ReportShort("UIStatistics::OnPacket", PacketType::KELGP_G_TYPE_STATISTICS, length);
        // A record without its two leading bytes is treated as an unknown kind with no entries:
        // the lists stay as they were, yet the dialog is still shown.
        kind = count = 0;
    }
    // Kinds and page numbers differ, hence the switch: kind 2 is page 0 and kind 1 is page 2.
    int page = kNoPage;
    switch (kind) {
    case kKindPet: page = kPet; break;
    case kKindWealth: page = kWealth; break;
    case kKindTeach: page = kTeach; break;
    case kKindMarriage: page = kMarriage; break;
    case kKindHonour: page = kHonour; break;
    default: break;
    }
    // GetList returns null for kNoPage, so an unknown kind neither clears a list nor changes the
    // page.
    if (wsListView* list = GetList(page)) {
        // A record replaces the page's rows; without this the old ranking would stay above the new
        // one.
        list->ClearRows();
        if (page == kPet)
            FillPets(list, record, length, count);
        else if (page == kMarriage)
            FillCouples(list, record, length, count);
        else if (page != kHonour)
            FillRanks(list, record, length, count);
        ShowPage(page);
    }
    ShowDialogWindow(this, 1);
    return 1;
}

void UIStatistics::Destroy(UIStatisticsRecord& record) {
    // The window goes before the interface it works with is released.
    DestroyHeldWindow(record.m_pManager, record.m_pWindow);
    record.m_Interface.reset();
    for (int32_t& word : record.m_nWords)
        word = 0;
}


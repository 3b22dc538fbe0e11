/*
 * Applies skill, magic, shortcut, recipe, career and task packets to the player's data and tells
 * the views what to redraw. Several handlers do not read the record at all: they rebuild lists
 * from data already stored, or act on change flags in CPlayerDataState. Shortcuts store a list
 * number and a position, not a skill id, so SkillLearned has to save the ids before it rebuilds a
 * list and find the positions again afterwards. The loaded flags for shortcuts and tasks are set
 * here, and the bag's flag decides whether a new layout is drawn at once.
 */
#include "client/mainscene/ui/handlers/SkillTaskPackets.h"

#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/dialogs/character/UISkillStudy.h"
#include "client/dialogs/common/SceneDialogs.h"
#include <cstring>

#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"

namespace {

// The record is not read; the lists are rebuilt from the levels already held. RefreshSkillBook
// takes 1 for skills and 0 for magics. The shortcuts follow last because they point into these
// lists.
int SkillLevels(MapUIContext& c, uint16_t type, const unsigned char*, size_t) {
    if (type == PacketType::KELGP_G_TYPE_SKILLLEVELS) {
        c.data->m_Skills.Rebuild();
        c.host->RefreshSkillBook(1);
    } else {
        c.data->m_Magics.Rebuild();
        c.host->RefreshSkillBook(0);
    }
    c.host->RefreshShortcuts();
    return 1;
}

// The learned-list entry a skill or magic shortcut points at: list 6 to 9
// are the skill lists, 10 to 12 the magic lists.
SSkillEntry* ShortcutEntry(CGameDataSet& d, const SShortcutSlot& s) {
    // List numbers start at 1 inside each set: skill list 6 becomes 1 and 9 becomes 4, magic list
    // 10 becomes 1 and 12 becomes 3. Any other source is taken as magic, so callers test
    // IsListShortcut first.
    if (s.m_nSource == SShortcutSlot::kSkill)
        return d.m_Skills.GetEntry(s.m_nValue - 5, s.m_nIndex);
    return d.m_Magics.GetEntry(s.m_nValue - 9, s.m_nIndex);
}

// The ranges keep the subtraction in ShortcutEntry within lists 1 to 4 for skills and 1 to 3 for
// magics.
bool IsListShortcut(const SShortcutSlot& s) {
    return s.IsSet() && ((s.m_nSource == SShortcutSlot::kSkill && s.m_nValue >= 6 && s.m_nValue <= 9) ||
                         (s.m_nSource == SShortcutSlot::kMagic && s.m_nValue >= 10 && s.m_nValue <= 12));
}

// The kind of list is at offset 18 (1 skills, 0 magics) and the flag at 20, so at least 21 bytes
// are needed. The flag is read here only to prove that length.
int SkillLearned(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t what, finished;
    // The whole record, up to the finished flag: a short one changes nothing.
    if (!(in.Seek(18) && in.U8(&what) && in.Skip(1) && in.U8(&finished)))
        return DropShortRecord(c, "SkillLearned", type, n);
    // The study dialog takes its result first: the lists rebuilt below
    // read the levels it sets.
    if (c.dialogs && c.dialogs->m_pStudyDlg)
        c.dialogs->m_pStudyDlg->OnLearnResult(r, n);
    c.host->Refresh(MapView::kPropertyPages, 0);
    ShortcutSlots& slots = c.data->m_Shortcuts;
    // The ids behind the shortcuts, saved while the old positions still hold. A rebuild can move
    // an entry, say from position 2 to 3, and the shortcut would then show its neighbour.
    int32_t ids[ShortcutSlots::kSlotCount] = {};
    for (int k = 0; k < ShortcutSlots::kSlotCount; ++k) {
        const SShortcutSlot* s = slots.GetSlot(k);
        if (!s || !IsListShortcut(*s))
            continue;
        const SSkillEntry* e = ShortcutEntry(*c.data, *s);
        if (!e)
            return 1;  // a shortcut past its list: nothing is rebuilt
        ids[k] = e->m_nId;
    }
    if (what == 1) {
        c.data->m_Skills.Rebuild();
        c.host->RefreshSkillBook(1);
    } else if (what == 0) {
        c.data->m_Magics.Rebuild();
        c.host->RefreshSkillBook(0);
    }
    // Looks up each saved id in the rebuilt list and stores its new position. An id that is no
    // longer found leaves the position as it was; the search runs to the end, so the last entry
    // with that id counts.
    for (int k = 0; k < ShortcutSlots::kSlotCount; ++k) {
        SShortcutSlot* s = slots.GetSlot(k);
        if (!s || !IsListShortcut(*s))
            continue;
        const bool skill = s->m_nSource == SShortcutSlot::kSkill;
        const int list = skill ? s->m_nValue - 5 : s->m_nValue - 9;
        const int count = skill ? c.data->m_Skills.Count(list) : c.data->m_Magics.Count(list);
        for (int i = 0; i < count; ++i) {
            const SSkillEntry* e = skill ? c.data->m_Skills.GetEntry(list, i) : c.data->m_Magics.GetEntry(list, i);
            if (e && e->m_nId == ids[k])
                s->m_nIndex = i;
        }
    }
    c.host->RefreshShortcuts();
    return 1;
}

// The codes start at the first byte, four per slot, and must be there for all slots; otherwise
// nothing is changed and the layout does not count as loaded.
int ShortcutLayout(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    if (n < 4 * ShortcutSlots::kSlotCount)
        return DropShortRecord(c, "ShortcutLayout", type, n);
    if (c.state)
        c.state->m_bFlags[CPlayerDataState::kShortcutsLoaded] = 1;
    for (int k = 0; k < ShortcutSlots::kSlotCount; ++k) {
        int kind, list, index;
        // A code that is not understood leaves its slot untouched and does not stop the others.
        if (!DecodeShortcutCode(r + 4 * k, &kind, &list, &index))
            continue;
        // An item past the bag's capacity is no shortcut.
        if (kind == SShortcutSlot::kItem && !c.data->m_Bag.IsValidIndex(index))
            continue;
        c.data->m_Shortcuts.SetSlot(k, kind, list, index);
    }
    // Without the bag there is nothing to show for item shortcuts, so the layout is only stored
    // until the bag is loaded.
    if (c.state && c.state->m_bFlags[CPlayerDataState::kBagLoaded])
        c.host->RefreshShortcuts();
    return 1;
}

int Recipes(MapUIContext& c, uint16_t type, const unsigned char*, size_t) {
    // A new recipe goes through OnNewRecipes, while the full list is rebuilt.
    if (type == PacketType::KELGP_G_TYPE_NEWRECIPE)
        c.data->m_Recipes.OnNewRecipes();
    else
        c.data->m_Recipes.Rebuild();
    c.host->Refresh(MapView::kRecipeTree, 0);
    // Comes after the recipe update so that the tooltips are renewed with the new recipes in
    // place.
    if (type == PacketType::KELGP_G_TYPE_NEWRECIPE)
        c.data->m_Bag.RefreshTooltipsOfItem(2083);
    return 1;
}

// The task records carry their fields from the record's first byte: the
// list's count at 0, a removed task's id at 0.
// Career records: the decoder sets the change flags, each cleared here
// once its pages are told.
int Careers(MapUIContext& c, uint16_t type, const unsigned char*, size_t) {
    // Without a state object there are no flags: take then answers false and only the
    // unconditional refreshes below happen.
    int32_t* flags = c.state ? c.state->m_bFlags : nullptr;
    // Reads and clears a flag in one step, so a change is acted on once even if another career
    // packet follows.
    auto take = [flags](int flag) {
        if (!flags || !flags[flag])
            return false;
        flags[flag] = 0;
        return true;
    };
    switch (type) {
    case PacketType::KELGP_G_TYPE_PROFESSIONLEARNED:
        if (take(CPlayerDataState::kProduceLearned)) {
            c.data->m_Recipes.Rebuild();
            c.data->m_Bag.NotifyItemChanged();
        }
        // Only the clearing matters here; the tree is refreshed whether or not the flag was set.
        take(CPlayerDataState::kGatherLearned);
        c.host->Refresh(MapView::kRecipeTree, 0);
        break;
    case PacketType::KELGP_G_TYPE_PRODUCEBRANCH:
        take(CPlayerDataState::kProduceBranchChanged);
        c.host->Refresh(MapView::kRecipeTree, 0);
        break;
    case PacketType::KELGP_G_TYPE_PROFESSIONEXP:
        // The two flags are independent: one packet may refresh both parts, one or neither.
        if (take(CPlayerDataState::kProduceExpChanged))
            c.host->Refresh(MapView::kRecipeTree, 1);
        if (take(CPlayerDataState::kGatherExpChanged))
            c.host->Refresh(MapView::kRecipeTree, 2);
        break;
    case PacketType::KELGP_G_TYPE_CRAFTLEVELUP:
        if (take(CPlayerDataState::kProduceGradeChanged))
            c.data->m_Bag.NotifyItemChanged();
        take(CPlayerDataState::kGatherGradeChanged);
        c.host->Refresh(MapView::kRecipeTree, 3);
        c.host->PostChat(7, c.host->Text("STR_CAREER_LEVEL_UP"));
        // This case returns 0 and skips the common end of the function, so it has to renew these
        // tooltips itself.
        c.data->m_Bag.RefreshTooltipsOfItem(2083);
        return 0;
    default: break;
    }
    c.data->m_Bag.RefreshTooltipsOfItem(2083);
    return 1;
}

// The first byte is only tested for zero here; LoadFromPacket receives the record from its start
// and reads it again.
int TaskList(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t any;
    if (!in.U8(&any))
        return DropShortRecord(c, "TaskList", type, n);
    // An empty list counts as loaded too, otherwise the tasks would still look missing to whoever
    // requests unloaded data.
    if (c.state)
        c.state->m_bFlags[CPlayerDataState::kTasksLoaded] = 1;
    if (any) {
        c.data->m_Tasks.LoadFromPacket(r, n);
        c.host->Refresh(MapView::kTaskList, -1);
    }
    return 1;
}

// The record is passed on whole with its length; no field is read here.
int TaskAccepted(MapUIContext& c, uint16_t, const unsigned char* r, size_t n) {
    c.data->m_Tasks.OnTaskAccepted(r, n);
    c.host->Refresh(MapView::kTaskList, -1);
    c.host->PlaySound("sound\\8050144.wav");
    return 1;
}

// Both types end in a full refresh of the task list, index -1.
int SubTask(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    if (type == PacketType::KELGP_G_TYPE_SUBTASKSTARTED)
        c.data->m_Tasks.OnSubTaskStarted(r, n);
    else
        c.data->m_Tasks.OnSubTaskDone(r, n);
    c.host->Refresh(MapView::kTaskList, -1);
    return 1;
}

// The two types differ in what they tolerate: TASKREMOVEDBYID ignores id 0 and an unknown task,
// while TASKREMOVED refreshes the view even when no task was found and the index is negative.
int TaskRemoved(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t id;
    if (!in.U32(&id))
        return DropShortRecord(c, "TaskRemoved", type, n);
    if (type == PacketType::KELGP_G_TYPE_TASKREMOVEDBYID && id == 0)
        return 1;
    // The state's key is the lower half of the id moved to the upper half: 0x00010203 gives
    // 0x02030000.
    c.data->m_Tasks.RemoveTaskState((id & 0xFFFFu) << 16);
    const int index = c.data->m_Tasks.RemoveTask(int32_t(id));
    if (type == PacketType::KELGP_G_TYPE_TASKREMOVED || index >= 0)
        c.host->Refresh(MapView::kTaskList, index);
    return 1;
}

// List, details, addition and timer records are parsed by InstantTaskList; removal and start are
// done here on its vector. Apart from a short removal or start record, every path ends with a
// refresh, also when no task matches.
int InstantTasks(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    InstantTaskList& list = c.data->m_Tasks.m_InstantTasks;
    switch (type) {
    case PacketType::KELGP_G_TYPE_INSTANTTASKLIST: list.LoadFromPacket(r, n); break;
    case PacketType::KELGP_G_TYPE_INSTANTTASKDETAILS: list.SetDetails(r, n); break;
    case PacketType::KELGP_G_TYPE_INSTANTTASKADDED: list.Add(r, n); break;
    case PacketType::KELGP_G_TYPE_INSTANTTASKTIMER: list.StartTimer(r, n); break;
    case PacketType::KELGP_G_TYPE_INSTANTTASKREMOVED:
    case PacketType::KELGP_G_TYPE_INSTANTTASKSTARTED: {
        PacketReader in(r, n);
        uint32_t id, time = 0;
        // The id is at offset 4. Only a start record must also hold the time at 8; for a removal
        // it is not read.
        if (!(in.Seek(4) && in.U32(&id) && (type == PacketType::KELGP_G_TYPE_INSTANTTASKREMOVED || in.U32(&time))))
            return DropShortRecord(c, "InstantTasks", type, n);
        std::vector<SInstantTask>& tasks = list.Tasks();
        for (size_t i = 0; i < tasks.size(); ++i) {
            if (tasks[i].m_nId != int32_t(id))
                continue;
            if (type == PacketType::KELGP_G_TYPE_INSTANTTASKREMOVED) {
                tasks.erase(tasks.begin() + long(i));
            } else {
                tasks[i].m_nTime = int32_t(time);
                tasks[i].m_nFlag = 1;
                tasks[i].m_bChanged = 1;
            }
            // Only the first task with the id is handled. Leaving the loop right after erase also
            // means that the shifted elements are not visited with a stale index.
            break;
        }
        break;
    }
    default: break;
    }
    c.host->Refresh(MapView::kTaskList, -1);
    return 1;
}

// SkillLevels, Recipes, SubTask and TaskRemoved test for one of their two types and take anything
// else as the second, so a third type needs a branch there before it gets a row here.
constexpr MapUIHandlerRow kRows[] = {
    {PacketType::KELGP_G_TYPE_SKILLLEVELS, SkillLevels},
    {PacketType::KELGP_G_TYPE_MAGICLEVELS, SkillLevels},
    {PacketType::KELGP_G_TYPE_SKILLLEARNED, SkillLearned},
    {PacketType::KELGP_G_TYPE_SHORTCUTLIST, ShortcutLayout},
    {PacketType::KELGP_G_TYPE_RECIPELIST, Recipes},
    {PacketType::KELGP_G_TYPE_NEWRECIPE, Recipes},
    {PacketType::KELGP_G_TYPE_TASKLIST, TaskList},
    {PacketType::KELGP_G_TYPE_TASKACCEPTED, TaskAccepted},
    {PacketType::KELGP_G_TYPE_SUBTASKSTARTED, SubTask},
    {PacketType::KELGP_G_TYPE_SUBTASKDONE, SubTask},
    {PacketType::KELGP_G_TYPE_TASKREMOVED, TaskRemoved},
    {PacketType::KELGP_G_TYPE_TASKREMOVEDBYID, TaskRemoved},
    {PacketType::KELGP_G_TYPE_INSTANTTASKLIST, InstantTasks},
    {PacketType::KELGP_G_TYPE_INSTANTTASKDETAILS, InstantTasks},
    {PacketType::KELGP_G_TYPE_INSTANTTASKADDED, InstantTasks},
    {PacketType::KELGP_G_TYPE_INSTANTTASKTIMER, InstantTasks},
    {PacketType::KELGP_G_TYPE_INSTANTTASKREMOVED, InstantTasks},
    {PacketType::KELGP_G_TYPE_INSTANTTASKSTARTED, InstantTasks},
    {PacketType::KELGP_G_TYPE_PROFESSIONLEARNED, Careers},
    {PacketType::KELGP_G_TYPE_PRODUCEBRANCH, Careers},
    {PacketType::KELGP_G_TYPE_PROFESSIONEXP, Careers},
    {PacketType::KELGP_G_TYPE_CRAFTLEVELUP, Careers},
};

}  // namespace

const MapUIHandlerTable& SkillTaskHandlers() {
    static const MapUIHandlerTable table{kRows, sizeof kRows / sizeof kRows[0]};
    return table;
}

// A code is a kind letter, a list letter and two decimal digits. The three results are written
// only when 1 is returned, so a caller must not use them after 0.
int DecodeShortcutCode(const unsigned char code[4], int* kind, int* list, int* index) {
    if (code[2] < '0' || code[2] > '9' || code[3] < '0' || code[3] > '9')
        return 0;
    // Gives 0 to 99 from the two digits: '4' and '5' make 45.
    const int number = (code[2] - '0') * 10 + (code[3] - '0');
    // The position of a letter in these strings is its page or list number, so their order
    // matters. Four skill letters give lists 6 to 9 and three magic letters give 10 to 12, the
    // ranges IsListShortcut accepts.
    static const char kItemPages[] = "FSTUH";
    static const char kSkillLists[] = "ASCP";
    static const char kMagicLists[] = "ASC";
    const char* at = nullptr;
    switch (code[0]) {
    case 'I':
        // The test for zero is needed because strchr also finds the terminator: a zero byte would
        // otherwise count as a sixth page. Pages are 20 places apart, so IT05 means 5 + 40 = 45.
        // The number may exceed 19, as in IH99 with 179; ShortcutLayout checks the result against
        // the bag.
        if (code[1] && (at = std::strchr(kItemPages, code[1]))) {
            *kind = 1, *list = 1, *index = number + 20 * int(at - kItemPages);
            return 1;
        }
        return 0;
    case 'S':
        // SC12 gives list 8, index 12. The index is not compared with the list's length here.
        if (code[1] && (at = std::strchr(kSkillLists, code[1]))) {
            *kind = 2, *list = 6 + int(at - kSkillLists), *index = number;
            return 1;
        }
        return 0;
    case 'M':
        // MS03 gives list 11, index 3. The kinds 1, 2 and 3 go on to SetSlot as the slot's source,
        // so they have to agree with the constants in SShortcutSlot.
        if (code[1] && (at = std::strchr(kMagicLists, code[1]))) {
            *kind = 3, *list = 10 + int(at - kMagicLists), *index = number;
            return 1;
        }
        return 0;
    default: return 0;
    }
}

/*
 * Shows the status effects of fighters in a battle: one dialog describes the selected fighter with
 * name, level, type badge and two bars, the other holds icon lists for the player's own fighter
 * and pet. Both load an effect table when built and later hand it, with the effects the fight
 * reports for a position, to FillEffectIcons. In the first dialog, names, levels, types and stats
 * are stored per position as they arrive, and RefreshSelected copies the selected position's
 * entries into the controls. Draw paints the badge and bars straight from the stored values, so
 * both depend on the position and type chosen by the last refresh.
 */
#include "client/dialogs/character/EffectLists.h"

#include "base/ekDBCS.h"
#include "base/ekFormat.h"
#include "base/ekPixel565.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/text/GameString.h"
#include "engine/raster/ekSpriteDraw.h"
#include "ui/controls/wsIconList.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The order is fixed by the image indices that Draw uses: the two bars, the frame behind the type
// badge, then one badge per type starting with type 1.
const char* const kImagePaths[UIEffectList::kImages] = {
    "UIGame\\UIEffectList\\hpbar.mgff",  "UIGame\\UIEffectList\\prembar.mgff", "UIGame\\UIEffectList\\类型底框.mgff",
    "UIGame\\UIEffectList\\物理.mgff",   "UIGame\\UIEffectList\\魔抗.mgff",    "UIGame\\UIEffectList\\辅助.mgff",
    "UIGame\\UIEffectList\\控制.mgff",   "UIGame\\UIEffectList\\特殊.mgff",    "UIGame\\UIEffectList\\boss.mgff",
};

void SetUpIconList(wsIconList* list) {
    list->m_bShowLabels = 0;
    list->m_bPressLight = 0;
    list->SetLayout(23, 23, 23, 23, 23, 23);
}

// The fight's own tips for the NPC types, fetched once; type 0 has none.
const std::string& TypeTip(int type) {
    // Being local, the array is filled on the first call, not at program start. The index is not
    // checked here; RefreshSelected tests the range before calling.
    static const std::string tips[UIEffectList::kTypes] = {
        "",
        GAME_TEXT("STR_NPCTYPE_TIP1"),
        GAME_TEXT("STR_NPCTYPE_TIP2"),
        GAME_TEXT("STR_NPCTYPE_TIP3"),
        GAME_TEXT("STR_NPCTYPE_TIP4"),
        GAME_TEXT("STR_NPCTYPE_TIP5"),
        GAME_TEXT("STR_NPCTYPE_TIP6")};
    return tips[type];
}

}  // namespace

// -1 marks an empty slot. ReleaseImages and Draw both test for id >= 0, so 0 counts as a real
// image.
UIEffectList::UIEffectList() {
    for (int& id : m_nImages)
        id = -1;
}

UIEffectList::~UIEffectList() { Clear(); }

// Only controls that are still null get a row, so a repeated call keeps the existing ones while
// the images are released and loaded again. Returns 1 only when the controls and the effect table
// are both there; otherwise Clear drops whatever was set up.
int UIEffectList::Build() {
    ControlRow rows[4];
    size_t n = 0;
    if (!m_pLevel)
        rows[n++] = ControlRowOf<wsLabel>("Level", {10, 8, 7, 10}, kLevelId, nullptr, 0, &m_pLevel);
    if (!m_pName)
        rows[n++] = ControlRowOf<wsLabel>("Name", {29, 8, 96, 11}, kNameId, nullptr, 0, &m_pName);
    if (!m_pList)
        rows[n++] = ControlRowOf<wsIconList>("List", {137, 5, 92, 115}, kListId, nullptr, 0, &m_pList);
    if (!m_pTypeTip)
        rows[n++] = ControlRowOf<wsLabel>("npctypetip", {0, 18, 32, 31}, -1, nullptr, 0, &m_pTypeTip);
    bool made = BuildControls(this, rows, n);
    if (made) {
        m_pLevel->SetTextColor(0xFFE0);
        m_pLevel->SetName("");
        m_pName->SetTextColor(0xFFE0);
        m_pName->SetName("");
        m_pTypeTip->SetName("");
        SetUpIconList(m_pList);
        ReleaseImages();
        for (int k = 0; k < kImages && m_pManager; ++k)
            m_nImages[k] = m_pManager->LoadImage(kImagePaths[k], nullptr);
    }
    if (made && LoadEffectTable())
        return 1;
    Clear();
    return 0;
}

// The leading :: is needed: without it the name would resolve to this method, which takes no
// arguments.
int UIEffectList::LoadEffectTable() { return ::LoadEffectTable(m_Tokenizer, "UIEffectList", &m_Effects); }

// d is the fighter's level minus the player's own. Level 12 against 10 gives 2 and the yellow
// tone, 8 against 10 gives -2 and green; an equal level or an unset level 0 stays white.
uint16_t UIEffectList::LevelColour(int level, int d) {
    uint32_t rgb = 0xFFFFFF;
    if (level == 0 || d == 0)
        rgb = 0xFFFFFF;
    else if (d >= 7)
        rgb = 0xFF0000;
    else if (d >= 4)
        rgb = 0xFF8080;
    else if (d >= 1)
        rgb = 0xFFF064;
    else if (d >= -3)
        rgb = 0x00E605;
    else if (d >= -6)
        rgb = 0x9AB2FF;
    else
        rgb = 0xA0A0A0;
    return ekRgb888To565(rgb);
}

int UIEffectList::BarWidth(int imageWidth, int32_t value, int32_t maximum) {
    if (maximum == 0 || imageWidth <= 0)
        return 0;
    // Divided as floats, since an integer division would give 0 for a partly filled bar. 50 of 200
    // on an image 120 wide gives 30.
    const float width = float(imageWidth) * (float(value) / float(maximum));
    // Past the image the sprite draw stops; below 0 nothing shows.
    if (!(width > 0))
        return 0;
    // Fractions are cut off: 1 of 1000 on an image 120 wide is 0.12, so no bar is drawn.
    return width >= float(imageWidth) ? imageWidth : int(width);
}

void UIEffectList::RefreshSelected() {
    if (!m_pFight)
        return;
    const int pos = m_pFight->SelectedPosition();
    // Without a valid selection everything stays as it was, and the last fighter remains on
    // display.
    if (pos < 0 || pos >= kPositions)
        return;
    m_nSelectedPosition = pos;
    m_nSelectedType = m_nTypes[pos];
    if (m_pTypeTip && m_nSelectedType >= 0 && m_nSelectedType < kTypes)
        m_pTypeTip->SetTipText(TypeTip(m_nSelectedType).c_str());
    if (m_pName) {
        m_pName->Clear();
        const std::string& name = m_strNames[pos];
        if (!name.empty()) {
            // Centres the name, counting two bytes as one full-width character. With a text size
            // of 12, an 8-byte name takes 48 of the label's 96 pixels, which leaves an offset of
            // 24.
            const int offset = (m_pName->Width() - int(name.size() / 2) * m_pName->m_nTextSize) / 2;
            std::string tip = name;
            // Only the tip is shortened, on a copy; the label gets the full name.
            if (tip.size() > kEffectNameBytes)
                tip.resize(ekDBCSFit(tip.c_str(), tip.size(), kEffectNameBytes));
            m_pName->SetTipText(tip.c_str());
            m_pName->SetName(name.c_str());
            m_pName->SetTextOffset(0, offset);
            const int own = m_pFight->OwnLevel();
            m_pName->SetTextColor(LevelColour(m_nLevels[pos], m_nLevels[pos] - own));
        }
    }
    if (m_pLevel) {
        m_pLevel->SetName(ekFormat("%d", int(m_nLevels[pos])).c_str());
        // Levels of two or more digits start further left to fit the narrow label.
        m_pLevel->SetTextOffset(0, m_nLevels[pos] > 9 ? -1 : 2);
    }
    if (!m_Effects.empty() && m_pList)
        FillEffectIcons(m_pList, m_Effects, m_pFight->EffectsAt(pos));
}

void UIEffectList::Draw(ekPixelBuffer* surface) {
    wsDialogBase::Draw(surface);
    if (!m_pManager)
        return;
    const int left = m_tWndRect.left, top = m_tWndRect.top;
    // A negative width means the image's full width; an id below 0 or a missing frame draws
    // nothing.
    auto draw = [&](int id, int x, int y, int width) {
        ekSprite* s = id >= 0 ? m_pManager->GetFrame(id) : nullptr;
        if (!s)
            return;
        int w = 0, h = 0;
        m_pManager->GetFrameSize(id, &w, &h);
        ekDrawSpriteRect(x, y, 0, 0, width < 0 ? w : width, h, s, surface, 255);
    };
    // Type 0 has neither frame nor badge. Type 1 takes the image at kTypeImage1, hence the - 1 in
    // the index.
    if (m_nSelectedType >= 1 && m_nSelectedType < kTypes) {
        draw(m_nImages[kTypeFrame], left, top + 18, -1);
        draw(m_nImages[kTypeImage1 + m_nSelectedType - 1], left + 5, top + 25, -1);
    }
    if (m_nSelectedPosition < 0 || m_nSelectedPosition >= kPositions)
        return;
    const FighterStat& stat = m_Stats[m_nSelectedPosition];
    // In each pair of stat words the maximum comes first: words 0 and 1 feed the upper bar, words
    // 2 and 3 the lower one.
    const struct {
        int image, y;
        int32_t value, maximum;
    } bars[] = {{m_nImages[kHpBar], top + 24, stat.m_nWords[1], stat.m_nWords[0]},
                {m_nImages[kPremBar], top + 30, stat.m_nWords[3], stat.m_nWords[2]}};
    for (const auto& bar : bars) {
        // For an image that was not loaded the width stays 0, so BarWidth returns 0 and the bar is
        // skipped.
        int w = 0, h = 0;
        if (bar.image >= 0)
            m_pManager->GetFrameSize(bar.image, &w, &h);
        const int width = BarWidth(w, bar.value, bar.maximum);
        if (width > 0)
            draw(bar.image, left + 26, bar.y, width);
    }
}

void UIEffectList::ReleaseImages() {
    for (int& id : m_nImages) {
        if (id >= 0 && m_pManager)
            m_pManager->ReleaseImage(id);
        // Forgetting the id keeps a second call from releasing the same image twice.
        id = -1;
    }
}

// The controls are only forgotten here, not removed. Resetting the position and type stops Draw
// from painting bars or a badge until the next RefreshSelected.
void UIEffectList::Clear() {
    m_pLevel = nullptr;
    m_pName = nullptr;
    m_pList = nullptr;
    m_pTypeTip = nullptr;
    m_Tokenizer.Reset();
    ClearFighterNames();
    m_Effects.clear();
    ReleaseImages();
    m_nSelectedId = -1;
    m_nSelectedPosition = -1;
    m_nSelectedType = 0;
}

void UIEffectList::ClearFighterNames() {
    for (int k = 0; k < kPositions; ++k) {
        m_strNames[k].clear();
        m_nLevels[k] = 0;
    }
}

void UIEffectList::SetFighterInfo(const char* name, int position, int level, int type) {
    if (position < 0 || position >= kPositions || !name)
        return;
    m_strNames[position] = name;
    m_nLevels[position] = level;
    m_nTypes[position] = type;
    // New data for the fighter on display appears at once; for other positions it waits until they
    // are selected.
    if (m_pFight && m_pFight->SelectedPosition() == position)
        RefreshSelected();
}

// Needs no refresh, because Draw reads the stats anew each time.
void UIEffectList::SetStat(int position, int word, int32_t value) {
    if (position >= 0 && position < kPositions)
        m_Stats[position].m_nWords[word] = value;
}

UISelfEffectList::~UISelfEffectList() { Reset(); }

// Lists that already exist are kept. If one cannot be made or the effect table fails to load,
// Reset removes them and the result is 0.
int UISelfEffectList::Create() {
    const struct {
        const char* name;
        LayoutRect rect;
        wsIconList** out;
    } lists[] = {{"PetList", {0, 0, 93, 114}, &m_pPetList}, {"List", {135, 8, 93, 114}, &m_pList}};
    bool made = true;
    for (const auto& l : lists) {
        if (*l.out)
            continue;
        wsIconList* list = TCreateControl<wsIconList>(l.name, l.rect.x, l.rect.y, l.rect.w, l.rect.h);
        if (!list) {
            made = false;
            break;
        }
        SetUpIconList(list);
        *l.out = list;
    }
    if (made && LoadEffectTable())
        return 1;
    Reset();
    return 0;
}

int UISelfEffectList::LoadEffectTable() { return ::LoadEffectTable(m_Tokenizer, "UISelfEffectList", &m_Effects); }

// Swaps the outer rows of five (0-4 with 15-19) and the inner ones (5-9 with 10-14), keeping the
// place within the row: 2 becomes 17 and 17 becomes 2. Other values, such as -1, come back
// unchanged.
int UISelfEffectList::MirroredPosition(int p) {
    if (p >= 15 && p <= 19)
        return p - 15;
    if (p >= 10 && p <= 14)
        return p - 5;
    if (p >= 5 && p <= 9)
        return p + 5;
    if (p >= 0 && p <= 4)
        return p + 15;
    return p;
}

void UISelfEffectList::Refresh() {
    if (!m_pFight)
        return;
    int p = m_pFight->OwnPosition();
    int q = m_pFight->OwnPetPosition();
    // The own position alone decides; the pet's position is then mirrored along with it.
    if (m_pFight->IsMirrored() && p <= 10) {
        p = MirroredPosition(p);
        q = MirroredPosition(q);
    }
    if (m_Effects.empty())
        return;
    const struct {
        wsIconList* list;
        int position;
    } lists[] = {{m_pList, p}, {m_pPetList, q}};
    for (const auto& l : lists) {
        if (!l.list)
            continue;
        // A position outside the board gets an empty effect list instead of a query to the fight.
        const bool fighter = l.position >= 0 && l.position < UIEffectList::kPositions;
        FillEffectIcons(l.list, m_Effects, fighter ? m_pFight->EffectsAt(l.position) : std::vector<FighterEffect>());
    }
}

void UISelfEffectList::Show(UISelfEffectList* dialog, int show) {
    if (!dialog)
        return;
    ShowDialogWindow(dialog, show);
    // The lists' active flags follow the window's visibility.
    for (wsIconList* list : {dialog->m_pList, dialog->m_pPetList})
        if (list)
            list->m_bActive = show ? 1 : 0;
}

void UISelfEffectList::Reset() {
    // A list made before a failed Create would otherwise stay behind and be
    // made a second time.
    for (wsIconList** list : {&m_pPetList, &m_pList}) {
        RemoveCtrl(*list);
        *list = nullptr;
    }
    m_Effects.clear();
}

// Gathers what Draw's output depends on: images, type, position and the selected fighter's stats.
// Anything new that Draw reads has to be added here too, or a changed picture would yield the same
// key.
void UIEffectList::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddDialogKey(key);
    key.Add(m_pManager);
    // Draw also stops at this point without a manager, so nothing further can affect the picture.
    if (!m_pManager)
        return;
    for (int image : m_nImages)
        wsAddImageKey(key, m_pManager, image);
    key.Add(m_nSelectedType);
    key.Add(m_nSelectedPosition);
    if (m_nSelectedPosition >= 0 && m_nSelectedPosition < kPositions)
        key.Add(m_Stats[m_nSelectedPosition]);
}

// One frame of the battle scene: the packets, the map world walking on
// behind the battle, the playback and the result, the battle picture, the
// windows, the hover name tag, the debug text, the cursor and the console;
// during the first second everything goes to the entry transition.

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "client/battle/clGameFightRender.h"
#include "client/data/CIDParseTool.h"
#include "client/data/PetModels.h"
#include "client/dialogs/social/ChatBubbleSet.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/ConsoleSwitches.h"
#include "client/shell/core/GameConsole.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/core/ProfileTable.h"
#include "client/shell/text/GameString.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "client/world/clGameBulletin.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/actors/ekSpecEffect.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/core/ekProfiler.h"
#include "engine/image/ekCursor.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "ui/controls/wsNameTag.h"
#include "ui/core/wsWndMgr.h"
#include "ui/core/wsObject.h"

namespace {

constexpr int kTextX = 4;
constexpr int kBandAboveChat = 17;
constexpr int kTagOffset = 20, kTagWidth = 100, kTagHeight = 20;
constexpr uint16_t kTextWhite = 0xFFFF;

}  // namespace

int clGameFightRender::FpsCounter() { return m_Fps.Count(ekGetTime()); }

// Moves the map's players and NPCs along their paths while the battle is on screen. Records
// without an actor or a path are skipped, and an object's info is updated only after its path
// step, so that it follows the new position.
void clGameFightRender::WalkMapWorld(int delta) {
    if (!m_pMain)
        return;
    SMainSceneWorld& world = m_pMain->GetWorld();
    ekNodePool* nodes = world.map ? &world.map->GetBar().GetNodePool() : nullptr;
    ekObjectMgr* objects = world.objects;
    if (GamePlayer* players = world.players)
        for (int i = 0; i < players->GetSlotCount(); ++i) {
            const SGamePlayerRecord* r = players->GetRecord(i);
            if (!r || !r->m_pActor || !r->m_Path.first)
                continue;
            players->AdvancePath(nodes, i, delta);
            if (objects)
                objects->UpdateObjectInfo(r->m_nDrawIndex);
        }
    if (GameNpc* npcs = world.npcs)
        for (int i = 0; i < npcs->GetSlotCount(); ++i) {
            const SGameNpcRecord* r = npcs->GetRecord(i);
            if (!r || !r->m_pActor || !r->m_Path.first)
                continue;
            npcs->AdvancePath(nodes, i, delta);
            if (objects)
                objects->UpdateObjectInfo(r->m_nDrawIndex);
        }
}

// Steps and draws in a single call. Without a surface not even the step is made, unlike the split
// turn, where Step runs on its own.
void clGameFightRender::Render(ekPixelBuffer* surface, int, int delta) {
    if (!surface)
        return;
    const int elapsed = delta > 0 ? delta : 0;
    StepFrame(elapsed);
    DrawFrame(surface, elapsed, true);
}

// First half of a split turn; Draw is the second. The new key is compared with that of the last
// drawn picture, not of the last step, so several steps without a Draw still answer kMoved while
// the picture differs from the one on screen.
int clGameFightRender::Step(int, int delta) {
    StepFrame(delta > 0 ? delta : 0);
    m_bNameTagOwed = true;
    m_StepKey = ekPictureKey();
    AddFrameKey(m_StepKey);
    return m_StepKey.Same(m_DrawnKey) ? kStill : kMoved;
}

void clGameFightRender::Draw(ekPixelBuffer* surface, int, int delta) {
    // Taken over even without a surface, so the next Step compares with this turn.
    m_DrawnKey = m_StepKey;
    if (surface)
        DrawFrame(surface, delta > 0 ? delta : 0, false);
}

void clGameFightRender::StepFrame(int elapsed) {
    // The last split turn's name tag, after its windows were drawn.
    if (m_bNameTagOwed) {
        m_bNameTagOwed = false;
        UpdateNameTag();
    }
    Trace(1);
    // The pump runs before the timers and the playback, so whatever it sets already counts in this
    // turn.
    ScenePacketPump();
    Trace(2);
    // Decided before the timer grows: the turn in which the timer reaches kEntryMs is still an
    // entry turn, and DrawFrame relies on this flag rather than on the timer.
    m_bEntryTurn = m_nEntryTimer < kEntryMs;
    if (m_bEntryTurn)
        m_nEntryTimer += elapsed;
    Trace(3);
    m_nCounter = m_nCounter + elapsed < kCounterCap ? m_nCounter + elapsed : kCounterCap;
    if (m_nResultReceived)
        m_nResultWait += elapsed;
    Trace(4);
    WalkMapWorld(elapsed);
    Trace(5);
    // Fighters the playback brings in stand where the camera looks now.
    m_Creation.SetCamera(m_Camera.GetX(), m_Camera.GetY());
    m_Playback.Update(uint32_t(elapsed));
    // Both indexes have to be finished; one alone does not end the wait early.
    const int played = m_Playback.GetRoundFinished(0) && m_Playback.GetRoundFinished(1);
    const int due = m_Results.Advance(unsigned(elapsed), played);
    // A result may be due from m_Results or from the scene's own received flag and wait. Either
    // way ApplyBattleResult is called once in the turn.
    if (due || (m_nResultReceived && (played || m_nResultWait >= kResultWaitMs)))
        ApplyBattleResult();
    Trace(6);
    // The view is taken anew from the camera each turn and the shake is added only to this copy,
    // so a shake leaves no lasting shift. Both axes get the same offset, and the step that ends
    // the shake still adds its own.
    m_nViewX = int(m_Camera.GetX()), m_nViewY = int(m_Camera.GetY());
    if (m_nScreenShake) {
        int shake = 0;
        m_nScreenShake = m_Playback.ShakeStep(&shake) ? 1 : 0;
        m_nViewX += shake;
        m_nViewY += shake;
    }
    Trace(7);
    m_Objects.Update(uint32_t(elapsed));
    ekSpecEffect::Update(elapsed);
    Trace(8);
    // While the round plays, the clock stands still for the playback wait.
    if (m_nPlaybackWait != 0 && m_nPlaybackWait >= uint32_t(elapsed)) {
        // A wait of exactly the elapsed time ends here at 0, with the clock unchanged.
        m_nPlaybackWait -= uint32_t(elapsed);
    } else if (m_nPlaybackWait != 0) {
        // Only the time beyond the wait reaches the clock: a wait of 30 and 50 elapsed add 20.
        m_nFightClock += uint32_t(elapsed) - m_nPlaybackWait;
        m_nPlaybackWait = 0;
    } else {
        m_nFightClock += uint32_t(elapsed);
    }
    Trace(9);
    m_Yell.Update(elapsed);
    if (clGameBulletin* bulletin = m_pMain ? m_pMain->GetWorld().bulletin : nullptr)
        bulletin->Update(elapsed);
    if (ChatBubbleSet* bubbles = m_pMain ? m_pMain->GetWorld().bubbles : nullptr)
        bubbles->Update(elapsed);  // the map's bubbles age while the battle runs
    Trace(10);
    // Kept for the rest of the turn, so that AddFrameKey and DrawFrame use the windows only if
    // they were stepped, even if the switch changes in between.
    m_bWindowsStepped = IsDialogDrawingOn() && m_pWndMgr;
    if (m_bWindowsStepped)
        m_pWndMgr->Step(unsigned(elapsed));
    Trace(11);
}

// Either marks the key unknown or adds what DrawFrame paints: background, objects at the current
// view, windows and cursor. Something new in DrawFrame has to be added here too, or a change in it
// alone could let Step answer kStill.
void clGameFightRender::AddFrameKey(ekPictureKey& key) {
    // The entry, a round playing, a shake, yells, rising numbers, the
    // bulletin's scroll, the developer's texts and the console all move on
    // their own clocks.
    bool moving = m_bEntryTurn || m_nEntryTimer < kEntryMs || m_nScreenShake || !m_Playback.IsIdle() ||
                  IsInfoOverlayOn() || ekProfileDisplay::IsShown() ||
                  (GetGameConsole().IsEnabled() && (GetGameConsole().IsOpen() || GetGameConsole().IsShown()));
    // These searches stop at the first thing found, since one moving part is enough to give up on
    // a key.
    for (int pos = 0; pos < kFightPositionCount && !moving; ++pos)
        moving = m_Yell.GetBubble(pos) != nullptr;
    for (int i = 0; i < m_Afloat.GetEntryCount() && !moving; ++i)
        moving = !m_Afloat.GetEntry(i)->texts.empty();
    if (const clGameBulletin* bulletin = m_pMain ? m_pMain->GetWorld().bulletin : nullptr)
        moving = moving || bulletin->GetLineCount() > 0;
    if (moving) {
        key.MarkUnknown();
        return;
    }
    const ekPixelBuffer* background = m_pMain ? m_pMain->GetBattleBackground() : nullptr;
    key.Add(background);
    m_Objects.AddPictureKey(m_nViewX, m_nViewY, key);
    // Added also when false, so that windows switched off count as a change.
    key.Add(m_bWindowsStepped);
    if (m_bWindowsStepped)
        m_pWndMgr->AddPictureKey(key);
    ekCursor* cursor = m_pGameRes ? m_pGameRes->GetCursor() : nullptr;
    key.Add(cursor);
    if (cursor)
        cursor->AddPictureKey(key);
}

// Paints from back to front: background, objects, rising numbers, yells, bulletin, windows, debug
// text, cursor, console. In an entry turn all of it goes to m_pEntryBuffer, and only the
// transition's result reaches the surface.
void clGameFightRender::DrawFrame(ekPixelBuffer* surface, int elapsed, bool nameTag) {
    ekPixelBuffer* target = surface;
    if (m_bEntryTurn) {
        const int w = m_pGameRes ? m_pGameRes->m_nScreenWidth : surface->width;
        const int h = m_pGameRes ? m_pGameRes->m_nScreenHeight : surface->height;
        // A buffer of another size is freed first, since the screen size may have changed since it
        // was made.
        if (m_pEntryBuffer && (m_pEntryBuffer->width != w || m_pEntryBuffer->height != h))
            ekFreePixelBuffer(&m_pEntryBuffer);
        if (!m_pEntryBuffer)
            m_pEntryBuffer = ekCreatePixelBuffer(w, w * 2, h);
        // Without a buffer the target stays the surface, and the entry turn is painted directly
        // with no transition; the comparison at the end checks for this.
        if (m_pEntryBuffer) {
            ekClearPixelBuffer(m_pEntryBuffer);
            target = m_pEntryBuffer;
        }
    }
    const int cx = m_nViewX, cy = m_nViewY;
    // Placed without cx and cy, so a shake moves the objects over a background that stands still.
    if (const ekPixelBuffer* background = m_pMain ? m_pMain->GetBattleBackground() : nullptr)
        ekBltPixelBuffer(target, -kBackgroundMargin, -kBackgroundMargin, background, 255);
    Trace(12);
    m_Objects.DrawStaticLayer(cx, cy, target);
    m_Objects.Draw(cx, cy, target);
    m_Objects.DrawOverlay(cx, cy, target);
    // Drawn, then moved on: a rising number shows once more before it goes.
    m_Afloat.UpdateAll(uint32_t(elapsed));
    Trace(13);
    m_Yell.Draw(target);
    if (clGameBulletin* bulletin = m_pMain ? m_pMain->GetWorld().bulletin : nullptr) {
        ekRect chat{};
        // Without a chat rectangle the bulletin is not drawn. A chat top of 400 puts it at y =
        // 383.
        if (m_pMain->GetUI() && m_pMain->GetUI()->GetChatRect(&chat))
            bulletin->Draw(chat.left, chat.top - kBandAboveChat, target);
    }
    Trace(14);
    if (m_bWindowsStepped)
        m_pWndMgr->DrawFrame(target);
    Trace(15);
    // A split turn passes false and leaves the tag to the next StepFrame. Either way the tag
    // window is changed after the windows were drawn, so the change shows one picture later.
    if (nameTag)
        UpdateNameTag();
    Trace(16);
    DrawDebugText(target);
    Trace(17);
    if (ekCursor* cursor = m_pGameRes ? m_pGameRes->GetCursor() : nullptr)
        cursor->Draw(target);
    Trace(18);
    GetGameConsole().RenderOnto(target);
    if (m_bEntryTurn && target == m_pEntryBuffer) {
        ScreenTransition* effect = m_pTransitions ? m_pTransitions->GetCurrent() : nullptr;
        if (effect) {
            // The effect gets this turn's picture each time, so the scene goes on moving while it
            // is blended in.
            effect->SetNewPicture(m_pEntryBuffer);
            effect->Update(elapsed);
            effect->Draw(surface);
        } else {
            ekBltPixelBuffer(surface, 0, 0, m_pEntryBuffer, 255);
        }
    }
    Trace(19);
}

// Works from m_Hover, which the mouse events set, and builds the text in the shared buffer
// m_szText. A mouse over any window, no hovered index or another kind of object hides the tag.
void clGameFightRender::UpdateNameTag() {
    wsDialogBase* window = m_NameTag.GetWindow();
    wsNameTag* tag = m_NameTag.GetTag();
    auto hide = [&] {
        // ShowWindow is called only if the flag or the window itself says it is visible, so an
        // already hidden tag costs nothing each frame.
        if (window && m_pWndMgr && (m_NameTag.m_bShown || window->IsVisible()))
            m_pWndMgr->ShowWindow(window, 0);
        m_NameTag.m_bShown = 0;
    };
    const bool overWindow = m_pWndMgr && m_pWndMgr->TWindowFromPoint(m_nMouseX, m_nMouseY);
    const int kind = m_Hover.kind;
    if (overWindow || m_Hover.index < 0 || (kind != kHoverPlayer && kind != kHoverPet && kind != kHoverNpc)) {
        hide();
        return;
    }
    const int pos = m_Hover.index;
    const bool debug = IsInfoOverlayOn();
    m_szText[0] = 0;
    uint16_t colour = kTextWhite;
    if (kind == kHoverPlayer) {
        const FighterNameEntry* found = nullptr;
        // Both lists are walked with one index, each limited by its own count; the first entry at
        // this position wins.
        for (int i = 0; i < FightTargetLists::kEntries && !found; ++i) {
            if (i < m_Lists.countA && m_Lists.a[i].pos == pos)
                found = &m_Lists.a[i];
            else if (i < m_Lists.countB && m_Lists.b[i].pos == pos)
                found = &m_Lists.b[i];
        }
        if (!found)
            return;
        if (debug)
            ekFormatTo(m_szText, sizeof m_szText, "(Lev:%d)", found->level);
        else
            ekFormatTo(m_szText, sizeof m_szText, "%.16s", found->name);
    } else {
        const FighterSlot* slot = m_Slots.GetSlot(pos);
        if (kind == kHoverPet) {
            const CPetRecord* pet = m_World.pets ? m_World.pets->GetFightPet() : nullptr;
            if (pet && debug)
                ekFormatTo(m_szText, sizeof m_szText, "(Lev:%d)", pet->m_nLevel);
            else if (pet)
                ekFormatTo(m_szText, sizeof m_szText, "%.16s", pet->m_szName);
        } else if (debug) {
            for (int i = 0; i < m_Lists.countC; ++i)
                if (m_Lists.c[i].pos == pos) {
                    ekFormatTo(m_szText, sizeof m_szText, "(Lev:%d)", m_Lists.c[i].level);
                    break;
                }
        } else if (slot) {
            ekFormatTo(m_szText, sizeof m_szText, "%s", slot->m_szName);
        }
        // Still empty if there is no fight pet, if list C has no level for this position, or if
        // the slot's own name is empty. The NPC table then gives the name, and an id it does not
        // know gives the text for an unknown NPC.
        if (!m_szText[0] && slot && slot->m_nId >= 0) {
            const SNpcInfo* info = m_World.tables ? m_World.tables->GetNpcInfo(int(slot->m_nId)) : nullptr;
            ekFormatTo(m_szText, sizeof m_szText, "%s", info ? info->name.c_str() : GAME_TEXT("STR_UNKONW_NPC"));
        }
        // Only pets and NPCs take the slot's colour; a player's name stays white.
        if (slot)
            colour = slot->m_nNameColor;
    }
    if (!window || !tag || !m_pWndMgr)
        return;
    // A mouse at (300, 200) puts the tag at (320, 220), so it does not lie under the pointer.
    m_pWndMgr->MoveWindow(window, m_nMouseX + kTagOffset, m_nMouseY + kTagOffset, kTagWidth, kTagHeight, -1);
    tag->SetTextColor(colour);
    tag->SetText(m_szText);
    m_pWndMgr->ShowWindow(window, 1);
    m_NameTag.m_bShown = 1;
}

// Draws the info overlay, the profile table or both. The font's target is set only once there is
// something to draw and is released at the end, so a return added in between would leave the font
// holding it.
void clGameFightRender::DrawDebugText(ekPixelBuffer* target) {
    if (!m_pFont)
        return;
    const bool debug = IsInfoOverlayOn();
    ekProfileNode* root = ekProfileDisplay::IsShown() ? ekProfileDisplay::GetParent() : nullptr;
    if (!debug && !root)
        return;
    const int size = wsGetDefaultFontSize();
    const int line = size + 2;
    m_pFont->SetTarget(target);
    m_pFont->SetTransparent(1);
    if (debug) {
        m_pFont->SetTextColor(kTextWhite);
        m_pFont->SetFontSize(size);
        // The left margin serves as the first line's height too. With a font size of 12 the lines
        // are 14 apart: 4, 18, and 32 for position 0.
        int y = kTextX;
        ekFormatTo(m_szText, sizeof m_szText, "FPS = %4d MapPos(%d,%d) MousePos(%d,%d)", FpsCounter(),
                   int(m_Camera.GetX()), int(m_Camera.GetY()), m_nMouseMapX, m_nMouseMapY);
        m_pFont->DrawText(kTextX, y, m_szText, 0);
        y += line;
        ekFormatTo(m_szText, sizeof m_szText, "Map Name = MAP%05d", m_nShownMap);
        m_pFont->DrawText(kTextX, y, m_szText, 0);
        for (int pos = 0; pos < 10; ++pos) {
            y += line;
            const FighterSlot* slot = m_Slots.GetSlot(pos);
            ekFormatTo(m_szText, sizeof m_szText, "%d--%d", pos, slot ? slot->m_nDrawEntry : -1);
            m_pFont->DrawText(kTextX, y, m_szText, 0);
        }
    }
    if (root) {
        // A frame count of zero or less goes on as 0, as a negative value would become a huge
        // unsigned one.
        const int counted = ekProfileManager::GetFrameCount();
        DrawProfileTable(*m_pFont, *root, kTextX, line, counted > 0 ? uint32_t(counted) : 0, m_szText,
                         sizeof m_szText);
    }
    m_pFont->ReleaseTarget();
}

// The scene's side of the action playback: binding it to the fighters and
// effect sets, and answering what it asks of the screen, the own player
// and pet, sounds and the fight UI; and what the fighter state notices ask.
#include "client/battle/clGameFightRender.h"
#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/data/CPlayerData.h"
#include "client/data/PetModels.h"
#include "client/shell/core/IGameResources.h"
#include "client/world/GamePlayer.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

// Connects the action playback with this scene and answers its questions while actions play.
// BindPlayback hands over pointers to the scene's own slots, objects and links, so the scene has
// to outlive the binding; the camera place and own id given to m_Creation are read once, here.
// PlaybackLink instead looks into m_Scene at each call and passes results on to the fight UI, the
// audio or the target marker. OwnFightPos and OwnPetFightPos, shared with the packet handlers, say
// which positions are one's own, with kNoFightPos for none.
void clGameFightRender::BindPlayback() {
    m_Creation.SetCamera(m_Camera.GetX(), m_Camera.GetY());
    m_Creation.SetOwnId(m_pGameRes ? m_pGameRes->GetOwnPlayerId() : -1);
    FightPlaybackSources sources;
    sources.slots = &m_Slots;
    sources.objects = &m_Objects;
    sources.magic = &m_Magic;
    sources.afloat = &m_Afloat;
    sources.scene = &m_PlaybackLink;
    sources.tables = m_World.tables;
    sources.creation = &m_Creation;
    FightActionSources decoding;
    decoding.slots = &m_Slots;
    decoding.scene = this;
    decoding.tables = m_World.tables;
    decoding.player = m_World.player;
    m_Playback.Bind(sources, decoding);
}

void clGameFightRender::NetEventBeginAction(const unsigned char* record, size_t length) {
    m_Playback.Start(record, length);
}

// The mirror state is read when the record arrives, so m_Mirror has to be set for the current
// battle by then.
void clGameFightRender::NetEventPointCounter(const unsigned char* record, size_t length) {
    m_Playback.NetEventPointCounter(record, length, m_Mirror.Mirrored());
}

// Without game resources the playback works with a screen of 800 by 600, so its layout sums still
// get usable sizes.
int clGameFightRender::PlaybackLink::GetScreenWidth() const {
    return m_Scene.m_pGameRes ? m_Scene.m_pGameRes->m_nScreenWidth : 800;
}

int clGameFightRender::PlaybackLink::GetScreenHeight() const {
    return m_Scene.m_pGameRes ? m_Scene.m_pGameRes->m_nScreenHeight : 600;
}

// Slot places are screen points; the map is drawn through the camera.
float clGameFightRender::PlaybackLink::GetSceneOffsetX() const { return m_Scene.m_Camera.GetX(); }
float clGameFightRender::PlaybackLink::GetSceneOffsetY() const { return m_Scene.m_Camera.GetY(); }

int clGameFightRender::PlaybackLink::GetOwnFightPosition() const { return OwnFightPos; }
int clGameFightRender::PlaybackLink::GetOwnPetPosition() const { return OwnPetFightPos; }

int64_t clGameFightRender::PlaybackLink::GetOwnId() const {
    return m_Scene.m_pGameRes ? m_Scene.m_pGameRes->GetOwnPlayerId() : -1;
}

int clGameFightRender::PlaybackLink::GetOwnLevel() const {
    return m_Scene.m_World.player ? int(m_Scene.m_World.player->m_Info.m_wLevel) : 0;
}

// Fills out with the addresses of the live HP and MP fields, not with copies: a write through them
// changes the player's or pet's record itself. They hold only as long as that record stays where
// it is. On false, out is left untouched.
bool clGameFightRender::PlaybackLink::GetOwnVitals(bool pet, FightVitals* out) {
    if (!out)
        return false;
    if (pet) {
        // The position only tells whether a pet is in the fight; the record itself is found by
        // m_nOwnPetIndex, so SetOwnPet must keep the two in step.
        CPetRecord* record = OwnPetFightPos != kNoFightPos ? m_Scene.PetAt(m_Scene.m_nOwnPetIndex) : nullptr;
        if (!record)
            return false;
        *out = FightVitals{&record->m_nHP, &record->m_nMaxHP, &record->m_nMP, &record->m_nMaxMP};
        return true;
    }
    if (!m_Scene.m_World.player || OwnFightPos == kNoFightPos)
        return false;
    SPlayerInfo& own = m_Scene.m_World.player->m_Info;
    *out = FightVitals{&own.m_nHP, &own.m_nMaxHP, &own.m_nMP, &own.m_nMaxMP};
    return true;
}

void clGameFightRender::PlaybackLink::PlaySound(const char* path) {
    if (m_Scene.m_p3DAudio && path)
        m_Scene.m_p3DAudio->PlaySound(path, 0);
}

void clGameFightRender::PlaybackLink::ApplyStatusProperties(int kind, int pos, int value) {
    // The last two arguments change places here: the playback passes position then value, the UI
    // takes value then position.
    m_Scene.m_pFightUI->ApplyOwnStatus(kind, value, pos);
}

void clGameFightRender::PlaybackLink::SetOwnPet(int pos, int index) {
    // Any position outside the battle means that no pet is out, and all three fields and the UI
    // are cleared together.
    if (!IsFightPosition(pos)) {
        OwnPetFightPos = kNoFightPos;
        m_Scene.m_nOwnPetPos = -1;
        m_Scene.m_nOwnPetIndex = -1;
        m_Scene.m_pFightUI->SetFightPet(nullptr);
        return;
    }
    // Two forms are kept: the position as given, for comparing with incoming positions, and its
    // mirrored form in m_nOwnPetPos. The range check above has to come first, as the cast keeps
    // only eight bits and would turn -1 into 255.
    OwnPetFightPos = uint8_t(pos);
    m_Scene.m_nOwnPetPos = m_Scene.m_Mirror.Mirror(pos);
    m_Scene.m_nOwnPetIndex = index;
    const CPetRecord* record = m_Scene.PetAt(index);
    m_Scene.m_pFightUI->SetFightPet(record ? record->m_szName : nullptr);
}

int clGameFightRender::PlaybackLink::GetOwnPetCount() const {
    return m_Scene.m_World.pets ? m_Scene.m_World.pets->GetCount() : 0;
}

// The old request is cleared before the auto-fight step, so the clearing cannot undo what that
// step sets up. A value of 0 clears the own fighter's request but starts no step, while the pet's
// value is passed on whatever it is. Other positions are ignored.
void clGameFightRender::PlaybackLink::OnPointCounter(int pos, int value) {
    IFightUI* ui = m_Scene.m_pFightUI;
    if (pos == OwnFightPos) {
        ui->ClearCurrentRequest(0);
        if (ui->IsAutoFight() && value > 0)
            ui->AutoFightStep(0);
    } else if (pos == OwnPetFightPos) {
        ui->ClearCurrentRequest(1);
        ui->OnFighterReady(1, value);
    }
}

void clGameFightRender::PlaybackLink::ShowNotice(const char* text, int ms, int user) {
    if (text)
        wsMessageBoxDlg::ShowNotice(text, ms, user);
}

// The position is not used: whoever went, the marker moves on first and the cursor is then updated
// to match.
void clGameFightRender::PlaybackLink::OnFighterGone(int) {
    TargetMarker::NextAlive();
    m_Scene.m_Selection.UpdatePickCursor();
}

void clGameFightRender::PlaybackLink::SetFighterStat(int pos, int word, int32_t value) {
    m_Scene.m_pFightUI->SetEffectStat(pos, word, value);
}

ekPlayerObj* clGameFightRender::NoticeLink::FindOwnMapPlayer() {
    if (!m_Scene.m_World.players || !m_Scene.m_pGameRes)
        return nullptr;
    return m_Scene.m_World.players->FindActorById(uint64_t(m_Scene.m_pGameRes->GetOwnPlayerId()));
}

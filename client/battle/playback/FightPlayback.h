// Plays a round back: every frame the queued actions of the 20 fighters
// start when the playback clock reaches them, run their routine (attack,
// hit, magic, item, skill, summon, defend, escape, pet change) and leave
// the queue when it reports them done; free-standing magic effects move
// from cast to flight to hit; fallen NPCs fade out. The round's record
// comes in through Start, which decodes it onto the queues.
#pragma once
#include <cstddef>
#include <cstdint>

#include "client/battle/playback/FightActionDecoder.h"
#include "client/battle/playback/IFightPlaybackScene.h"

class CIDParseTool;
class FighterCreation;
class FighterSlotTable;
class GameAfloat;
class GameMagic;
class ekMagicObj;
class ekObjectMgr;
struct FightAction;
struct FighterSlot;

struct FightPlaybackSources {
    FighterSlotTable* slots = nullptr;
    ekObjectMgr* objects = nullptr;
    GameMagic* magic = nullptr;  // with its magic source
    GameAfloat* afloat = nullptr;
    IFightPlaybackScene* scene = nullptr;
    // May be missing: what needs them is left out.
    const CIDParseTool* tables = nullptr;
    FighterCreation* creation = nullptr;
};

// Groups of attribute kinds that count up and down on one counter and one
// status bit; -1 for a kind outside them.
int StatusGroup(int kind);
// One of the kinds that make the hit animation play.
bool IsDamageAttribute(int kind);

class FightPlayback {
public:
    enum {
        kRestAction = 4,
        kRunAction = 5,
        kBlockAction = 7,
        kHitAction = 8,
        kDownAction = 9,
        kWindUpAction = 10,
        kCastAction = 11,
        kPlainStrike = 13,
        kNpcStrike = 22,
        kFadeMs = 2000,
        kFlightMs = 500,
        kEscapeDistance = 500,
        kEscapeSpeed = 300,
        kRunFloor = 10000,
        kMissEffect = 37,
        kRecallEffect = 48,
        kHeavyEffect = 50,
        kExtraEffect = 115,
        kChantBit = 67,
        kShakeSteps = 8,
    };

    FightPlayback();
    ~FightPlayback();

    // The decoder binds to the same fighters; its scene must answer the
    // playback clock from GetPlaybackClock.
    void Bind(const FightPlaybackSources& sources, const FightActionSources& decoding);

    // The round's action record (0x4109).
    void Start(const unsigned char* record, size_t size);
    // One frame: the effects age by delta, then the action pass, the
    // effect pass and the fade-out pass.
    void Update(uint32_t delta);
    // Every queue empty and no effect playing.
    bool IsIdle() const;

    // The passes of a frame, in this order.
    void PlayActions(uint32_t delta);
    void UpdateEffects(uint32_t delta);
    void FadeDeadFighters(uint32_t delta);
    void StartNextAction(int pos, uint32_t now);
    // One frame of the screen shake: the offset to add to both camera
    // coordinates; false once the shake is over (offset 0 then).
    bool ShakeStep(int* offset);

    uint32_t GetPlaybackClock() const { return m_nClock; }
    void SetPlaybackClock(uint32_t ms) { m_nClock = ms; }
    uint32_t GetIdleTime() const { return m_nIdleTime; }
    int GetRoundFinished(int which) const { return m_nRoundFinished[which & 1]; }

    // Results carried by the actions.
    void ApplyAttributeList(int pos, const std::vector<FightAttribute>& list);
    void ApplyAttribute(int kind, int value, int extra, int pos);

    // Changes of a fighter.
    void SetRestPose(int pos);
    void ChangeToHost(int pos);
    void ChangeBackToSelf(int pos);
    void RecreateNpcFighter(int pos, int npcId, int level, const char* name);
    int PlayEffectAt(int project, float x, float y);
    void KnockBack(int target, int restore);
    int GetHostValue(int pos) const;

    // The round's point counter notice (0x4111); the position as the
    // server counts it.
    void NetEventPointCounter(const unsigned char* record, size_t size, bool mirrored);

    FightPlayback(const FightPlayback&) = delete;
    FightPlayback& operator=(const FightPlayback&) = delete;

private:
    // Routines: start once, update until it returns non-zero.
    void StartAction(int pos, uint8_t code, uint32_t remaining);
    int UpdateAction(int pos, uint8_t code, uint32_t delta);
    void StartAttack(int pos, uint32_t remaining);
    int UpdateAttack(int pos, uint32_t delta);
    void StartPassive(int pos, uint32_t remaining);
    int UpdatePassive(int pos);
    void StartMagic(int pos);
    int UpdateMagic(int pos);
    void StartItem(int pos, uint32_t remaining);
    int UpdateItem(int pos);
    void StartSkill(int pos, uint32_t remaining);
    int UpdateSkill(int pos, uint32_t delta);
    void StartSummon(int pos);
    int UpdateSummon(int pos, uint32_t delta);
    void StartDefend(int pos);
    int UpdateDefend(int pos);
    void StartEscape(int pos);
    int UpdateEscape(int pos, uint32_t delta);
    void StartPetChange(int pos, uint32_t remaining);
    int UpdatePetChange(int pos, uint32_t delta);
    int Waver(int pos);
    int ReturnHome(int pos, uint32_t delta);
    int RunStep(int pos, uint32_t delta);
    void Strike(int pos, uint32_t remaining, bool skillPace);

    // Effects.
    ekMagicObj* NewEffect(int project, int mirrorOwner);
    int AddEffect(ekMagicObj* instance, int project);
    void RemoveMagicIndex(int pos);
    void HitTarget(ekMagicObj* flight, int slot);
    int StartSuccessor(const ekMagicObj& old, int track, bool keepTarget);
    struct HeldEffect;
    static const HeldEffect kMagicCast, kItemCast, kSkillCast, kSkillRun;
    void HoldEffect(int pos, int target, const HeldEffect& kind);

    // Fighters.
    FighterSlot* Slot(int pos) const;
    FightAction* Head(int pos) const;
    void ScreenPoint(int pos, float* x, float* y) const;
    void FrontPoint(int pos, float* x, float* y) const;
    void ScreenCentre(bool medium, float* x, float* y) const;
    void RunTo(int pos, float x, float y, uint32_t remaining);
    void FaceNormally(int pos);
    void Face(int pos, int direction);
    void SetAnimation(int pos, int mode);
    void FastFrames(int pos);
    void DefaultFrames(int pos);
    void SetFramePeriod(int pos, int ms);
    bool LastFrameShown(int pos) const;
    int FrameCount(int pos) const;
    void ShowHpBar(int pos, bool shown);
    void SetBar(int pos, int32_t value);
    void Float(int pos, const char* text, int colour);
    void FloatNumber(int pos, char sign, int32_t value, int colour);
    void DeleteFighter(int pos);
    bool IsOwnPlayer(int pos) const;
    bool IsOwnPet(int pos) const;
    int ScreenClass() const;  // 2 large, 1 medium, 0 small
    void PlayNpcSound(int npcId, int which);
    void PlayPlayerSound(int key, int model);
    void Die(int pos);
    void ClearStates(int pos);
    bool OwnVitals(bool pet, FightVitals* v) const;
    void SetNameColourByLevel(int pos, int level);
    int TargetListLevel(int pos) const;

    FightPlaybackSources m_Src;
    FightActionDecoder m_Decoder;
    uint32_t m_nClock = 0;
    uint32_t m_nIdleTime = 0;
    int32_t m_nRoundFinished[2] = {1, 1};
    int32_t m_nHost[20];
    int32_t m_nCurrentProject[20];
    int32_t m_bKnockBack[20] = {};
    int32_t m_nKnockOutwards = 1;
    int32_t m_bStrikeDone = 0;
    int32_t m_nShakeStep = 0;
    int32_t m_nShakeToggle = 0;
};

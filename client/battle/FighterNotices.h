// What the server says about single fighters between the rounds' actions:
// the own map position, charging and chanting begun or ended, attribute
// changes (which may make a fighter fall). A notice names its fighter by
// a position byte as the record counts it; the battle scene's handlers of
// those records hand them here.
#pragma once
#include <cstddef>
#include <cstdint>

class FightPlayback;
class FighterSlotTable;
class IFightUI;
class ekPlayerObj;
struct FighterSlot;

class FighterNotices {
public:
    // What a notice asks of the battle scene.
    class Scene {
    public:
        virtual ~Scene() = default;
        // The clock the charging and chanting bars count on, ms.
        virtual uint32_t GetFightClock() const = 0;
        // The fight UI in use; never null.
        virtual IFightUI& GetNoticeUI() = 0;
        // The display position of a record's position byte; -1, logged
        // with the handler's name, for a bad one.
        virtual int NoticePosition(int rawPos, const char* handler) = 0;
        // The own player's figure in the map world; null while there is none.
        virtual ekPlayerObj* FindOwnMapPlayer() = 0;
    };

    // None owned.
    FighterNotices(Scene* scene, FighterSlotTable* slots, FightPlayback* playback)
        : m_pScene(scene), m_pSlots(slots), m_pPlayback(playback) {}

    void OwnMapPosition(const unsigned char* record, size_t length);
    void BeginCumulate(const unsigned char* record, size_t length);
    void FinishCumulate(const unsigned char* record, size_t length);
    void BeginIntonate(const unsigned char* record, size_t length);
    void StopIntonate(const unsigned char* record, size_t length);
    // Its changes go through the round's attribute rule (FightAttributes.cpp).
    void ChangeState(const unsigned char* record, size_t length);

    FighterNotices(const FighterNotices&) = delete;
    FighterNotices& operator=(const FighterNotices&) = delete;

private:
    // The slot a notice's position byte names (its display position in
    // *pos); null for a bad position.
    FighterSlot* SlotOf(int rawPos, const char* handler, int* pos);

    Scene* m_pScene;
    FighterSlotTable* m_pSlots;
    FightPlayback* m_pPlayback;
};

// Plays the player's part in a run of the client without anyone at the
// keyboard: it logs in with a given account, picks the given role (making
// it when the account has none of that name, restoring it when it is
// marked for deletion, renaming it when the server asks), enters the world
// and quits there once the map is loaded and the own player stands on it
// and it has double-clicked an NPC of the map when one stands there and
// opened the equipment dialog with "ALT+E", pressed its "Tidy" and closed
// it (asked to, it then says "hello" in the chat and waits for the echo;
// without the battle it answers the NPC and buys in his shop) (asked to,
// it then picks the first other player standing there into a team with
// "ALT+T" and a click, and shows the team dialog once he joined)
// (or, asked to, walks on into the battle his team report brings, watches
// a round sent with it, attacks a monster still standing with "ALT+A",
// waits for the victory window and quits once back on the map; with no
// monster left it quits in the battle), or quits at the tip of a locked
// account. Its input goes
// the way the player's does: input events through the event manager and
// characters as window messages. When TARNWICK_DUMP_DIR is set it writes,
// as PNG files, the settled frames of what a player meets on the way: the
// logo, the log-in dialog, the role list, the create, restore and
// new-name dialogs it meets, the lock tip, the world, the equipment
// dialog, the NPC's words, his shop and its quantity box, the battle, its
// victory window and
// the map after it. A frame
// that shows what the last one written showed is left out (and said so).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/app/GameStepParts.h"
#include "include/ekPixelBuffer.h"

class ITaskMgr;
class clGameFightRender;
class clMainGameRender;
class clMapUIMgr;
class clGameLoginRender;
class clGameRoleSelRender;
class wsControl;
class wsDialogBase;
class wsWndMgr;

struct PilotScript {
    std::string account = "hero";
    std::string password;
    std::string role = "Hero1";
    std::string newName;  // when the server asks for one; empty: the role's name and "X"
    uint32_t timeoutMs = 60000;
    // Once in the world: a walk to the right, whose team report the server
    // answers with a battle; the run ends in the battle.
    bool battle = false;
    // Once in the world: Enter, "hello" and Enter in the chat, and the
    // chat's frame once the server's echo shows.
    bool chat = false;
    // Once in the world: "ALT+T", a click on the first other player
    // standing there, and the team dialog's frame once he has joined.
    bool team = false;
    // Once in the world, in place of the NPC's shop: the trade with the
    // player standing near the start (a right click on him, the menu's
    // trade row, the bag's first item offered by a right click, lock and
    // confirm) until his item is in the bag, then the accept of the trade
    // request he sends next; frames "PopMenu", "Trade" and "TradeRequest".
    bool trade = false;
    // Once in the world, in place of the NPC's shop: "PK" in the menu of
    // the player standing near the start, the request box's "request",
    // the preparation's "cancel" and the hall of fame that follows;
    // frames "RequestPK", "PlayerPK" and "UIStatistics".
    bool duel = false;
    // Once in the world: "ALT+Z" once the messenger has its contacts, and
    // the friend list's frame "FriendList".
    bool friends = false;
    // Once in the world: TAB opens the area map, whose frame is written, a
    // right click on its image walks there, and TAB closes it.
    bool areaMap = false;
    // Once in the world: "ALT+K" opens the recipe dialog, a click on the
    // first recipe shows its materials (frame "Recipe") and its production
    // button is pressed; then "ALT+H" opens the help browser, a query typed
    // into its search and Enter select a topic (frame "Help").
    bool recipesHelp = false;
    // Once in the world, in place of the NPC's shop: the own stall (the
    // desktop's stall icon, the name box's OK, a right click on the bag's
    // first item and the price box's OK) until the server's sale, frame
    // "StallOwn", its end; then a double click on the stalling player, a
    // right click on his first goods and the confirmation's OK until the
    // purchase arrives, frame "StallView".
    bool stall = false;
    // Once in the world: "ALT+B" once the server's family has arrived,
    // and the family window's frame "Family".
    bool family = false;
    // Once in the world, in place of the NPC's shop: the account server's
    // invitation answered with a password on the keypad, its frame
    // "AccountServer" with the points, and 100 of them withdrawn.
    bool accountServer = false;
    // Once in the world, in place of the NPC's shop: "ALT+C" once the free
    // points have come, a point spent and "changebtn" (frame "Property"),
    // then the player near the start inspected by his menu's "Lookup"
    // (frame "PlayerDescry").
    bool property = false;
    // Once in the world, in place of the NPC's shop: the newbie help's tip
    // at the little map closed by a click, its button's first page (frame
    // "NewbiePage") closed, then the system settings' change of role,
    // which reports the help's used ids.
    bool newbieHelp = false;
    // Once in the world, in place of the NPC's shop: once the server's pet
    // fights and its head shows, "ALT+P" opens the pet window (frame
    // "Pet"), its fighting-pet box is clicked, then "CTRL+G" opens the
    // fighting pet's detail window (frame "PetDetail").
    bool pets = false;
    // Once in the world (after the account server when it runs): the
    // anti-bot question answered with its third picture and Ok (frame
    // "Question").
    bool question = false;
    // Once in the world: the system button opens the settings (frame
    // "Settings"), "leave the game" the lock box (frame "QuitLock"), whose
    // box and "btnQuit" ask the messenger server for the lock until it is
    // confirmed (frame "LockSuccess").
    bool settings = false;
    // Once in the world, in place of the NPC's shop: the mall by the
    // desktop's command (frame "Mall"), a right click on its first goods
    // and Pay until the gold falls, then the bank the purchase opens
    // (frame "Bank").
    bool mall = false;
    // Once in the world, in place of the NPC's shop: the task icon, the
    // second logged task chosen (frame "Tasks"), "SwitchBtn" to the
    // library (frame "TaskLibrary") and back, then the task dropped with
    // the confirmation's OK.
    bool tasks = false;
    // Once in the world, in place of the NPC's shop: a walk to the right,
    // whose team report brings the teach list; the study dialog's first
    // entry clicked (frame "Study") and "Learn" pressed until the server's
    // answer takes the entry away.
    bool study = false;
    // One evening of play, each step after the last: the chat's greeting
    // read and a line said, the bag opened and the sword worn, the NPC's
    // shop, the trade and the accepted request, the team, the property,
    // skill, pet, family, task, area map and help windows, a look at the
    // stall near the start and a purchase there, the wolf the next walk
    // brings fought with the command bar to the framed victory, and the
    // system menu's "leave the game" back to the log-in.
    bool evening = false;
    // Above 0: once the scene idleAt names waits for the player (the
    // log-in dialog shown, without logging in; the world reached; the
    // battle waiting for a command), this many frames are timed
    // (processor time of the whole process, wall time, peak memory),
    // printed, and the run quits.
    int idleFrames = 0;
    enum IdleScene { kIdleLogin, kIdleWorld, kIdleBattle };
    IdleScene idleAt = kIdleLogin;
};

class ScenePilot {
public:
    enum Result {
        kReachedTheWorld = 0,
        kNotYet = 1,
        kTimedOut = 2,
        kIdleMeasured = 3,
        kReachedTheBattle = 4,
        kLeftTheWorld = 5
    };

    explicit ScenePilot(PilotScript script);
    ~ScenePilot();

    // The parts with every scene's frames passing through the pilot; the
    // pilot must outlive them.
    GameStepParts Wrap(GameStepParts parts);
    Result GetResult() const { return m_result; }

    // What the wrapped scenes tell it.
    void OnInit(ITaskMgr* taskMgr, wsWndMgr* windows);
    void OnEnter(const std::string& scene);
    void AfterFrame(const std::string& scene, ekPixelBuffer* surface, int delta);
    // A turn whose picture was drawn, not kept from the last one.
    void CountDrawn() { ++m_nDrawnFrames; }

private:
    // Frames a scene draws before its picture is taken, and between actions.
    static constexpr int kSettleFrames = 10;
    static constexpr int kActionFrames = 5;

    void Login(ekPixelBuffer* surface);
    void Idle();
    void RoleSelection(ekPixelBuffer* surface);
    void World(ekPixelBuffer* surface);
    // The chat line and its echo; true once done.
    // A speech bubble stands over the own player.
    bool OwnBubbleShown() const;
    // The friend list shown and its frame written; true once done.
    bool LookAtFriends(ekPixelBuffer* surface);
    bool Chat(ekPixelBuffer* surface);
    // The team pick on another player (ScenePilotTeam.cpp); true once done
    // or given up.
    bool TeamUp(ekPixelBuffer* surface);
    // The area map (ScenePilotAreaMap.cpp): true while it is at work.
    bool AreaMap(ekPixelBuffer* surface);
    // The recipe dialog and the help browser (ScenePilotRecipes.cpp): true
    // while they are at work.
    bool RecipesAndHelp(ekPixelBuffer* surface);
    // The family window (ScenePilotFamily.cpp); true once done or given up.
    bool ShowFamily(ekPixelBuffer* surface);
    // The account server (ScenePilotAccount.cpp): true while at work.
    bool AccountServer(ekPixelBuffer* surface);
    // The property dialog and the inspection (ScenePilotProperty.cpp):
    // true while at work.
    bool PropertyAndInspect(ekPixelBuffer* surface);
    // The newbie help (ScenePilotNewbieHelp.cpp): true while at work.
    bool NewbieHelp(ekPixelBuffer* surface);
    int m_nHelpStep = 0;
    int m_nHelpFrames = 0;
    // The pet window and the fighting pet's detail window
    // (ScenePilotPets.cpp): true while at work.
    bool Pets(ekPixelBuffer* surface);
    // The question and the settings (ScenePilotQuestion.cpp): true while
    // at work.
    bool AnswerQuestion(ekPixelBuffer* surface);
    bool Settings(ekPixelBuffer* surface);
    // The mall and the bank (ScenePilotMall.cpp): true while at work.
    bool MallAndBank(ekPixelBuffer* surface);
    // The task dialog and the library (ScenePilotTasks.cpp): true while
    // at work.
    bool Tasks(ekPixelBuffer* surface);
    // The skill study (ScenePilotStudy.cpp): true while at work.
    bool Study(ekPixelBuffer* surface);
    int m_nStudyStep = 0;
    int m_nStudyFrames = 0;
    void Fight(ekPixelBuffer* surface);
    // The attack on a standing monster: false when none stands.
    bool Attack();
    // A double click on the first NPC standing on the map: false when none
    // stands there.
    bool TalkToNpc();
    // Opens the equipment dialog with its hot key, writes its frame once
    // it has faded in, presses "Tidy" and closes it again: false once done.
    bool LookAtEquipment(ekPixelBuffer* surface);
    // "ALT+W": the skill book over the map, with the shortcut bar above.
    bool LookAtSkillBook(ekPixelBuffer* surface);
    // After the talk (ScenePilotShop.cpp): the first answer, goods 0 picked
    // with the quantity box's OK and dropped in the basket, a stack of
    // goods 1 bought by a right click, the basket bought, until the bag
    // holds both; false once done or given up.
    bool Shop(ekPixelBuffer* surface);
    // The trade of the script (ScenePilotTrade.cpp); false once done or
    // given up.
    bool Trade(ekPixelBuffer* surface);
    // The stall of the script (ScenePilotStall.cpp); false once done or
    // given up.
    bool Stall(ekPixelBuffer* surface);
    // A right click on a pixel of that player's figure the scene finds in
    // front; false while none is found.
    bool RightClickPlayer(uint32_t playerId);
    // The notice board the world opens with, its frame written and
    // closed (ScenePilotDuel.cpp); false when it is not shown.
    bool CloseBoard(ekPixelBuffer* surface);
    // The duel of the script (ScenePilotDuel.cpp); false once done or
    // given up.
    bool Duel(ekPixelBuffer* surface);
    // Closes the talk box when it shows (before a walk); false when none.
    bool CloseTalk();
    void Victory(ekPixelBuffer* surface);
    void BackOnTheMap(ekPixelBuffer* surface);
    bool MapLoaded() const;
    void Click(wsControl* control);
    void ClickAt(int x, int y);
    void Key(uint32_t code);
    void Type(const std::string& text);
    void Post(uint32_t eventClass, uint32_t code, intptr_t param, int flags = 0);
    void Dump(ekPixelBuffer* surface, const std::string& what);
    void Say(const std::string& line);
    void Quit(Result result);
    // True while the last action's events are still on their way.
    bool Waiting();
    // The map scene's UI manager; null outside the map scene.
    clMapUIMgr* MapUI() const;

    PilotScript m_script;
    Result m_result = kNotYet;
    ITaskMgr* m_pTaskMgr = nullptr;
    wsWndMgr* m_pWindows = nullptr;
    clGameLoginRender* m_pLogin = nullptr;
    clGameRoleSelRender* m_pRoles = nullptr;
    clMainGameRender* m_pMain = nullptr;
    clGameFightRender* m_pFight = nullptr;
    std::string m_scene;
    int m_nSceneFrames = 0;
    int m_nWait = 0;
    int m_nShopStep = 0;
    int m_nShopFrames = 0;
    int m_nBoughtBefore[2] = {};
    int m_nTradeStep = 0;
    int m_nFriendsStep = 0;
    int m_nFriendsFrames = 0;
    int m_nTradeFrames = 0;
    int m_nStallStep = 0;
    int m_nStallFrames = 0;
    int m_nStallMoney = 0;
    int m_nDuelStep = 0;
    int m_nDuelFrames = 0;
    int m_nAccountStep = 0;
    int m_nAccountFrames = 0;
    int m_nAccountKey = 0;
    int32_t m_nGoldBefore = 0;
    int m_nPropertyStep = 0;
    int m_nPropertyFrames = 0;
    int m_nQuestionStep = 0;
    int m_nQuestionFrames = 0;
    int m_nSettingsStep = 0;
    int m_nSettingsFrames = 0;
    int m_nMallStep = 0;
    int m_nMallFrames = 0;
    int m_nTaskStep = 0;
    int m_nTaskFrames = 0;
    bool m_bTasksListed = false;
    uint32_t m_dwElapsed = 0;
    int m_nDumps = 0;
    std::vector<uint16_t> m_lastFrame;
    std::string m_lastFrameName;
    bool m_bQuitting = false;
    // Progress through the log-in and the role list.
    bool m_bLogoDumped = false;
    bool m_bTyped = false;
    bool m_bFocused = false;
    bool m_bListShown = false;
    bool m_bListDumped = false;
    bool m_bCreating = false;
    bool m_bRestoring = false;
    bool m_bRestoreShown = false;
    bool m_bEntering = false;
    bool m_bRenamed = false;
    bool m_bNameTyped = false;
    bool m_bLockTipShown = false;
    int m_nWorldFrames = 0;
    bool m_bWorldReached = false;
    bool m_bTalked = false;
    int m_nChatStep = 0;
    int m_nAreaMapStep = 0;
    int m_nAreaMapFrames = 0;
    int m_nRecipeStep = 0;
    int m_nRecipeFrames = 0;
    // The newbie help's button and tip written once they show.
    bool m_bGreenHandDumped = false;
    static constexpr const char* kChatLine = "hello";
    // The team's steps: 0 waiting for a player, 1 picking, 2 waiting for
    // the team, 3 its dialog shown, 4 done; and the frames of the step.
    int m_nTeamStep = 0;
    int m_nTeamFrames = 0;
    // The family's steps: 0 waiting for the family, 1 its window opened,
    // 2 done; and the frames of the step.
    int m_nFamilyStep = 0;
    int m_nFamilyFrames = 0;
    bool m_bWalked = false;
    // The equipment dialog's steps: 0 not opened, 1 opened (frames since),
    // 2 tidied, 3 closed.
    int m_nEquipStep = 0;
    int m_nEquipFrames = 0;
    int m_nBookStep = 0;
    int m_nBookFrames = 0;
    int m_nFightFrames = 0;
    // A round sent with the set-up, and the frames since its first loss
    // showed.
    bool m_bRound = false;
    int m_nLossFrames = -1;
    // The attack given, the victory window's frames and picture.
    bool m_bAttacked = false;
    int m_nVictoryFrames = -1;
    bool m_bVictoryGone = false;
    // The idle measure: frames counted so far, and where it started.
    int m_nIdleFrames = -1;
    int m_nDrawnFrames = 0, m_nIdleStartDrawn = 0;
    int64_t m_nIdleStartNs = 0;
    int64_t m_nIdleStartCpuUs = 0;

    int m_nPetStep = 0;
    int m_nPetFrames = 0;

    // The evening (ScenePilotEvening.cpp): its steps in order, each true
    // while at work; the walk into the battle; the command bar's attack;
    // the log-in scene it ends at.
    void Evening(ekPixelBuffer* surface);
    bool ReadGreeting();
    bool WalkIntoTheBattle();
    bool AttackByCommandBar(int target);
    void BackAtTheLogin(ekPixelBuffer* surface);
    // The worn sword's step of LookAtEquipment: a right click on its bag
    // cell, true while the server's answer is awaited.
    bool WearSword(wsDialogBase* equipment, ekPixelBuffer* surface);
    size_t m_nEveningStep = 0;
    int m_nEveningFrames = 0;
    int m_nEveningCloses = 0;
    int m_nWearStep = 0;
    bool m_bBackAgain = false;
    bool m_bGreetingRead = false;
    bool m_bLeaving = false;
    int m_nLeftFrames = 0;
};

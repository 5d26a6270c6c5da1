/*
 * Holds both ends of a scripted battle. On the server a coroutine waits for the two participants,
 * works out which is the computer, and runs the derived script, which places towers, stacks the
 * hand and waits through the helpers here. What the player should see goes out as remote calls,
 * whose handlers draw the arrows, rings, icons and lines on the client. News of the dialog comes
 * back through the OnPlayer methods and fills the id lists that the dialog waits poll. Both sides
 * register the same lines in the same order, so ids alone need to cross the network.
 */
#include "tutorial/battle/tutorial_base.h"

#include "battle/entities/build_icon_manager.h"
#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/health.h"
#include "battle/entities/input/entity_ghost.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/players/player_currency.h"
#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/area_of_influence.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/player_spawner.h"
#include "battle/presentation/battle_effects.h"
#include "battle/presentation/energy_bar.h"
#include "battle/presentation/hotbar.h"
#include "battle/presentation/match_entrance.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/aiming/arc_drawer.h"
#include "battle/towers/building/build_timer.h"
#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture.h"
#include "engine/input/input.h"
#include "localization/localization_ids.h"
#include "tutorial/battle/tutorial_dialog.h"
#include "tutorial/battle/user_tutorial_input.h"
#include "tutorial/scene/pointer_manager.h"
#include "utilities/scene_components.h"

namespace tarnex {
namespace {

constexpr float kFadeIn = 0.25f;
constexpr float kFadeOut = 0.125f;
// One leg of a yoyo tween, so a full bob, out and back, takes twice this: 1.
constexpr float kBob = 0.5f;

// The ids are written as signed numbers but registered as unsigned ones. The cast keeps the bits
// and wraps modulo 2^32, so -1 would become 4294967295.
std::uint32_t Hash(std::int32_t id) { return static_cast<std::uint32_t>(id); }

Vec2 CentreOf(const Ref<UiRect>& rect) { return rect->WorldRect().Center(); }

}  // namespace

TARNEX_REGISTER(TutorialBase);

void TutorialBase::Describe(Type<TutorialBase>& type) {
    type.Field<&TutorialBase::pomrickNeutral>("pomrickNeutral")
        .Field<&TutorialBase::pomrickVictory>("pomrickVictory")
        .Field<&TutorialBase::targetTemplate>("targetTemplate")
        .Field<&TutorialBase::arrowTemplate>("arrowTemplate")
        .SingletonRef<&TutorialBase::LifeCycle>("LifeCycle");
    Networked(type)
        .Rpc<&TutorialBase::RpcPulseAOI>("RpcPulseAOI", Hash(229080135))
        .Rpc<&TutorialBase::RpcShowArrowPosition>("RpcShowArrowPosition", Hash(1828498768))
        .Rpc<&TutorialBase::RpcShowArrow>("RpcShowArrow", Hash(-1052268793))
        .Rpc<&TutorialBase::RpcHideArrow>("RpcHideArrow", Hash(1704740834))
        .Rpc<&TutorialBase::RpcShowBuildIcon>("RpcShowBuildIcon", Hash(-515435515))
        .Rpc<&TutorialBase::RpcHideBuildIcon>("RpcHideBuildIcon", Hash(374984544))
        .Rpc<&TutorialBase::RpcAOIDarken>("RpcAOIDarken", Hash(612469))
        .Rpc<&TutorialBase::RpcShowTarget>("RpcShowTarget", Hash(-2027315629))
        .Rpc<&TutorialBase::RpcHideTarget>("RpcHideTarget", Hash(1835604184))
        .Rpc<&TutorialBase::RpcShowPointerDialog>("RpcShowPointerDialog", Hash(912464611))
        .Rpc<&TutorialBase::RpcShowPointer>("RpcShowPointer", Hash(-1579570757))
        .Rpc<&TutorialBase::RpcShowPointerFromHand>("RpcShowPointerFromHand", Hash(-306017772))
        .Rpc<&TutorialBase::RpcHidePointer>("RpcHidePointer", Hash(-2088140842))
        .Rpc<&TutorialBase::RpcNextDialog>("RpcNextDialog", Hash(-230651520))
        .Rpc<&TutorialBase::RpcShowDialog>("RpcShowDialog", Hash(1816472074))
        .Rpc<&TutorialBase::RpcEndDialogs>("RpcEndDialogs", Hash(-938969547))
        .Rpc<&TutorialBase::RpcBlockInput>("RpcBlockInput", Hash(-1555445086))
        .Rpc<&TutorialBase::RpcSetTint>("RpcSetTint", Hash(694283576))
        .Rpc<&TutorialBase::RpcSetTutorialShotTarget>("RpcSetTutorialShotTarget", Hash(-270996826))
        .Rpc<&TutorialBase::RpcSetHighlightHotbar>("RpcSetHighlightHotbar", Hash(1138890781));
}

// Reached only when a script doesn't override it. OnStart calls it on both sides, so the omission
// shows at once and not at the first line pushed.
void TutorialBase::BindContentIds() { Fail(LogFormatter::Format("% doesn't register its lines.", GetObject().Path())); }

Sequence TutorialBase::StartTutorial() {
    Fail(LogFormatter::Format("% has no script.", GetObject().Path()));
    // Makes this a coroutine, so that it can yield a Sequence although its body has nothing to
    // wait for.
    co_return;
}

void TutorialBase::OnStart() {
    // Comes before the server test because the client needs the same list: RpcShowDialog receives
    // bare ids and looks them up there.
    BindContentIds();
    if (!App::IsServer()) return;
    StartSequence(StartOnServer());
}

// The map that carries the script is spawned before the participants are, so the script waits for their objects.
Sequence TutorialBase::StartOnServer() {
    // Outside a match, as where maps alone are looked at, nobody ever comes.
    const Ref<PlayerSpawner> spawner = Singletons().TryGet<PlayerSpawner>();
    if (!spawner) co_return;
    // Polls whether the signal has fired instead of subscribing, so players who were all spawned
    // before this point don't leave the script waiting.
    co_await Until([&] { return spawner->OnAllPlayersSpawned.Fired(); });
    PlayFabPlayers = Singletons().TryGet<tarnex::PlayFabPlayers>();
    if (!PlayFabPlayers) co_return;
    std::vector<std::string> ids;
    for (const PlayerEntryPtr& entry : PlayFabPlayers->Players) ids.push_back(entry ? entry->PlayFabId() : "none");
    // Holds for exactly two entries, so a single participant fails it as well as a third. The ids
    // were gathered only for this message.
    Assert(PlayFabPlayers->Players.size() == 2, "There were more than 2 players??????: %", Join(ids, ", "));

    for (const PlayerEntryPtr& entry : PlayFabPlayers->Players) {
        // An empty entry, or a real player without the tutorial's input component below, ends the
        // start quietly: the battle goes on without its script.
        if (!entry) co_return;
        if (entry->IsAi) {
            aiPlayerEntry = entry;
            aiPlayer = entry->PlayerObject();
            continue;
        }
        realPlayerEntry = entry;
        const Ref<UserTutorialInput> input =
            entry->UserObject ? entry->UserObject->GetComponent<UserTutorialInput>() : nullptr;
        if (!input) co_return;
        input->ServerTutorialReference = this;
        realPlayer = entry->PlayerObject();
    }
    // Both participants are recorded by now, so a script may use RealPlayer and AIPlayer from its
    // first line on.
    co_await StartTutorial();
}

// The dialog ---------------------------------------------------------------------------------------------------------

void TutorialBase::RegisterContentId(const Ref<ContentId>& contentId, bool playerCanSkip, DialogPosition position,
                                     const Ref<Sprite>& pomrickSprite) {
    // The id is a running number, so it depends only on the order of registration. A line
    // registered twice gets two ids, and since PushDialog searches by name from the front, it
    // finds the first of them.
    contentIdMap.push_back({nextDialogId++, contentId, playerCanSkip, position, pomrickSprite});
}

// Only adds the line to the server's active list; nothing reaches the client before FlushDialogs.
// Lines are matched by name, so two references to content of the same name count as one line.
void TutorialBase::PushDialog(const Ref<ContentId>& contentId) {
    const auto found = std::ranges::find_if(contentIdMap, [&](const ContentIdMapping& line) {
        return line.ContentId && contentId && line.ContentId->Name() == contentId->Name();
    });
    Assert(found != contentIdMap.end(), "Couldn't find mapping for id: %", contentId ? contentId->Name() : "none");
    activeDialogs.push_back(*found);
}

// Sends the whole active list but doesn't empty it: the lines stay active so that the client's
// reports can be checked against them. Flushed again before the client has finished, the older
// lines go out once more, ahead of the new ones.
void TutorialBase::FlushDialogs() {
    Assert(!activeDialogs.empty(), "Flushed an empty list of dialogs.");
    std::vector<int> ids;
    for (const ContentIdMapping& line : activeDialogs) ids.push_back(line.Id);
    Send<&TutorialBase::RpcShowDialog>(ids);
}

// Changes nothing on the server. The step counts only when the client reports the new line through
// OnPlayerNextDialog, so a script that depends on it must wait for that line.
void TutorialBase::NextDialog() { Send<&TutorialBase::RpcNextDialog>(); }

// Empties the server's list at once, without an answer from the client, so WaitForAllDialogsDone
// passes straight away.
void TutorialBase::EndDialogs() {
    activeDialogs.clear();
    Send<&TutorialBase::RpcEndDialogs>();
}

// The result points into activeDialogs, so it holds only until that list next changes. A caller
// that suspends must copy what it needs first.
const ContentIdMapping* TutorialBase::FindActiveDialogMapping(const Ref<ContentId>& contentId) const {
    const auto found = std::ranges::find_if(activeDialogs, [&](const ContentIdMapping& line) {
        return line.ContentId && contentId && line.ContentId->Name() == contentId->Name();
    });
    return found == activeDialogs.end() ? nullptr : &*found;
}

std::string TutorialBase::ActiveDialogNames() const {
    std::vector<std::string> names;
    for (const ContentIdMapping& line : activeDialogs) names.push_back(line.ContentId ? line.ContentId->Name() : "");
    return Join(names, ", ");
}

std::string TutorialBase::ActiveDialogIds() const {
    std::vector<std::string> names;
    for (const ContentIdMapping& line : activeDialogs) {
        names.push_back(std::to_string(line.Id) + " " + (line.ContentId ? line.ContentId->Name() : ""));
    }
    return Join(names, ", ");
}

void TutorialBase::OnPlayerNextDialog(int newId) {
    if (!NetServer::Active()) return;
    if (activeDialogs.empty()) {
        // Take decides whether a complaint may be logged now. When it gives nothing, the report is
        // dropped silently; otherwise its value is added to the end of the message.
        if (const auto held = dialogComplaints.Take(Time::RealNow()))
            LogWarning("OnPlayerNextDialog called without any active dialogs.%", *held);
        return;
    }
    // The id comes from the client, so it is recorded only if it belongs to a line that is active
    // now. A late report for an earlier list ends here.
    if (std::ranges::none_of(activeDialogs, [&](const ContentIdMapping& line) { return line.Id == newId; })) {
        if (const auto held = dialogComplaints.Take(Time::RealNow())) {
            LogWarning("OnPlayerNextDialog called id that wasn't in the active dialogs list. newId: %, ids: %%", newId,
                       ActiveDialogIds(), *held);
        }
        return;
    }
    // Takes away only the tapping hand that a skippable line put up. A hand that a lesson shows,
    // with the flag unset, stays.
    if (isShowingPointerFromDialog) HidePointer();
    // The ids stay recorded after the dialog ends, so a wait that begins after the report still
    // passes at once. For the same reason, a line shown a second time under its old id counts as
    // already seen.
    shownDialogs.push_back(newId);
}

void TutorialBase::OnPlayerDialogFullyShowing(int id) {
    if (!NetServer::Active()) return;
    if (activeDialogs.empty()) {
        if (const auto held = dialogComplaints.Take(Time::RealNow()))
            LogWarning("OnPlayerDialogFullyShowing called without any active dialogs.%", *held);
        return;
    }
    const auto found = std::ranges::find_if(activeDialogs, [&](const ContentIdMapping& line) { return line.Id == id; });
    if (found == activeDialogs.end()) {
        if (const auto held = dialogComplaints.Take(Time::RealNow())) {
            LogWarning("OnPlayerDialogFullyShowing called id that wasn't in the active dialogs list. id: %, ids: %%",
                       id, ActiveDialogIds(), *held);
        }
        return;
    }
    // A line that the player may skip invites the tap only once its text stands in full.
    if (found->PlayerCanSkip) ShowPointerDialog();
    fullyShownDialogs.push_back(id);
}

// Emptying the list is what releases WaitForAllDialogsDone. Until this report comes, lines already
// read still count as active.
void TutorialBase::OnPlayerFinishedDialog() {
    if (!NetServer::Active()) return;
    if (isShowingPointerFromDialog) HidePointer();
    activeDialogs.clear();
}

// Cards and the hand -------------------------------------------------------------------------------------------------

Ref<Object> TutorialBase::PlaceEntity(const Ref<Object>& player, const std::string& id, Vec2 position) {
    const Ref<EntityHandManager> hand = player->GetComponent<EntityHandManager>();
    const Ref<EntityId> expected = EntityDB::IDs().Get(id);
    const int slot = hand->GetHandIndex(id);
    // The verdict is asked for only to explain a refusal in the log. It gets its own copy of the
    // position, so whatever the check does to that variable, the spawn below still receives the
    // spot that was asked for.
    Vec2 node = position;
    const DropperResult verdict = hand->CanSpawnEntity(slot, node, 2, expected);
    const Ref<Object> placed = hand->TrySpawnEntity(slot, position, 2, expected);
    // The scripts wait on what they place, so a refusal must be seen.
    if (!placed) LogError("The tutorial couldn't place % for % at %: %.", id, player->Path(), position, verdict);
    return placed;
}

Ref<Object> TutorialBase::PlaceEntity(const Ref<Object>& player, const std::string& id, const Ref<Object>& transform) {
    return PlaceEntity(player, id, transform->Position().XY());
}

void TutorialBase::QueueCardLock(const Ref<Object>& player, int index) {
    player->GetComponent<EntityHandManager>()->QueueCardLock(index);
}

void TutorialBase::SetCardLock(const Ref<Object>& player, int index, bool locked) {
    player->GetComponent<EntityHandManager>()->SetCardLock(index, locked);
}

void TutorialBase::QueueNextCard(const Ref<Object>& player, const std::string& id) {
    player->GetComponent<EntityHandManager>()->QueueNextCard(id);
}

void TutorialBase::QueueHandCard(const Ref<Object>& player, const std::string& id) {
    player->GetComponent<EntityHandManager>()->QueueHandCard(id);
}

void TutorialBase::DontSendNextHandToPlayer(const Ref<Object>& player) {
    player->GetComponent<EntityHandManager>()->DontSendNextHand();
}

void TutorialBase::SetEarningEnergy(const Ref<Object>& player, bool earn) {
    player->GetComponent<PlayerCurrency>()->SetEarning(earn);
}

// Towers -------------------------------------------------------------------------------------------------------------

void TutorialBase::Activate(const Ref<Object>& turret) {
    // A missing tower and a tower without the component end in the same assertion, so scripts must
    // make sure that the tower still stands before they call this.
    const Ref<AbilityManager> abilities = turret ? turret->GetComponent<AbilityManager>() : nullptr;
    Assert(abilities, "Activate() called with turret that didn't have an AbilityManager. turret: %",
           turret ? turret->Path() : "none");
    abilities->TryActivate();
}

void TutorialBase::SetAim(const Ref<Object>& turret, Vec2 direction) {
    const Ref<Aimer> aimer = turret ? turret->GetComponent<Aimer>() : nullptr;
    Assert(aimer, "SetAim() called with turret that didn't have an aimer. turret: %", turret ? turret->Path() : "none");
    // Only the direction is new: the aimer's present velocity is handed back to it. A direction of
    // any length will do, as (0, -3) becomes (0, -1).
    aimer->UpdateAim(direction.Normalized(), aimer->Velocity(), false, false, true, Channel::Reliable);
}

// What the player sees: the server's side ----------------------------------------------------------------------------

void TutorialBase::SetPulseAOI(const Ref<Object>& turret, bool doPulse) {
    Send<&TutorialBase::RpcPulseAOI>(turret, doPulse);
}

// The server picks the id so that the script can name this arrow later in HideArrow. Both
// overloads draw on one counter, so an arrow at a spot and one on the interface don't share an id.
int TutorialBase::ShowArrow(Vec2 worldPosition, Vec2 rotationUp) {
    const int id = nextArrowId++;
    Send<&TutorialBase::RpcShowArrowPosition>(worldPosition, rotationUp, id);
    return id;
}

int TutorialBase::ShowArrow(ArrowPosition position) {
    const int id = nextArrowId++;
    Send<&TutorialBase::RpcShowArrow>(position, id);
    return id;
}

void TutorialBase::HideArrow(int id) { Send<&TutorialBase::RpcHideArrow>(id); }
void TutorialBase::ShowBuildIcon(Vec2 position, int id, bool lantern) {
    Send<&TutorialBase::RpcShowBuildIcon>(position, id, lantern);
}
void TutorialBase::HideBuildIcon(int id) { Send<&TutorialBase::RpcHideBuildIcon>(id); }
void TutorialBase::AOIDarken(bool dark) { Send<&TutorialBase::RpcAOIDarken>(dark); }
void TutorialBase::ShowTarget(const Ref<Object>& object, TargetScale scale) {
    Send<&TutorialBase::RpcShowTarget>(object, scale);
}
void TutorialBase::HideTarget(const Ref<Object>& object) { Send<&TutorialBase::RpcHideTarget>(object); }
void TutorialBase::ShowPointer(const Ref<Object>& object, Vec2 position) {
    Send<&TutorialBase::RpcShowPointer>(object, position);
}
void TutorialBase::ShowPointerFromHand(const std::string& entityId, Vec2 position) {
    Send<&TutorialBase::RpcShowPointerFromHand>(entityId, position);
}

// The flag records that the hand on show belongs to a dialog line, which lets the next dialog
// report remove it.
void TutorialBase::ShowPointerDialog() {
    isShowingPointerFromDialog = true;
    Send<&TutorialBase::RpcShowPointerDialog>();
}

// Clears the flag whoever put the hand up. Otherwise the next report of a dialog would take away a
// hand that a lesson has shown since.
void TutorialBase::HidePointer() {
    isShowingPointerFromDialog = false;
    Send<&TutorialBase::RpcHidePointer>();
}

void TutorialBase::SetBlockInput(bool block) { Send<&TutorialBase::RpcBlockInput>(block); }
void TutorialBase::SetTint(bool tint) { Send<&TutorialBase::RpcSetTint>(tint); }
void TutorialBase::SetTutorialShotTarget(const Ref<Object>& turret, const Ref<Object>& target) {
    Send<&TutorialBase::RpcSetTutorialShotTarget>(turret, target);
}

void TutorialBase::SetHighlightHotbar(bool highlight) {
    // Does nothing where no server is active, so it can be called from code that runs on either
    // side.
    if (NetServer::Active()) Send<&TutorialBase::RpcSetHighlightHotbar>(highlight);
}

// Waits
// ----------------------------------------------------------------------------------------------------------------

Sequence TutorialBase::WaitForCanPlaceShip() {
    // This and the next three waits ask whether a moment has passed, not whether it happens now,
    // so a script that arrives late goes straight on.
    co_await Until([this] { return LifeCycle->OnAllowPlacingShips.Fired(); });
}
Sequence TutorialBase::WaitForShipsPlaced() {
    co_await Until([this] { return LifeCycle->OnShipsPlaced.Fired(); });
}
Sequence TutorialBase::WaitForMatchStart() {
    co_await Until([this] { return LifeCycle->OnMatchStart.Fired(); });
}
Sequence TutorialBase::WaitForCards() {
    co_await Until([this] { return LifeCycle->OnMatchEntranceEnd.Fired(); });
}

// Takes the reference by value because a coroutine outlives the call that made it: the frame needs
// a copy of its own.
Sequence TutorialBase::WaitForDialogIn(Ref<ContentId> contentId, bool fully) {
    const ContentIdMapping* line = FindActiveDialogMapping(contentId);
    // Waiting for a line that isn't active ends at once instead of hanging the script. That
    // happens for a line never pushed, and also when the client has already finished the list it
    // was in.
    if (!line) {
        LogError("Attempted to wait for dialog that wasn't in the active dialogs list. waitingFor: %, activeDialogs: %",
                 contentId ? contentId->Name() : "none", ActiveDialogNames());
        co_return;
    }
    // Copied before suspending, since the list that the mapping points into may be cleared during
    // the wait.
    const int id = line->Id;
    // A reference to the member list and not a copy, so that reports arriving during the wait are
    // seen.
    const std::vector<int>& reported = fully ? fullyShownDialogs : shownDialogs;
    co_await Until([&] { return std::ranges::find(reported, id) != reported.end(); });
}

Sequence TutorialBase::WaitForDialog(Ref<ContentId> contentId) { return WaitForDialogIn(std::move(contentId), false); }
Sequence TutorialBase::WaitForDialogFinishedScrolling(Ref<ContentId> contentId) {
    return WaitForDialogIn(std::move(contentId), true);
}
Sequence TutorialBase::WaitForAllDialogsDone() {
    co_await Until([this] { return activeDialogs.empty(); });
}

Sequence TutorialBase::WaitForActivation(Ref<Object> turret) {
    const Ref<AbilityManager> abilities = turret ? turret->GetComponent<AbilityManager>() : nullptr;
    Assert(abilities, "WaitForActivation() called with turret that didn't have an AbilityManager. turret: %",
           turret ? turret->Path() : "none");
    // Compares with the count at the start, so earlier shots don't matter: begun at 2, the wait
    // ends at 3. It also ends when the tower is gone, so the caller can't take a shot for certain.
    const int before = abilities->ActivationCount();
    co_await Until([&] { return !abilities || abilities->ActivationCount() != before; });
}

Sequence TutorialBase::WaitForDropped(Ref<Object> player, std::string entityId,
                                      std::function<void(const Ref<Object>&)> callback) {
    const Ref<EntityHandManager> hand = player->GetComponent<EntityHandManager>();
    // Shared with the listener, so the flag outlives this frame if the sequence is dropped while
    // still subscribed. The optional tells "nothing dropped yet" from a drop whose object is null.
    auto dropped = std::make_shared<std::optional<Ref<Object>>>();
    const Signal<Ref<Object>, EntityPtr>::Handler listener{this,
                                                           [dropped, entityId](Ref<Object> spawned, EntityPtr entity) {
                                                               // Keeps the first matching drop only. Other cards
                                                               // played meanwhile are ignored, and the wait goes
                                                               // on.
                                                               if (!*dropped && entity && entity->ID() == entityId)
                                                                   *dropped = std::move(spawned);
                                                           }};
    hand->OnEntityDropped += listener;
    co_await Until([&] { return dropped->has_value(); });
    // The same handler object is used to subscribe and to unsubscribe, which is why it has a name.
    // It is removed before the callback runs, so nothing the callback does can reach it.
    hand->OnEntityDropped -= listener;
    if (callback) callback(**dropped);
}

Sequence TutorialBase::WaitForPlacedAnything(Ref<Object> player) {
    // Drops are awaited on the server alone; elsewhere the wait is over before it begins.
    if (!NetServer::Active()) co_return;
    const Ref<EntityHandManager> hand = player->GetComponent<EntityHandManager>();
    auto dropped = std::make_shared<bool>(false);
    const Signal<Ref<Object>, EntityPtr>::Handler listener{this,
                                                           [dropped](Ref<Object>, EntityPtr) { *dropped = true; }};
    hand->OnEntityDropped += listener;
    co_await Until([&] { return *dropped; });
    hand->OnEntityDropped -= listener;
}

Sequence TutorialBase::WaitForDead(Ref<Object> object) {
    // Something that was never placed counts as dead, so a refused placement doesn't stall the
    // script here.
    if (!object) co_return;
    auto destroyed = std::make_shared<bool>(false);
    OnDestroyEvent::QuickAdd(object, Callback<>(this, [destroyed] { *destroyed = true; }));
    // Watches for both ends: an object may be removed without its health running out, or be dead
    // while it still exists. One without a Health component counts as dead too, so a wait begun
    // before that component is there ends too early.
    co_await Until([&] {
        if (*destroyed) return true;
        const Ref<Health> health = object ? object->GetComponent<Health>() : nullptr;
        return !health || !health->Alive();
    });
}

Sequence TutorialBase::WaitForBuilt(Ref<Object> object) {
    // Passes for a finished building, for one without a timer and for one that is gone or was
    // never placed. After it, a script that needs the object must still test the reference.
    co_await Until([&] {
        if (!object) return true;
        const Ref<BuildTimer> timer = object->GetComponent<BuildTimer>();
        return !timer || timer->FinishedBuilding();
    });
}

// Shared steps
// ---------------------------------------------------------------------------------------------------------

void TutorialBase::StackHand(const Ref<Object>& player, const std::vector<std::string>& next,
                             const std::vector<std::string>& hand, int firstLocked) {
    constexpr int kSlots = 5;
    for (const std::string& card : next) QueueNextCard(player, card);
    for (const std::string& card : hand) QueueHandCard(player, card);
    // Locks from the given slot to the end: 0 locks all five, while 1 leaves the first card
    // playable and locks slots 1 to 4.
    for (int slot = firstLocked; slot < kSlots; ++slot) QueueCardLock(player, slot);
}

Sequence TutorialBase::TeachCard(CardLesson lesson, std::function<void(const Ref<Object>&)> onDropped) {
    const Ref<Object> player = RealPlayer();
    if (lesson.slot) SetCardLock(player, *lesson.slot, false);
    // The hand and the icon show the node nearest the lesson's spot that the rules accept now, which is where a drop
    // on them lands: a spot beside the ship, or outside a zone that is still growing, would be refused.
    const Ref<EntityHandManager> hand = player->GetComponent<EntityHandManager>();
    std::optional<Vec2> accepted;
    // Asks again until some node is accepted, as none may be while a zone is still growing. The
    // lesson's optional filter narrows the choice further, and if nothing ever passes both, the
    // lesson stays here.
    co_await Until([&] {
        accepted = hand->NearestAcceptedSpot(lesson.cardId, lesson.spot, lesson.suits);
        return accepted.has_value();
    });
    // From here the wished spot is replaced by the accepted one, so that the hand and the icon
    // point at the same node.
    lesson.spot = *accepted;
    ShowPointerFromHand(lesson.cardId, lesson.spot);
    if (lesson.darken) AOIDarken(true);
    // The last argument is true only for the lantern's card and makes the client look up that
    // building's own icon.
    ShowBuildIcon(lesson.spot, lesson.buildIconId, lesson.cardId == EntityDB::LanternId()->Name());
    // With anyCard set, whatever is played ends the lesson and onDropped isn't called, so such a
    // lesson can't hand back the placed object.
    if (lesson.anyCard) {
        co_await WaitForPlacedAnything(player);
    } else {
        co_await WaitForDropped(player, lesson.cardId, std::move(onDropped));
    }
    // The played slot takes the next card while the lesson may still wait on something else; left open, and with the
    // hand still pointing from it, that card could be played here and be missing from the lesson it is kept for.
    if (lesson.slot && lesson.relock) SetCardLock(player, *lesson.slot, true);
    HidePointer();
    // The dark field and the icon stay until this has ended too. The first battle passes the
    // placing of the opponent's lanterns here, so its next step finds the second one already sent.
    co_await SequenceHandle(lesson.alsoAwait);

    if (lesson.darken) AOIDarken(false);
    HideBuildIcon(lesson.buildIconId);
}

Sequence TutorialBase::BuildInTurn(Ref<Object> player, std::vector<std::pair<std::string, Ref<Object>>> orders,
                                   std::function<void(const Ref<Object>&)> onLast) {
    Ref<Object> placed;
    // Each building must stand before the next is tried, as with a lantern whose ground the
    // following laser may need. A refused one is passed over, since WaitForBuilt returns at once
    // for null, and the next order is still tried.
    for (const auto& [card, spot] : orders) {
        placed = PlaceEntity(player, card, spot);
        co_await WaitForBuilt(placed);
    }
    // Reports only the last result, which is null if that order was refused or the list was empty.
    if (onLast) onLast(placed);
}

// The client's side
// ----------------------------------------------------------------------------------------------------

void TutorialBase::OnFrame() {
    if (App::IsServer()) return;
    // A tap anywhere moves the guide on, but not one that the interface takes for itself: "No" of a dialog, a card.
    if (Input::PointerDown() && TutorialDialog::Instance && !PlayerInput::OverBlockingUI(Input::PressPosition())) {
        // True marks a tap by the player; RpcNextDialog passes false when the script moves the
        // text on.
        TutorialDialog::Instance->NextText(true);
    }
    // The position is asked for anew each frame, so an arrow on the energy bar or on a card
    // follows when that moves. Arrows whose object is gone are skipped.
    for (const ArrowData& arrow : activeArrows) {
        if (arrow.Arrow) arrow.Arrow->SetPosition(Vec3(arrow.PositionGetter(), 0));
    }
}

void TutorialBase::SetUpArrow(const Ref<Object>& arrow, int id, std::function<Vec2()> getter) {
    Assert(arrow, "Arrow data wasn't set.");
    const Ref<SpriteRenderer> sprite = arrow->GetComponent<SpriteRenderer>(Reach::Children);
    Assert(sprite, "Sprite was null when getting from arrow clone");
    // The bob and the squash work in local terms on the object that carries the sprite, while
    // OnFrame keeps setting the world position of the arrow itself.
    const Ref<Object> body = &sprite->GetObject();
    const float y = body->LocalPosition().y;
    Tweens::Kill(sprite);
    // Made invisible before the fade starts, so the arrow doesn't flash at full strength in its
    // first frame.
    sprite->SetColor(sprite->GetColor().WithAlpha(0));
    Tweens::Fade(sprite, 1, kFadeIn);
    Tweens::LocalMoveY(body, y + 1, kBob).SetLoops(Tween::kForever, LoopType::Yoyo);
    // Squashes from the size that the template gives it.
    const Vec3 size = body->LocalScale();
    // Narrows while it stretches and back again: a body of size 2 by 2 swings to 1.8 by 2.2 in
    // step with the bob.
    Tweens::ScaleX(body, size.x * 0.9f, kBob).SetLoops(Tween::kForever, LoopType::Yoyo);
    Tweens::ScaleY(body, size.y * 1.1f, kBob).SetLoops(Tween::kForever, LoopType::Yoyo);
    // Placed now as well, since OnFrame would move it only on its next run.
    arrow->SetPosition(Vec3(getter(), 0));
    activeArrows.push_back({arrow, id, std::move(getter)});
}

void TutorialBase::FadeOutAndDestroy(const Ref<Object>& object) {
    const Ref<SpriteRenderer> sprite = object ? object->GetComponent<SpriteRenderer>(Reach::Children) : nullptr;
    // With no sprite there is nothing to fade, and no tween whose end could trigger the removal,
    // so the object goes at once.
    if (!sprite) return Destroy(object);
    // Stops a fade-in that may still be running, or two tweens would pull the same alpha in
    // opposite directions.
    Tweens::Kill(sprite);
    Tweens::Fade(sprite, 0, kFadeOut).OnComplete(Callback<>::Unowned([object] { Destroy(object); }));
}

void TutorialBase::RpcPulseAOI(const Ref<Object>& turret, bool doPulse) {
    const Ref<AreaOfInfluenceVisual> visual =
        turret ? turret->GetComponent<AreaOfInfluenceVisual>(Reach::Children) : nullptr;
    // The tower may not exist on this client when the call arrives, so a missing one is only worth
    // a warning.
    if (!visual) {
        return LogWarning("PulseAOI called on turret that doesn't have an AreaOfInfluenceVisual. turret: %, doPulse: %",
                          turret ? turret->Path() : "none", doPulse);
    }
    visual->PulseAOI(doPulse);
}

void TutorialBase::RpcShowArrowPosition(Vec2 position, Vec2 rotationUp, int id) {
    const Ref<Object> arrow = Instantiate(arrowTemplate);
    // The arrow is turned by its up axis: (0, 1) leaves it upright, and (1, 0) lays it on its
    // side, pointing right.
    arrow->SetUp(Vec3(rotationUp, 0));
    SetUpArrow(arrow, id, [position] { return position; });
}

void TutorialBase::RpcShowArrow(ArrowPosition arrowPosition, int id) {
    std::function<Vec2()> getter;
    switch (arrowPosition) {
        case ArrowPosition::CurrentEnergyBar: {
            const Ref<UiRect> spot = Singletons().Get<EnergyBar>()->TutorialEnergyPointerPosition;
            // The getter runs every frame for as long as the arrow is up, so it checks that the
            // rectangle still exists and falls back to the origin.
            getter = [spot] { return spot ? CentreOf(spot) : Vec2(); };
            break;
        }
        case ArrowPosition::FirstCardEnergyCost: {
            const Ref<HotbarEntry> card = Singletons().Get<HotbarManager>()->GetFirstHotbarEntry(EntityDB::ShieldId());
            const Ref<UiRect> cost = card ? card->CostTextTf() : nullptr;
            // No arrow is made here, yet the server keeps the id. Its later HideArrow finds no
            // match and warns once more.
            if (!cost) return LogWarning("No card in the hand shows the shield for the arrow %.", id);
            getter = [cost] { return cost ? CentreOf(cost) : Vec2(); };
            break;
        }
        // The value arrives over the network, so one outside the enum is possible and is refused
        // before an empty getter can be called.
        default: return Fail(LogFormatter::Format("arrowPosition is out of range: %", static_cast<int>(arrowPosition)));
    }
    SetUpArrow(Instantiate(arrowTemplate), id, std::move(getter));
}

void TutorialBase::RpcHideArrow(int id) {
    const auto found = std::ranges::find_if(activeArrows, [&](const ArrowData& arrow) { return arrow.Id == id; });
    if (found == activeArrows.end()) {
        std::vector<std::string> ids;
        for (const ArrowData& arrow : activeArrows) ids.push_back(std::to_string(arrow.Id));
        return LogWarning("Received HideArrow with no matching ID. id: %, active: %", id, Join(ids, ", "));
    }
    // Copied out because erasing invalidates the iterator. The arrow leaves the list before it
    // fades, so OnFrame stops moving it while it disappears.
    const Ref<Object> arrow = found->Arrow;
    activeArrows.erase(found);
    FadeOutAndDestroy(arrow);
}

void TutorialBase::RpcShowBuildIcon(Vec2 position, int id, bool lantern) {
    const Ref<BuildIconManager> icons = Singletons().Get<BuildIconManager>();
    Ref<Sprite> sprite;
    // If the entity, its prefab or the override is missing, the sprite stays empty, just as it
    // does for every other building.
    if (lantern) {
        const EntityPtr entity = Singletons().Get<EntityDB>()->All().Get(EntityDB::LanternId()->Name());
        const auto iconOverride =
            entity && entity->Prefab() ? entity->Prefab()->GetComponent<BuildIconOverride>() : nullptr;
        if (iconOverride) sprite = iconOverride->Sprite();
    }
    const Ref<SpriteRenderer> icon = icons->ShowIcon(position, sprite);
    // A field's icons are specks; the one spot that the lesson names has to be seen from across the map.
    constexpr float kLessonSpotEmphasis = 4;
    if (const auto visual = icon ? icon->GetComponent<BuildIconVisual>() : nullptr)
        visual->SetEmphasis(kLessonSpotEmphasis);
    // Paired with EndTutorialLock in RpcHideBuildIcon, so each icon shown needs its hide.
    icons->StartTutorialLock();
    buildIconMap[id] = icon;
}

void TutorialBase::RpcHideBuildIcon(int id) {
    const Ref<BuildIconManager> icons = Singletons().Get<BuildIconManager>();
    const auto found = buildIconMap.find(id);
    // Released before the id is looked up, so that the lock is lifted even when this client has no
    // icon under that id.
    icons->EndTutorialLock();
    if (found == buildIconMap.end()) return;
    const Ref<SpriteRenderer> icon = found->second;
    buildIconMap.erase(found);
    if (icon) icons->HideIcon(icon);
}

void TutorialBase::RpcAOIDarken(bool dark) {
    const Ref<AOIDarkener> darkener = Singletons().Get<AOIDarkener>();
    dark ? darkener->Darken(true) : darkener->Lighten(true);
}

void TutorialBase::RpcShowTarget(const Ref<Object>& obj, TargetScale scale) {
    float factor = 1;
    switch (scale) {
        case TargetScale::Default: factor = 1; break;
        case TargetScale::Ship: factor = 2; break;
        case TargetScale::Lantern: factor = 0.85f; break;
        default: return Fail(LogFormatter::Format("scale is out of range: %", static_cast<int>(scale)));
    }
    if (!obj) return LogWarning("RpcShowTarget for an object that this client doesn't hold.");
    // An object carries one ring at most. Asked for a second time, the old ring fades out while
    // the new one fades in.
    if (const auto old = showingTargets.find(obj); old != showingTargets.end()) {
        LogWarning("Target already exists for this object: %", obj->Path());
        FadeOutAndDestroy(old->second);
        showingTargets.erase(old);
    }
    const Ref<Object> ring = Instantiate(targetTemplate, obj);
    ring->SetLocalScale({factor, factor, factor});
    // Pulses from the chosen size to a tenth above it: a ship's ring between 2 and 2.2, a
    // lantern's between 0.85 and 0.935.
    Tweens::Scale(ring, factor * 1.1f, kBob).SetLoops(Tween::kForever, LoopType::Yoyo);
    if (const Ref<SpriteRenderer> sprite = ring->GetComponent<SpriteRenderer>(Reach::Children)) {
        sprite->SetColor(sprite->GetColor().WithAlpha(0));
        Tweens::Fade(sprite, 1, kFadeIn);
    }
    showingTargets[obj] = ring;
}

void TutorialBase::RpcHideTarget(const Ref<Object>& obj) {
    // A null object is treated as not found, without searching the map. Hiding a ring that is
    // already hidden also lands in the warning and changes nothing.
    const auto found = obj ? showingTargets.find(obj) : showingTargets.end();
    if (found == showingTargets.end()) {
        return LogWarning("No target spawned for object %", obj ? obj->Path() : "none");
    }
    FadeOutAndDestroy(found->second);
    showingTargets.erase(found);
}

void TutorialBase::RpcShowPointerDialog() {
    const Ref<PointerManager> hand = Singletons().TryGet<PointerManager>();
    // Without a pointer manager or a dialog on this client the hint is simply left out.
    if (hand && TutorialDialog::Instance)
        hand->ShowPointer(PointerType::Tap, {TutorialDialog::Instance->FingerTapLocation()});
}

void TutorialBase::RpcShowPointer(const Ref<Object>& spawnedObject, Vec2 position) {
    if (!spawnedObject) return LogWarning("RpcShowPointer for an object that this client doesn't hold.");
    if (const Ref<PointerManager> hand = Singletons().TryGet<PointerManager>()) {
        hand->ShowPointer(PointerType::Drag, {spawnedObject, position});
    }
}

void TutorialBase::RpcShowPointerFromHand(const std::string& entityId, Vec2 position) {
    const Ref<LocalPlayer> local = Singletons().TryGet<LocalPlayer>();
    const Ref<HotbarEntry> card = local ? local->GetComponent<EntityHandManager>()->GetEntryFor(entityId) : nullptr;
    // The drag starts at the card itself, so the card must already be in this client's hand;
    // otherwise no hand is shown.
    if (!card) return LogWarning("No card % in the hand to point from.", entityId);
    if (const Ref<PointerManager> hand = Singletons().TryGet<PointerManager>()) {
        hand->ShowPointer(PointerType::Drag, {card->GetObject().Parent(), position});
    }
}

void TutorialBase::RpcHidePointer() {
    if (const Ref<PointerManager> hand = Singletons().TryGet<PointerManager>()) hand->HidePointer();
}

void TutorialBase::RpcNextDialog() {
    if (TutorialDialog::Instance) TutorialDialog::Instance->NextText(false);
}

void TutorialBase::RpcShowDialog(const std::vector<int>& ids) {
    std::vector<ContentIdMapping> lines;
    for (const int id : ids) {
        const auto found =
            std::ranges::find_if(contentIdMap, [&](const ContentIdMapping& line) { return line.Id == id; });
        // One unknown id costs only its own line: the rest are still shown in the order sent. If
        // none is known, the dialog isn't opened at all.
        if (found == contentIdMap.end()) {
            LogWarning("The server showed the unknown line %.", id);
            continue;
        }
        lines.push_back(*found);
    }
    if (TutorialDialog::Instance && !lines.empty()) TutorialDialog::Instance->ShowDialogList(std::move(lines));
}

void TutorialBase::RpcEndDialogs() {
    if (TutorialDialog::Instance) TutorialDialog::Instance->EndDialog();
}

void TutorialBase::RpcBlockInput(bool block) {
    if (TutorialDialog::Instance) TutorialDialog::Instance->BlockInput(block);
}

void TutorialBase::RpcSetTint(bool tint) {
    if (TutorialDialog::Instance) TutorialDialog::Instance->TintScreen(tint);
}

void TutorialBase::RpcSetTutorialShotTarget(const Ref<Object>& turret, const Ref<Object>& target) {
    // The preview is looked for among the tower's children too. Once found, its target is
    // replaced, so a later call for the same tower redirects it.
    const Ref<ArcDrawer> arc = turret ? turret->GetComponent<ArcDrawer>(Reach::Children) : nullptr;
    if (!arc) return LogWarning("RpcSetTutorialShotTarget for a tower without a trajectory preview.");
    arc->TutorialTarget = target;
}

void TutorialBase::RpcSetHighlightHotbar(bool highlight) {
    const Ref<EntranceBottomBarSlideIn> bar = EntranceBottomBarSlideIn::Instance;
    const Ref<Canvas> canvas = bar ? bar->GetComponent<Canvas>() : nullptr;
    if (!canvas) return LogWarning("There is no bottom bar to raise.");
    if (highlight) {
        // The bar's own order is remembered only when it is raised, so a raise must come before
        // the call that lowers it again.
        defaultHotbarOrder = canvas->SortingOrder();
        canvas->SetSortingOrder(400);
    } else {
        canvas->SetSortingOrder(defaultHotbarOrder);
    }
}

}  // namespace tarnex

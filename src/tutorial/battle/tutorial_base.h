#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/rate_limit.h"
#include "battle/entities/entity_fwd.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class ContentId;
class GameLifeCycle;
class PlayerEntry;
class PlayFabPlayers;
class PlayerSpawner;
class Sprite;
class SpriteRenderer;

enum class DialogPosition : std::int32_t { Top = 0, Middle = 1, Bottom = 2 };
TARNEX_ENUM(DialogPosition, Top, Middle, Bottom);

/// The size of a target ring, by what it marks.
enum class TargetScale : std::int32_t { Default = 0, Ship = 1, Lantern = 2 };
TARNEX_ENUM(TargetScale, Default, Ship, Lantern);

/// Spots of the interface that an arrow can point at.
enum class ArrowPosition : std::int32_t { CurrentEnergyBar = 0, FirstCardEnergyCost = 1 };
TARNEX_ENUM(ArrowPosition, CurrentEnergyBar, FirstCardEnergyCost);

/// One line of a tutorial's dialog. `Id` is its place in the registration order, which both peers share: the server
/// sends only ids.
struct ContentIdMapping {
    int Id = 0;
    Ref<ContentId> ContentId;
    bool PlayerCanSkip = false;
    DialogPosition Position = DialogPosition::Top;
    Ref<Sprite> PomrickSprite;
};

/// An arrow that a client shows, standing wherever its getter says, every frame.
struct ArrowData {
    Ref<Object> Arrow;
    int Id = 0;
    std::function<Vec2()> PositionGetter;
};

/// A scripted tutorial battle. The server runs a subclass's script beside the match: it places cards for both sides,
/// stacks and locks the player's hand, aims and fires towers, waits for the player and the match, and has the tutorial
/// character speak. Everything the player sees of it arrives as this component's remote calls.
class TutorialBase : public ZBNetworkBehaviour {
public:
    static void Describe(Type<TutorialBase>& type);

    // The dialog channel's commands land here. They do nothing but on the server.
    void OnPlayerNextDialog(int newId);
    void OnPlayerDialogFullyShowing(int id);
    void OnPlayerFinishedDialog();

    /// Both peers hold the same lines, in the same order.
    [[nodiscard]] const std::vector<ContentIdMapping>& ContentIdMap() const { return contentIdMap; }
    [[nodiscard]] const std::vector<ContentIdMapping>& ActiveDialogs() const { return activeDialogs; }
    /// Client: the arrows and rings now shown.
    [[nodiscard]] const std::vector<ArrowData>& ActiveArrows() const { return activeArrows; }
    [[nodiscard]] const std::map<Ref<Object>, Ref<Object>>& ShowingTargets() const { return showingTargets; }
    [[nodiscard]] const Ref<Object>& RealPlayer() const { return realPlayer; }
    [[nodiscard]] const Ref<Object>& AIPlayer() const { return aiPlayer; }
    [[nodiscard]] const std::shared_ptr<PlayerEntry>& AIPlayerEntry() const { return aiPlayerEntry; }

protected:
    void OnStart() override;
    void OnFrame() override;

    /// Registers every line of the tutorial, always in the same order.
    virtual void BindContentIds();
    /// The script, which runs on the server.
    virtual Sequence StartTutorial();

    void RegisterContentId(const Ref<ContentId>& contentId, bool playerCanSkip, DialogPosition position,
                           const Ref<Sprite>& pomrickSprite);

public:
    // What a script does. Each presentation call is one remote call to the clients.
    void PushDialog(const Ref<ContentId>& contentId);
    void FlushDialogs();
    void NextDialog();
    void EndDialogs();

    // Cards and the hand. `player` is a player object.
    /// A refused drop gives none.
    Ref<Object> PlaceEntity(const Ref<Object>& player, const std::string& id, Vec2 position);
    Ref<Object> PlaceEntity(const Ref<Object>& player, const std::string& id, const Ref<Object>& transform);
    void QueueCardLock(const Ref<Object>& player, int index);
    void SetCardLock(const Ref<Object>& player, int index, bool locked);
    void QueueNextCard(const Ref<Object>& player, const std::string& id);
    void QueueHandCard(const Ref<Object>& player, const std::string& id);
    void DontSendNextHandToPlayer(const Ref<Object>& player);
    void SetEarningEnergy(const Ref<Object>& player, bool earn);

    // Towers.
    void Activate(const Ref<Object>& turret);
    void SetAim(const Ref<Object>& turret, Vec2 direction);

    // What the player sees.
    void SetPulseAOI(const Ref<Object>& turret, bool doPulse);
    int ShowArrow(Vec2 worldPosition, Vec2 rotationUp);
    int ShowArrow(ArrowPosition position);
    void HideArrow(int id);
    void ShowBuildIcon(Vec2 position, int id, bool lantern);
    void HideBuildIcon(int id);
    void AOIDarken(bool dark);
    void ShowTarget(const Ref<Object>& object, TargetScale scale);
    void HideTarget(const Ref<Object>& object);
    void ShowPointer(const Ref<Object>& object, Vec2 position);
    void ShowPointerFromHand(const std::string& entityId, Vec2 position);
    void ShowPointerDialog();
    void HidePointer();
    void SetBlockInput(bool block);
    void SetTint(bool tint);
    void SetTutorialShotTarget(const Ref<Object>& turret, const Ref<Object>& target);
    void SetHighlightHotbar(bool highlight);

protected:
    /// One card that the script teaches the player to play.
    struct CardLesson {
        std::string cardId;
        Vec2 spot;
        int buildIconId = 0;
        /// The hand slot that is unlocked for it; none leaves the locks as they are.
        std::optional<int> slot;
        /// Locks the slot again once the card is dropped.
        bool relock = false;
        /// Darkens the field while the player looks for the spot.
        bool darken = true;
        /// Any card that the player drops ends the lesson, not only this one.
        bool anyCard = false;
        /// Once the card is dropped, the lesson also waits for this before it clears up.
        SequenceHandle alsoAwait;
        /// Of the accepted nodes, those that the spot may move to; none takes the nearest of all.
        std::function<bool(Vec2)> suits;
    };

    // Steps that the scripts share.
    /// Stacks the hand that the player is dealt at the end of the entrance: `hand` after the lantern, `next` as the
    /// cards that come up one by one, and the slots from `firstLocked` to 4 locked.
    void StackHand(const Ref<Object>& player, const std::vector<std::string>& next,
                   const std::vector<std::string>& hand, int firstLocked);
    /// The hand goes from the card to the spot, where a build icon stands, until the player drops the card. Then the
    /// hand, the icon and the darkening go, and `onDropped` gets what was placed when it was dropped.
    Sequence TeachCard(CardLesson lesson, std::function<void(const Ref<Object>&)> onDropped = {});
    /// Places the cards for `player` one after another, each once the one before has been built, and gives the last
    /// once it too is built.
    Sequence BuildInTurn(Ref<Object> player, std::vector<std::pair<std::string, Ref<Object>>> orders,
                         std::function<void(const Ref<Object>&)> onLast);

    // Waits for the script. Each looks at once, so a condition that already holds costs no frame.
    Sequence WaitForCanPlaceShip();
    Sequence WaitForShipsPlaced();
    Sequence WaitForMatchStart();
    /// Until the hands are dealt, at the end of the entrance.
    Sequence WaitForCards();
    /// Until the client has begun showing that active line.
    Sequence WaitForDialog(Ref<ContentId> contentId);
    Sequence WaitForDialogFinishedScrolling(Ref<ContentId> contentId);
    Sequence WaitForAllDialogsDone();
    Sequence WaitForActivation(Ref<Object> turret);
    Sequence WaitForDropped(Ref<Object> player, std::string entityId, std::function<void(const Ref<Object>&)> callback);
    Sequence WaitForPlacedAnything(Ref<Object> player);
    /// A destroyed object counts as dead.
    Sequence WaitForDead(Ref<Object> object);
    Sequence WaitForBuilt(Ref<Object> object);

    Ref<Sprite> pomrickNeutral;
    Ref<Sprite> pomrickVictory;
    Ref<GameLifeCycle> LifeCycle;
    Ref<PlayFabPlayers> PlayFabPlayers;

private:
    Sequence StartOnServer();
    [[nodiscard]] const ContentIdMapping* FindActiveDialogMapping(const Ref<ContentId>& contentId) const;
    [[nodiscard]] std::string ActiveDialogNames() const;
    [[nodiscard]] std::string ActiveDialogIds() const;
    Sequence WaitForDialogIn(Ref<ContentId> contentId, bool fully);
    void SetUpArrow(const Ref<Object>& arrow, int id, std::function<Vec2()> getter);
    static void FadeOutAndDestroy(const Ref<Object>& object);

    void RpcPulseAOI(const Ref<Object>& turret, bool doPulse);
    void RpcShowArrowPosition(Vec2 position, Vec2 rotationUp, int id);
    void RpcShowArrow(ArrowPosition arrowPosition, int id);
    void RpcHideArrow(int id);
    void RpcShowBuildIcon(Vec2 position, int id, bool lantern);
    void RpcHideBuildIcon(int id);
    void RpcAOIDarken(bool dark);
    void RpcShowTarget(const Ref<Object>& obj, TargetScale scale);
    void RpcHideTarget(const Ref<Object>& obj);
    void RpcShowPointerDialog();
    void RpcShowPointer(const Ref<Object>& spawnedObject, Vec2 position);
    void RpcShowPointerFromHand(const std::string& entityId, Vec2 position);
    void RpcHidePointer();
    void RpcNextDialog();
    void RpcShowDialog(const std::vector<int>& ids);
    void RpcEndDialogs();
    void RpcBlockInput(bool block);
    void RpcSetTint(bool tint);
    void RpcSetTutorialShotTarget(const Ref<Object>& turret, const Ref<Object>& target);
    void RpcSetHighlightHotbar(bool highlight);

    Ref<Object> targetTemplate;
    Ref<Object> arrowTemplate;

    std::shared_ptr<PlayerEntry> realPlayerEntry;
    std::shared_ptr<PlayerEntry> aiPlayerEntry;
    Ref<Object> realPlayer;
    Ref<Object> aiPlayer;

    std::vector<ContentIdMapping> contentIdMap;
    int nextDialogId = 0;
    std::vector<ContentIdMapping> activeDialogs;
    std::vector<int> shownDialogs;
    std::vector<int> fullyShownDialogs;
    bool isShowingPointerFromDialog = false;
    int nextArrowId = 0;
    /// For the dialog ids that the client sends, as many a frame as it likes.
    LogLimit dialogComplaints;

    // The client's half.
    std::vector<ArrowData> activeArrows;
    std::map<Ref<Object>, Ref<Object>> showingTargets;
    std::map<int, Ref<SpriteRenderer>> buildIconMap;
    int defaultHotbarOrder = 0;
};

}  // namespace tarnex

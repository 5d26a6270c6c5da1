#pragma once

#include "foundation/zb_behaviour.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class ApmTracker;
class EntityHandManager;
class EntityId;
class HotbarEntry;
class PlacementRestrictorVisualizer;
class PlayerCurrency;
class PlayerReference;
class UserInputState;

/// Plays a card that is dragged from the hotbar. The client snaps the drop to a node; the server checks it again.
class UserHotbarInput : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<InputTag, PlayerTag>;

public:
    static void Describe(Type<UserHotbarInput>& type);

    [[nodiscard]] bool Ready() const;

    void StartPlacement(const Ref<HotbarEntry>& entry);
    /// For every frame: whether letting go now would place the card.
    void SetWouldPlaceItem(bool would);
    void PlaceItem();
    /// The ship's card still held as the count to land it runs out is let go where it is held, unless over the bar:
    /// the player meant it to land there, not at the map's own spot. Held where it can't land, it lands on the nearest
    /// spot where it can, with no refusal.
    void LetGoOfTheShip();
    /// A card that will be placed stays out of the bar until the server answers.
    void EndPlacement(bool willPlace);
    /// Whether this client has sent its ship's drop to the server.
    [[nodiscard]] bool SentTheShip() const { return sentTheShip; }

    void CmdSpawnEntity(int index, Vec2 position, const std::string& id);

private:
    void OnCreate() override;

    Ref<UserInputState> state;
    Ref<PlayerReference> player;
    Ref<ApmTracker> apmTracker;
    Ref<PlacementRestrictorVisualizer> restrictorVisualizer;
    Ref<EntityHandManager> handManager;
    Ref<PlayerCurrency> currency;
    Ref<HotbarEntry> selectedHotbar;
    int selectedHotbarIndex = 0;
    Ref<EntityId> selectedHotbarId;
    bool sentTheShip = false;
};

/// Watches the pointer for the start and the end of a card's drag.
class HotbarDragPlacement : public ZBBehaviour {
public:
    static void Describe(Type<HotbarDragPlacement>& type);

private:
    void OnFrame() override;

    Ref<UserHotbarInput> input;
    Ref<UserInputState> state;
};

}  // namespace tarnex

#pragma once

#include "battle/entities/entity_fwd.h"
#include "foundation/zb_behaviour.h"
#include "ui/popups/popup_registration.h"

namespace tarnex {

class EntityId;
class EntitySelectionEntry;

using EntityEvent = WiredEvent<EntityPtr>;

/// On a card window's root: the card that the window is about.
class EntitySelectionEntryObject : public ZBBehaviour {
public:
    static void Describe(Type<EntitySelectionEntryObject>& type);

    [[nodiscard]] const Ref<EntitySelectionEntry>& Entity() const { return entity; }
    void SetEntity(Ref<EntitySelectionEntry> card);
    /// It is called at once when there is a card already.
    void AddListener(const Callback<Ref<EntitySelectionEntry>>& callback);

    EntityEvent EntityUpdated;
    Signal<Ref<EntitySelectionEntry>> OnUpdate;

private:
    Ref<EntitySelectionEntry> entity;
};

/// Opens the window that celebrates an upgrade. It shows the step from the card's level to the next, so it must be
/// filled before the upgrade runs: its popup lies on a layer above the card window's.
class SpawnUpgradeInfo : public ShowPopupWrapper {
public:
    static void Describe(Type<SpawnUpgradeInfo>& type);

    void Setup(Ref<Object> popup) override;

    Ref<EntitySelectionEntry> entity;
};

/// Opens the window of a card that the player owns; the ship has one of its own.
class SpawnUpgradeWindow : public ShowPopupWrapper {
public:
    static void Describe(Type<SpawnUpgradeWindow>& type);

    void Setup(Ref<Object> popup) override;
    void ShowPopup() override;

    static inline Signal<Ref<EntitySelectionEntry>> OnShowUpgrade;

private:
    Ref<EntitySelectionEntry> entity;
    Ref<PopupID> castleUpgradePopup;
    Ref<EntityId> castleId;
};

/// Fills one part of a card window. It sits on the window's root.
class EntitySelectionDependant : public ZBBehaviour {
public:
    static void Describe(Type<EntitySelectionDependant>& type);

    virtual void Setup(Ref<EntitySelectionEntry> entry) {}

private:
    void OnStart() override;

    Ref<EntitySelectionEntryObject> entitySelectionEntryObject;
};

enum class RelativeLevel { Current, Next };
TARNEX_ENUM(RelativeLevel, Current, Next);

}  // namespace tarnex

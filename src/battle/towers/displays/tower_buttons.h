#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class AbilityManager;
class Aimer;
class CanvasGroup;
class ContentId;
class EntityTags;
class GameLifeCycle;
class GameModeSync;
class LocalizedTextSetter;
class ShotQueueing;
class Tag;
class TeamProxy;
class UiButton;

/// On the button that takes back a tower which isn't built yet.
class CancelButton : public ZBBehaviour {
public:
    static void Describe(Type<CancelButton>& type);

    /// Asks the server to salvage the tower.
    void Cancel();

    Ref<Object> Entity;
};

/// Shows that button over the player's own tower, until it is built or hit.
class CancelButtonTurret : public ZBBehaviour {
public:
    static void Describe(Type<CancelButtonTurret>& type);

private:
    void OnStart() override;
    void Show();

    Ref<Tag> instantPlaceTag;
    Ref<CancelButton> cancelButtonPrefab;
    Vec2 offset;
    Ref<EntityTags> tags;
    Ref<TeamProxy> team;
};

/// The parts of the refire button, and of the label that replaces it while a shot is queued.
class QueueButton : public ZBBehaviour {
public:
    static void Describe(Type<QueueButton>& type);

    Ref<Object> Root;
    Ref<CanvasGroup> Group;
    Ref<UiButton> Button;
    Ref<LocalizedTextSetter> ButtonText;
    Ref<Object> QueuedTextRoot;
    Ref<CanvasGroup> QueuedTextGroup;
};

/// Offers to repeat the last shot of the player's own tower, once it is ready or nearly so.
class QueueButtonTurret : public ZBBehaviour {
public:
    static void Describe(Type<QueueButtonTurret>& type);

    /// Where the offer and the queued label stand once they show, for a tower that may show one of them at any moment
    /// from now on: one of the player's that has fired, in a match that has not ended and is no tutorial.
    [[nodiscard]] std::optional<Rect> Slot() const;
    /// The word on the offer, which says what the tower's shot does.
    [[nodiscard]] const Ref<ContentId>& ContentIdForText() const { return contentIdForText; }

private:
    void OnStart() override;
    void OnFrame() override;
    void CreateButton();
    void Press();
    void ShowButton(bool show);
    void Slide(const Ref<Object>& root, const Ref<CanvasGroup>& group, bool show) const;

    Ref<QueueButton> refireButtonPrefab;
    float yOffset = 1.75f;
    Ref<ContentId> contentIdForText;
    Ref<AbilityManager> ability;
    Ref<ShotQueueing> shotQueueing;
    Ref<Aimer> aimer;
    Ref<GameLifeCycle> glc;
    Ref<GameModeSync> gameMode;
    Ref<QueueButton> button;
    bool showingButton = false;
    bool showingQueuedText = false;
};

}  // namespace tarnex

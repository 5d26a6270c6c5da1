#pragma once

#include <deque>

#include "base/log.h"
#include "foundation/zb_behaviour.h"
#include "localization/placeholder_map.h"

namespace tarnex {

class Animator;
class ContentId;
class LocalizedTextSetter;
class UiText;

/// The banner across the HUD. It shows its messages one at a time, in the order in which they came.
class MessagePopUp : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<MessagePopUp>& type);

    void ShowMessage(const Ref<ContentId>& content, float timeBeforeHiding, const PlaceholderMap& localPlaceholders,
                     float fontSize, bool immediate) {
        ShowMessage(content, Color::White(), timeBeforeHiding, localPlaceholders, fontSize, immediate);
    }
    void ShowMessage(const Ref<ContentId>& content, Color color, float timeBeforeHiding,
                     const PlaceholderMap& localPlaceholders, float fontSize, bool immediate);
    /// Asks the shown message's placeholders again.
    void UpdateMessage();
    /// Ends the shown message. Those that wait follow.
    void ForceHide();
    /// Whether a message stands on the banner now, until it starts to hide.
    [[nodiscard]] bool Showing() const { return messageRoutine.IsRunning(); }
    /// Forgets the waiting messages of this content, so that one that no longer holds is never shown.
    void DropWaiting(const Ref<tarnex::ContentId>& content);
    /// Ends the shown message and forgets those that wait, as at the end of the battle that they speak of.
    void Clear();

private:
    struct MessageEntry {
        Ref<tarnex::ContentId> ContentId;
        PlaceholderMap LocalPlaceholders;
        tarnex::Color Color;
        float TimeBeforeHiding;
        float FontSize;
        bool Immediate;
    };

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    Sequence Show(MessageEntry entry);

    Ref<LocalizedTextSetter> message;
    Ref<Animator> messageAnimator;
    std::deque<MessageEntry> messageQueue;
    SequenceHandle messageRoutine;
};

/// The banner that punches in once the ships have landed. It starts active, at scale 0.
class BattleMessage : public ZBBehaviour {
public:
    static void Describe(Type<BattleMessage>& type);

    void DoBattleMessage();

private:
    float targetPunchUpScale = 1.25f;
    float timeToReachTargetPunchUpScale = 0.25f;
    float timeToReachNormalScale = 0.25f;
    float timeBetweenHiding = 1;
    float timeToHide = 0.25f;
};

class ShipPlacementDisplay : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<ShipPlacementDisplay>& type);

    void ClearDisplay() { display->SetActive(false); }
    void DoBattleMessage() { battleMessage->DoBattleMessage(); }

private:
    void OnCreate() override;
    void OnDisable() override { Singletons().Withdraw(this); }

    Ref<Object> display;
    Ref<BattleMessage> battleMessage;
};

/// In a development build, counts log messages of some kinds on screen.
class VisualErrorIndicator : public ZBBehaviour {
public:
    static void Describe(Type<VisualErrorIndicator>& type);

private:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override { listener.reset(); }

    Ref<UiText> text;
    std::vector<LogKind> filterOnType;
    /// Any thread may log.
    std::atomic<int> counter = 0;
    int shown = 0;
    std::optional<EngineLogListener> listener;
};

}  // namespace tarnex

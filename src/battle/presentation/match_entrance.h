#pragma once

#include "engine/animation/tween.h"
#include "engine/net/net_connection.h"
#include "foundation/zb_behaviour.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class Animator;
class CanvasGroup;
class GameLifeCycle;
class UiImage;
class UiRect;

/// The entrance's widgets in the HUD.
class MatchEntranceReference : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<MatchEntranceReference>& type);

    /// Lifts the cover from the battlefield.
    Tween FadeIn();

    Ref<CanvasGroup> waitingMessageGroup;
    /// With the triggers "Slide In" and "Slide Out".
    Ref<Animator> nameDisplay;

private:
    void OnCreate() override;
    void OnDisable() override { Singletons().Withdraw(this); }

    Ref<UiImage> fadeInImage;
};

/// Slides the bar that holds the cards and the energy.
class EntranceBottomBarSlideIn : public ZBBehaviour {
public:
    static void Describe(Type<EntranceBottomBarSlideIn>& type);

    void ShowBottomBar() { Slide(true, false); }
    void HideBottomBar(bool immediate) { Slide(false, immediate); }

    static inline Ref<EntranceBottomBarSlideIn> Instance;

private:
    void OnCreate() override;
    void Slide(bool shown, bool immediate);

    float tweenDuration = 0.5f;
    Ref<UiRect> bottomBar;
    Ref<CanvasGroup> bottomBarCanvasGroup;
};

/// Leads every peer from the loaded scene, through the names, to placing the ships and the start. The server sets the
/// pace.
class MatchEntrance : public ZBNetworkBehaviour, public Singleton {
public:
    static void Describe(Type<MatchEntrance>& type);

    /// Server, once. A fast entrance leaves the names out.
    void DoEntrace(bool fast) { StartSequence(ServerEntranceCoroutine(fast)); }
    /// Takes a client that has come back through the steps so far.
    void SendStateTo(const ConnectionPtr& connection);

    Sequence DoEntranceAnimation(bool fast);
    Sequence DoPlaceShipsAndStartMatch();
    void HideWaitingMessage();

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    Sequence ServerEntranceCoroutine(bool fast);
    void RpcDoNameAnimation(bool fast);
    void RpcHideWaitingMessageAndStartMatch();

    Ref<GameLifeCycle> gameLifeCycle;
    Ref<MatchEntranceReference> entrance;
    bool showWaitingMessage = false;
    bool begun = false;
};

}  // namespace tarnex

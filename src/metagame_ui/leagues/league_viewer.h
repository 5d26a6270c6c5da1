/*
 * Declares the behaviours that swap the battle tab's menu for a view of the leagues and back.
 * LeagueViewTransitioner keeps the on/off state and refers to the other two: BattleMenuAnimator
 * for the menu and LeagueViewer for the details of one league. LeagueViewer follows the carousel
 * through its drag methods, hiding its info when a drag begins and being handed a league when it
 * ends.
 */
#pragma once

#include <vector>

#include "engine/animation/tween.h"
#include "foundation/zb_ui_behaviour.h"
#include "ui/themes/themes.h"

namespace tarnex {

class Animator;
class CanvasGroup;
class EntitySelectionEntry;
class LeagueScroller;
struct LeagueUserData;
class LocalizedTextSetter;
class PlayerLeague;
class PopupID;
class PopupManager;
class UICoordinator;

/// The battle tab's foreground, which makes way for the league view.
class BattleMenuAnimator : public ZBUIBehaviour, public Singleton {
public:
    static void Describe(Type<BattleMenuAnimator>& type);

    void SetActive(bool active);
    // Returns the stored reference itself, not a copy, so the result is good only while this
    // behaviour exists.
    [[nodiscard]] const Ref<LocalizedTextSetter>& LeagueNameText() const { return planetName; }

private:
    void OnCreate() override;
    void OnStart() override;
    // Takes the object out of the singleton registry, so that a later lookup can't find one that
    // is gone.
    void OnDestroy() override { Singletons().Withdraw(this); }

    float showDelay = 0;
    float tweenDuration = 0.25f;
    std::vector<TweenCue> tweenCues;
    Ref<CanvasGroup> canvasGroup;
    Ref<LocalizedTextSetter> planetName;
    Ref<PlayerLeague> playerLeague;
    Tween transition;
};

/// The name, the requirement and the cards of the planet in the middle of the carousel.
class LeagueViewer : public ZBUIBehaviour {
public:
    static void Describe(Type<LeagueViewer>& type);

    void SetActive(bool active);
    void ShowCurrentPlanetCrateInfo();
    void UpdatePlanetLabels(const LeagueUserData& league);
    // False leaves the labels out of the hiding; they are changed separately, through
    // UpdatePlanetLabels.
    void OnPlanetDragBegin() { HideInfo(false); }
    void OnPlanetDragEnd(const LeagueUserData& league);

private:
    void OnStart() override;
    Sequence ShowInfo(const LeagueUserData* league, bool includeLabels, float delay);
    void HideInfo(bool includeLabels);
    void FillCards();
    void AllowInput();

    Ref<PlayerLeague> playerLeague;
    Ref<PopupManager> popupManager;
    float showDelay = 0;
    float uiElementTweenDuration = 0.25f;
    float cardTweenDelay = 0.04f;
    float cardTweenDuration = 0.2f;
    Ref<Object> backButton;
    std::vector<TweenCue> tweenCues;
    std::vector<Ref<EntitySelectionEntry>> entityCards;
    Ref<LeagueScroller> leagueScroller;
    Ref<LocalizedTextSetter> leagueName;
    Ref<LocalizedTextSetter> trophyRequirement;
    Ref<PopupID> popupId;
    Ref<CanvasGroup> canvasGroup;
    // Not owned. It is null to begin with, and a league set here has to live for as long as it is
    // being viewed.
    const LeagueUserData* viewingLeague = nullptr;
    Tween infoShowSequence;
    Tween infoHideSequence;
    Vec3 initialCardScale;
};

/// Switches the battle tab between its foreground and the league view.
class LeagueViewTransitioner : public ZBUIBehaviour {
public:
    static void Describe(Type<LeagueViewTransitioner>& type);

    // Asks for the opposite of Active, so it relies on SetActive to keep that flag up to date.
    void Toggle() { SetActive(!Active); }
    void SetActive(bool active);

    bool Active = false;

private:
    void OnCreate() override;

    Ref<UICoordinator> animationCoordinator;
    Ref<BattleMenuAnimator> foregroundTransition;
    Ref<LeagueViewer> leagueViewer;
    Ref<Animator> animator;
};

}  // namespace tarnex

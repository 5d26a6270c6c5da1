#include "tutorial/scene/pointer_manager.h"

#include "battle/entities/entity_id.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/local_player.h"
#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"
#include "battle/presentation/hotbar.h"
#include "engine/animation/ui_skeleton.h"
#include "engine/animation/world_skeleton.h"
#include "engine/canvas/ui_rect.h"
#include "services/animation/spine_components.h"
#include "tutorial/evaluators.h"
#include "tutorial/scene/tutorial_character.h"
#include "utilities/timers.h"

namespace tarnex {
namespace {

constexpr float kCloseEnoughSquared = 0.001f;
/// How far over the top of its card, in card heights, a drag from the hand lifts the fingertip before it heads for the
/// drop.
constexpr float kCardLift = 0.35f;
/// How far below its fingertip the hand's palm reaches, in world units.
constexpr float kPalmBelow = -3;

}  // namespace

TARNEX_REGISTER(PointerManager);
TARNEX_REGISTER(PointerCaller);
TARNEX_REGISTER(PointToInfoButton);
TARNEX_REGISTER(SkeletonGraphicSpinePlayer);

void PointerManager::Describe(Type<PointerManager>& type) {
    type.Field<&PointerManager::fadeTime>("fadeTime")
        .Field<&PointerManager::pointerSpeed>("pointerSpeed")
        .Field<&PointerManager::freezeTime>("freezeTime")
        .Field<&PointerManager::restOffset>("restOffset")
        .Field<&PointerManager::pointerUp>("pointerUp")
        .Field<&PointerManager::pointerDown>("pointerDown")
        .ComponentRef<&PointerManager::spineColour>("spineColour")
        .ComponentRef<&PointerManager::anim>("anim")
        .Method<&PointerManager::HidePointer>("HidePointer");
}

void PointerManager::OnCreate() {
    ZBBehaviour::OnCreate();
    spineColour->color.a = 0;
    Singletons().Register(this);
}

void PointerManager::OnStart() {
    if (App::IsServer()) return;
    Singletons().Depend<GameLifeCycle>(this, [this](const Ref<GameLifeCycle>& match) {
        followsMatch = true;
        match->OnMatchEnd.Add(this, [this](TeamID) { MatchEnded(); });
    });
}

void PointerManager::OnDestroy() { Singletons().Withdraw(this); }

void PointerManager::OnFrame() {
    const bool holding = !targetObjects.empty() && UserInputState::IsHolding();
    if (holding == steppedAside) return;
    steppedAside = holding;
    StopAllSequences();
    if (holding) {
        // At once: a hand that faded out would still lie over the handle for the first half second of the pull.
        alphaTweener.Kill();
        currentAlphaTarget = 0;
        spineColour->color.a = 0;
    } else if (!targetObjects.empty()) {
        StartSequence(ShowSequence());
    }
}

float PointerManager::Alpha() const { return spineColour->color.a; }

void PointerManager::ShowPointer(PointerType pointerType, std::vector<PointerTarget> objects) {
    Assert(!objects.empty(), "ShowPointer() called with a null or empty array.");
    StopAllSequences();
    FadeAlpha(0);
    targetObjects = std::move(objects);
    lastSeen.assign(targetObjects.size(), Vec3{});
    for (std::size_t target = 0; target < targetObjects.size(); ++target) {
        const Ref<Object>* object = std::get_if<Ref<Object>>(&targetObjects[target]);
        if (object && !*object)
            Fail("Unexpected type in PointerManager: " + std::string(object->IsSet() ? "a destroyed object" : "null"));
        lastSeen[target] = PositionOf(target);
    }
    currentPointerType = pointerType;
    // Shown while the player still holds something, it waits for the release.
    steppedAside = UserInputState::IsHolding();
    if (!steppedAside) StartSequence(ShowSequence());
}

void PointerManager::HidePointer() {
    StopAllSequences();
    steppedAside = false;
    FadeAlpha(0);
    targetObjects.clear();
    lastSeen.clear();
}

void PointerManager::FadeAlpha(float target) {
    alphaTweener.Kill();
    currentAlphaTarget = target;
    alphaTweener = Tweens::To(
        this, [this] { return spineColour->color.a; }, [this](float alpha) { spineColour->color.a = alpha; }, target,
        fadeTime);
}

Sequence PointerManager::FadeIn(bool doWaitForAnimation, Vec3 beside) {
    anim->timeScale = 0;
    FadeAlpha(1);
    while (alphaTweener.IsActive()) {
        PutOn(0, beside);
        co_await NextFrame();
    }
    anim->timeScale = 1;
    if (!doWaitForAnimation) co_return;
    for (float held = 0; held < freezeTime; held += Time::Delta()) {
        PutOn(0, beside);
        co_await NextFrame();
    }
}

Sequence PointerManager::MoveOnto(std::function<Vec3()> point) {
    while (true) {
        const Vec3 target = point();
        const Vec3 here = GetObject().Position();
        if ((here - target).LengthSquared() <= kCloseEnoughSquared) break;
        GetObject().SetPosition(MoveTowards(here, target, pointerSpeed * Time::Delta()));
        co_await NextFrame();
    }
}

Sequence PointerManager::FadeOut() {
    for (float held = 0; held < freezeTime; held += Time::Delta()) {
        PutOn(targetObjects.size() - 1, pullOffset);
        co_await NextFrame();
    }
    FadeAlpha(0);
    co_await alphaTweener;
}

Sequence PointerManager::ShowSequence() {
    switch (currentPointerType) {
        case PointerType::Drag: co_await Drag(); break;
        case PointerType::Tap: co_await Tap(); break;
        default: throw std::out_of_range("pointerType");
    }
}

Sequence PointerManager::Drag() {
    while (true) {
        Play(pointerDown);
        // Beside a card in the hand, `restOffset` lies on the next card, and the way from a card to a drop across the
        // field crosses its neighbours: there the hand rests on its card and leaves the hand straight up. A tower it
        // presses `restOffset` from its origin, where a press still takes the tower, and pulls from there: on the
        // tower itself the hand hid what the player must press.
        const Vec3 start = PositionOf(0);
        const std::optional<Rect> card = CardUnder(start);
        // Measured from the card, which moves on with the hand of cards while it slides in.
        const Vec3 lift{0, card ? card->YMax() - start.y + card->height * kCardLift : 0, 0};
        Vec3 beside = card ? Vec3{} : Vec3{restOffset.x, restOffset.y, 0};
        // Low in the field, below a tower lies the hand of cards, where the palm would cover them and seem to point
        // at one: there the hand presses level with the tower, a little further out.
        if (const std::optional<float> top = CardsTop(); !card && top && start.y + beside.y + kPalmBelow < *top)
            beside = {restOffset.x + 0.25f, 0, 0};
        co_await FadeIn(true, beside);
        pullOffset = beside;
        const bool lifts = card && targetObjects.size() > 1;
        if (lifts) co_await MoveOnto([this, lift] { return PositionOf(0) + lift; });
        // A pull is measured from where the press took hold of the tower, so the hand's pull from beside it ends as
        // far beside the aim's end.
        for (std::size_t index = card && !lifts ? 0 : 1; index < targetObjects.size(); ++index) {
            // Read anew each frame: the target may move, and the list may be replaced.
            co_await MoveOnto([this, index] { return PositionOf(index) + pullOffset; });
        }
        Play(pointerUp);
        co_await FadeOut();
    }
}

Sequence PointerManager::Tap() {
    pullOffset = {};
    PutOn(0);
    co_await FadeIn(false);
    while (true) {
        Play(pointerDown);
        co_await Seconds(freezeTime);
        Play(pointerUp);
        co_await Seconds(freezeTime);
    }
}

void PointerManager::PutOn(std::size_t target, Vec3 offset) { GetObject().SetPosition(PositionOf(target) + offset); }

void PointerManager::Play(const std::string& animation) { anim->SetAnimation(animation, false); }

Vec3 PointerManager::PositionOf(std::size_t target) {
    if (const Vec2* point = std::get_if<Vec2>(&targetObjects.at(target))) return {point->x, point->y, 0};
    if (const Ref<Object>& object = std::get<Ref<Object>>(targetObjects.at(target))) {
        const Vec3 position = object->Position();
        lastSeen.at(target) = {position.x, position.y, 0};
    }
    return lastSeen.at(target);
}

std::optional<Rect> PointerManager::CardUnder(Vec3 point) {
    const Ref<HotbarManager> hotbar = Singletons().TryGet<HotbarManager>();
    if (!hotbar) return std::nullopt;
    // The card's slot, rather than the card itself, which flies in and slides up and back.
    for (const Ref<HotbarEntry>& entry : hotbar->Entries()) {
        const Ref<UiRect> slot = entry && entry->Container ? UiRect::Of(*entry->Container) : nullptr;
        if (slot && entry->Container->ActiveInHierarchy() && slot->WorldRect().Contains(point.XY()))
            return slot->WorldRect();
    }
    return std::nullopt;
}

std::optional<float> PointerManager::CardsTop() {
    const Ref<HotbarManager> hotbar = Singletons().TryGet<HotbarManager>();
    if (!hotbar) return std::nullopt;
    std::optional<float> top;
    for (const Ref<HotbarEntry>& entry : hotbar->Entries()) {
        const Ref<UiRect> slot = entry && entry->Container ? UiRect::Of(*entry->Container) : nullptr;
        if (slot && entry->Container->ActiveInHierarchy())
            top = std::max(top.value_or(-kInfinity), slot->WorldRect().YMax());
    }
    return top;
}

void PointerCaller::Describe(Type<PointerCaller>& type) {
    type.Field<&PointerCaller::pointerType>("pointerType")
        .Field<&PointerCaller::objects>("objects")
        .Field<&PointerCaller::dropCard>("dropCard")
        .SingletonRef<&PointerCaller::manager>("manager")
        .Method<&PointerCaller::ShowPointer>("ShowPointer")
        .Method<&PointerCaller::HidePointer>("HidePointer")
        .Method<&PointerCaller::Follow>("Follow");
}

void PointerCaller::ShowPointer() {
    if (!IsActiveAndEnabled()) return;
    positions.clear();
    std::vector<PointerTarget> targets;
    for (const Ref<Managed>& reference : objects) {
        positions.push_back(TransformEvaluator::VEvaluate(reference).Position);
        targets.emplace_back(positions.back());
    }
    const auto player = dropCard && !positions.empty() ? Singletons().TryGet<LocalPlayer>() : nullptr;
    if (const auto hand = player ? player->GetComponent<EntityHandManager>() : nullptr) {
        if (const std::optional<Vec2> spot =
                hand->NearestAcceptedSpot(dropCard->Name(), positions.back(), MarkInViewOfTheGuide)) {
            positions.back() = *spot;
            targets.back() = *spot;
        }
    }
    shown = targets;
    manager->ShowPointer(pointerType, std::move(targets));
}

void PointerCaller::Follow() {
    if (IsActiveAndEnabled() && manager->IsShowing() && manager->Targets() == shown) ShowPointer();
}

void PointerCaller::HidePointer() {
    if (IsActiveAndEnabled()) manager->HidePointer();
}

void PointToInfoButton::Describe(Type<PointToInfoButton>& type) {
    type.Field<&PointToInfoButton::entityId>("entityId")
        .SingletonRef<&PointToInfoButton::timers>("timers")
        .Method<&PointToInfoButton::Show>("Show")
        .Method<&PointToInfoButton::Hide>("Hide");
}

void PointToInfoButton::Hide(float delay) {
    timers->SetTimer(delay, {this, [this] {
                                 if (IsActiveAndEnabled()) Singletons().Get<PointerManager>()->HidePointer();
                             }});
}

void SkeletonGraphicSpinePlayer::Describe(Type<SkeletonGraphicSpinePlayer>& type) {
    type.ComponentRef<&SkeletonGraphicSpinePlayer::graphic>("graphic")
        .Method<&SkeletonGraphicSpinePlayer::SetAnimation>("SetAnimation")
        .Method<&SkeletonGraphicSpinePlayer::QueueAnimation>("QueueAnimation")
        .Method<&SkeletonGraphicSpinePlayer::SetTimeScale>("SetTimeScale");
}

void SkeletonGraphicSpinePlayer::SetAnimation(const std::string& animation, bool loop) {
    graphic->SetAnimation(animation, loop);
}

void SkeletonGraphicSpinePlayer::QueueAnimation(const std::string& animation, bool loop, float delay) {
    graphic->AddAnimation(animation, loop, delay);
}

void SkeletonGraphicSpinePlayer::SetTimeScale(float scale) { graphic->timeScale = scale; }

}  // namespace tarnex

/*
 * Runs the tutorial's guide: a drone and a speech bubble that scale in and out. The public calls
 * become requests that pass through Ask(), which carries them out at once or queues them while the
 * player still reads the present line. Carry() then hands each to a method ending in `Now` or to
 * OpenBubble() and OpenDrone(), which start the tweens. The end of the match and overtime drop the
 * queue and hide both parts without waiting. TutorialCharacterCaller gives scene wiring a
 * configured way into the same queue.
 */
#include "tutorial/scene/tutorial_character.h"

#include <algorithm>
#include <array>

#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"
#include "battle/presentation/camera_flip.h"
#include "battle/presentation/message_pop_up.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/camera.h"
#include "localization/localized_text_setter.h"
#include "tutorial/battle/tutorial_dialog.h"

namespace tarnex {
namespace {

// Read at each call, so a change of the flip affects only what is placed or turned afterwards.
[[nodiscard]] bool Mirrored() { return CameraFlipSetting::Flip; }

}  // namespace

TARNEX_REGISTER(TutorialCharacterManager);
TARNEX_REGISTER(TutorialCharacterCaller);

void TutorialCharacterManager::Describe(Type<TutorialCharacterManager>& type) {
    using Self = TutorialCharacterManager;
    type.Field<&Self::bubbleOpenAnimationDuration>("bubbleOpenAnimationDuration")
        .Field<&Self::speechBubbleContainer>("speechBubbleContainer")
        .Field<&Self::speechBubblePointer>("speechBubblePointer")
        .Field<&Self::speechBubble>("speechBubble")
        .Field<&Self::speechLocalization>("speechLocalization")
        .Field<&Self::bubbleContent>("bubbleContent")
        .Field<&Self::tutorialCharacter>("tutorialCharacter")
        .Field<&Self::tutorialCharacterRect>("tutorialCharacterRect")
        .Field<&Self::characterImage>("characterImage")
        .Field<&Self::characterArt>("characterArt")
        .Field<&Self::characterLeft>("characterLeft")
        .Field<&Self::characterRight>("characterRight")
        .Field<&Self::characterTop>("characterTop")
        .Field<&Self::characterBottom>("characterBottom")
        .ComponentRef<&Self::group>("group")
        .Method<&Self::SetFacing>("SetFacing")
        .Method<&Self::SetToConfiguredLocation>("SetToConfiguredLocation")
        .Method<&Self::SetCharacterToPosition>("SetCharacterToPosition")
        .Method<&Self::ShowDrone>("ShowDrone")
        .Method<&Self::HideDrone>("HideDrone")
        .Method<&Self::HideText>("HideText")
        .Method<&Self::UpdateTextContentId>("UpdateTextContentId")
        .Method<&Self::SetTextOrientation>("SetTextOrientation");
}

void TutorialCharacterManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    // While the content is inactive BubbleShown() is false, whatever the container's scale, so the
    // first line never waits for text left in the scene. OpenBubble() activates it.
    bubbleContent->SetActive(false);
}

void TutorialCharacterManager::OnStart() {
    if (App::IsServer()) return;
    Singletons().Depend<GameLifeCycle>(this, [this](const Ref<GameLifeCycle>& match) {
        gameLifeCycle = match;
        match->OnMatchEnd.Add(this, [this](TeamID) { MatchEnded(); });
        // Overtime's banner and the clock's new header say what matters now; a later lesson may speak again.
        match->OnMatchOvertime.Add(this, [this] { MatchEnded(); });
    });
}

void TutorialCharacterManager::OnDestroy() { Singletons().Withdraw(this); }

// Fades the whole guide out under a message banner and back in after it. While the group is less
// than fully opaque, `textShownAt` moves on with the clock, so the reading time already spent
// stands still.
void TutorialCharacterManager::OnFrame() {
    if (App::IsServer()) return;
    const auto banner = Singletons().TryGet<MessagePopUp>();
    const float wanted = banner && banner->Showing() ? 0.f : 1.f;
    // A line out of view isn't being read.
    if (group->Alpha() < 1) textShownAt += Time::Delta();
    // A full fade takes as long as the bubble's opening: with a duration of 0.25 s, a frame of
    // 0.05 s moves alpha by 0.2. The clamps stop it exactly on `wanted`, and once there the second
    // branch keeps it there.
    const float step = Time::Delta() / bubbleOpenAnimationDuration;
    group->SetAlpha(group->Alpha() < wanted ? std::min(group->Alpha() + step, wanted)
                                            : std::max(group->Alpha() - step, wanted));
}

// The queue is emptied and its runner stopped before anything is hidden, or a waiting request
// could bring the guide back. The direct hides skip Ask(), so an unread line doesn't hold them up.
void TutorialCharacterManager::MatchEnded() {
    waiting.clear();
    carrying.Stop();
    HideTextNow();
    HideDroneNow();
}

void TutorialCharacterManager::SetFacing(ScreenSide side) {
    // The flip reverses the side: Right gives a scale of 1 on a normal view and -1 on a mirrored
    // one, Left the opposite. Only x is replaced; y and z keep their values.
    const bool right = (side == ScreenSide::Right) != Mirrored();
    Vec3 scale = characterArt->LocalScale();
    scale.x = right ? 1 : -1;
    characterArt->SetLocalScale(scale);
}

void TutorialCharacterManager::SetToConfiguredLocation(TutorialCharacterPosition pos) {
    using enum TutorialCharacterPosition;
    switch (pos) {
        case TL: return SetCharacterToUpperLeft();
        case ML: return SetCharacterToMiddleLeft();
        case BL: return SetCharacterToLowerLeft();
        case TM: return SetCharacterToUpperCenter();
        case MM: return SetCharacterToMiddleCenter();
        case BM: return SetCharacterToLowerCenter();
        case TR: return SetCharacterToUpperRight();
        case MR: return SetCharacterToMiddleRight();
        case BR: return SetCharacterToLowerRight();
    }
}

// Anchors and pivot share one point, so the guide's own corner, edge or middle lies on the same
// point of its parent, with no offset. On a mirrored view (0, 1) becomes (1, 1), while the middle
// column stays where it is.
void TutorialCharacterManager::SetCharacterTo(float x, float y) {
    if (Mirrored() && x != 0.5f) x = 1 - x;
    tutorialCharacterRect->SetAnchoredPosition({0, 0});
    tutorialCharacterRect->SetAnchorMin({x, y});
    tutorialCharacterRect->SetAnchorMax({x, y});
    tutorialCharacterRect->SetPivot({x, y});
}

// Centres anchors and pivot first, since SetCharacterTo() may have left them at an edge. The world
// position comes last, because resetting the anchored position would move the guide again. The
// point is taken as given, without mirroring.
void TutorialCharacterManager::SetCharacterToPosition(Vec2 worldPos) {
    tutorialCharacterRect->SetAnchorMin({0.5f, 0.5f});
    tutorialCharacterRect->SetAnchorMax({0.5f, 0.5f});
    tutorialCharacterRect->SetPivot({0.5f, 0.5f});
    tutorialCharacterRect->SetAnchoredPosition({0, 0});
    tutorialCharacter->SetPosition({worldPos.x, worldPos.y, 0});
}

// A bubble counts as shown as soon as its opening gives it any size, and no longer once its
// closing begins, though it can still be seen shrinking. MustWait() therefore never holds a
// request for a line on its way out.
bool TutorialCharacterManager::BubbleShown() const {
    return bubbleContent->ActiveSelf() && speechBubbleContainer->LocalScale().x > 0 && !hideSequence.IsActive();
}

bool TutorialCharacterManager::DroneShown() const {
    return characterImage->LocalScale().x > 0 && !droneHideSequence.IsActive();
}

std::vector<Ref<UiRect>> TutorialCharacterManager::ShownParts() const {
    std::vector<Ref<UiRect>> parts;
    if (DroneShown()) parts.push_back(UiRect::Of(*characterImage));
    if (BubbleShown()) parts.push_back(speechBubble);
    return parts;
}

// Tests the mark against the drone's place and the widest bubble on either side, whether or not
// they are shown now, so the answer also holds for a line that opens later. A mark partly off the
// screen fails; without a main camera or a canvas every mark passes.
bool TutorialCharacterManager::LeavesInView(Rect field) const {
    // The bubble's widest line with its padding on both sides, and three lines with theirs, in the guide's own units.
    constexpr Vec2 kWidestBubble{700, 200};
    // The field and the guide can be drawn by different cameras, so both are compared in screen
    // pixels. A turned camera can swap the corners, hence the minimum and maximum of each axis.
    const auto onScreen = [](const Camera& camera, Rect box) {
        const Vec2 a = camera.WorldToScreen(Vec3(box.Min(), 0)).XY();
        const Vec2 b = camera.WorldToScreen(Vec3(box.Max(), 0)).XY();
        return Rect::FromMinMax(Vec2(std::min(a.x, b.x), std::min(a.y, b.y)),
                                Vec2(std::max(a.x, b.x), std::max(a.y, b.y)));
    };
    const Ref<Camera> fieldCamera = Camera::Main();
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    if (!fieldCamera || !canvas) return true;
    const Rect mark = onScreen(*fieldCamera, field);
    if (mark.XMin() < 0 || mark.YMin() < 0 || mark.XMax() > Screen::Size().x || mark.YMax() > Screen::Size().y)
        return false;
    const Ref<Camera> guideCamera = canvas->GetCamera();
    const Ref<UiRect> place = UiRect::Of(*tutorialCharacter);
    const Rect drone = place->WorldRect();
    // World units for one of the guide's own units. A place 200 wide that covers 2 in the world
    // gives 0.01, and so a bubble of 7 by 2. A place without width gives 0 instead of a division
    // by zero.
    const float unit = place->Width() > 0 ? drone.width / place->Width() : 0;
    const Vec2 bubble = kWidestBubble * unit;
    const Vec3 left = characterLeft->Position();
    const Vec3 right = characterRight->Position();
    // Each bubble starts at the character's side point, reaches outwards and is centred on that
    // point's height: with the left point at (-2, 0), a bubble of 7 by 2 covers x from -9 to -2
    // and y from -1 to 1.
    const std::array<Rect, 3> parts{
        drone, Rect::FromMinMax(Vec2(left.x - bubble.x, left.y - bubble.y / 2), Vec2(left.x, left.y + bubble.y / 2)),
        Rect::FromMinMax(Vec2(right.x, right.y - bubble.y / 2), Vec2(right.x + bubble.x, right.y + bubble.y / 2))};
    return std::ranges::none_of(parts, [&](Rect part) { return onScreen(*guideCamera, part).Overlaps(mark); });
}

bool MarkInViewOfTheGuide(Vec2 spot) {
    // A lesson's ring pulses out to about 3.5 units round its spot, and a tower stands up to 4 above it with its
    // counter.
    const Rect mark = Rect::FromMinMax(spot - Vec2(3.5f, 3.5f), spot + Vec2(3.5f, 4));
    // Without a guide nothing can cover the spot, so every spot passes.
    const auto guide = Singletons::MainInstance().TryGet<TutorialCharacterManager>();
    return !guide || guide->LeavesInView(mark);
}

// Text and opening travel in one request, so nothing can come between them. A null content opens
// the bubble with the text it already has.
void TutorialCharacterManager::ShowText(Vec3 worldPos, const Ref<ContentId>& bubbleSpeechContent,
                                        TooltipAlignment tooltipAlignment) {
    Ask({.show = true, .worldPos = worldPos, .content = bubbleSpeechContent, .alignment = tooltipAlignment});
}

void TutorialCharacterManager::HideText() { Ask({.hide = true}); }

void TutorialCharacterManager::UpdateTextContentId(const Ref<ContentId>& content) { Ask({.content = content}); }

// A request goes ahead at once only if none is waiting, even when it needn't wait itself;
// otherwise it could overtake an earlier one. One runner empties the queue, so a second is never
// started beside it.
void TutorialCharacterManager::Ask(BubbleRequest request) {
    if (waiting.empty() && !MustWait(request)) return Carry(request);
    waiting.push_back(std::move(request));
    if (!carrying.IsRunning()) carrying = StartSequence(CarryWhenRead());
}

// Only hiding the bubble, hiding the drone or changing the text has to wait, and only while a
// bubble is shown. If a line shown at 10 s needs 3 s, such a request goes ahead at 13 s; if the
// guide was faded for 2 s meanwhile, at 15 s.
bool TutorialCharacterManager::MustWait(const BubbleRequest& request) const {
    const bool replaces =
        request.hide || request.hideDrone || (request.content && request.content != speechLocalization->GetContentId());
    if (!replaces || !BubbleShown()) return false;
    const std::string& text = speechLocalization->Text()->Text();
    return Time::Now() - textShownAt < TutorialDialog::ReadingSeconds(text);
}

// The wait is judged anew each frame, as the text and its time can change meanwhile. Requests that
// needn't wait follow in the same frame, so a new text and the opening queued behind it appear
// together.
Sequence TutorialCharacterManager::CarryWhenRead() {
    while (!waiting.empty()) {
        while (MustWait(waiting.front())) co_await NextFrame();
        // Taken out of the queue before it is carried out, so that an action that asks for more
        // can't disturb the request in hand.
        const BubbleRequest request = std::move(waiting.front());
        waiting.pop_front();
        Carry(request);
    }
}

// The first match decides, so the order matters: `show` is tested before the plain text change
// because a request to show may carry content too.
void TutorialCharacterManager::Carry(const BubbleRequest& request) {
    if (request.act) return request.act();
    if (request.hide) return HideTextNow();
    if (request.showDrone) return ShowDroneNow();
    if (request.hideDrone) return HideDroneNow();
    if (request.show) return ShowTextNow(request.worldPos, request.anchor, request.content, request.alignment);
    SetTextNow(request.content);
}

void TutorialCharacterManager::SetTextNow(const Ref<ContentId>& content) {
    // Compared before the new content is set. Asking for the same text again doesn't restart its
    // reading time.
    if (content != speechLocalization->GetContentId()) textShownAt = Time::Now();
    speechLocalization->SetContentId(content);
    speechLocalization->DoUpdateLocalization();
}

// A bubble still opening is closed first, and OpenBubble() waits for that before it opens at the
// new place. One that is fully open is moved without closing.
void TutorialCharacterManager::ShowTextNow(Vec3 worldPos, Ref<Object> anchor, const Ref<ContentId>& content,
                                           TooltipAlignment alignment) {
    if (showSequence.IsActive()) HideTextNow();
    StartSequence(OpenBubble(worldPos, std::move(anchor), content, alignment));
}

Sequence TutorialCharacterManager::OpenBubble(Vec3 worldPos, Ref<Object> anchor, Ref<ContentId> content,
                                              TooltipAlignment alignment) {
    // Two tweens on the same scale would work against each other, so the closing must end first.
    // The text changes only after it, so the old line doesn't turn into the new one while it
    // shrinks.
    if (hideSequence.IsActive()) co_await hideSequence;
    if (content) SetTextNow(content);
    // Read from when it comes into view.
    if (!BubbleShown()) textShownAt = Time::Now();
    const AlignmentConfiguration& side = AlignmentConfiguration::For(alignment);
    // Everything is captured by value, since the tween may call this after the coroutine has
    // ended. The anchor's position is read only here, so it takes in a move of the guide made
    // since the request.
    const Callback<> setUp{this, [this, worldPos, anchor, side] {
                               speechBubbleContainer->SetPosition(anchor ? anchor->Position() : worldPos);
                               Layout::RebuildNow(speechBubble->GetObject());
                               bubbleContent->SetActive(true);
                               speechBubble->SetPivot(side.Anchor);
                               speechBubble->SetAnchorMax(side.Anchor);
                               speechBubble->SetAnchorMin(side.Anchor);
                               speechBubblePointer->SetLocalEulerAngles({0, 0, side.PointerRotation});
                           }};
    // OutBack carries the scale a little beyond 1 before it settles.
    showSequence =
        Tweens::NewSequence()
            .AppendCallback(setUp)
            .Append(Tweens::Scale(speechBubbleContainer, 1, bubbleOpenAnimationDuration).SetEase(Ease::OutBack))
            .SetTarget(this);
}

// A second call during the closing changes nothing. The opening is killed first, so that only one
// tween drives the scale. The content stays active afterwards; a scale of 0 is what hides it.
void TutorialCharacterManager::HideTextNow() {
    if (hideSequence.IsActive()) return;
    showSequence.Kill();
    hideSequence = Tweens::Scale(speechBubbleContainer, 0, bubbleOpenAnimationDuration)
                       .SetEase(Ease::InBack)
                       .OnComplete({this, [this] { hideSequence = {}; }});
}

// Opens the bubble as well as choosing its side, and keeps the present text because the request
// has no content. On a mirrored view RIGHT becomes LEFT at the character's left point, and the
// reverse; top and bottom stay. Other alignments send no request.
void TutorialCharacterManager::SetTextOrientation(TooltipAlignment alignment) {
    using enum TooltipAlignment;
    Ref<Object> anchor;
    switch (alignment) {
        case TOP: anchor = characterTop; break;
        case BOTTOM: anchor = characterBottom; break;
        case RIGHT:
            alignment = Mirrored() ? LEFT : RIGHT;
            anchor = Mirrored() ? characterLeft : characterRight;
            break;
        case LEFT:
            alignment = Mirrored() ? RIGHT : LEFT;
            anchor = Mirrored() ? characterRight : characterLeft;
            break;
        default: return;
    }
    Ask({.show = true, .anchor = anchor, .alignment = alignment});
}

void TutorialCharacterManager::ShowDrone() { Ask({.showDrone = true}); }

// Waits like a change of text does, so the speaker doesn't leave while the line is being read.
void TutorialCharacterManager::HideDrone() { Ask({.hideDrone = true}); }

// Follows the bubble's pattern with tweens of its own, so drone and bubble can open or close at
// the same time.
void TutorialCharacterManager::ShowDroneNow() {
    if (droneShowSequence.IsActive()) HideDroneNow();
    StartSequence(OpenDrone());
}

Sequence TutorialCharacterManager::OpenDrone() {
    if (droneHideSequence.IsActive()) co_await droneHideSequence;
    droneShowSequence = Tweens::Scale(characterImage, 1, bubbleOpenAnimationDuration);
}

void TutorialCharacterManager::HideDroneNow() {
    if (droneHideSequence.IsActive()) return;
    droneShowSequence.Kill();
    droneHideSequence =
        Tweens::Scale(characterImage, 0, bubbleOpenAnimationDuration).OnComplete({this, [this] {
                                                                                      droneHideSequence = {};
                                                                                  }});
}

void TutorialCharacterCaller::Describe(Type<TutorialCharacterCaller>& type) {
    using Self = TutorialCharacterCaller;
    type.Field<&Self::screenSide>("screenSide")
        .Field<&Self::defaultPosition>("defaultPosition")
        .Field<&Self::textAlignment>("textAlignment")
        .Field<&Self::textContent>("textContent")
        .SingletonRef<&Self::characterManager>("characterManager")
        .Method<&Self::ShowCharacter>("ShowCharacter")
        .Method<&Self::ShowCharacterAtPosition>("ShowCharacterAtPosition")
        .Method<Overload<>(&Self::ShowText)>("ShowText")
        .Method<Overload<const Ref<ContentId>&>(&Self::ShowText)>("ShowText")
        .Method<&Self::HideText>("HideText")
        .Method<&Self::HideDrone>("HideDrone")
        .Method<&Self::HideBoth>("HideBoth");
}

void TutorialCharacterCaller::ShowCharacter() {
    if (!IsActiveAndEnabled()) return;
    // Turning and moving are handed over as an action instead of being done here, where they would
    // shift the guide under a line still being read. The action holds copies and not this caller,
    // so it doesn't depend on the caller when it runs.
    characterManager->InTurn([manager = characterManager, side = screenSide, place = defaultPosition] {
        manager->SetFacing(side);
        manager->SetToConfiguredLocation(place);
    });
    characterManager->ShowDrone();
}

void TutorialCharacterCaller::ShowCharacterAtPosition(Vec2 pos) {
    if (!IsActiveAndEnabled()) return;
    characterManager->InTurn([manager = characterManager, side = screenSide, pos] {
        manager->SetFacing(side);
        manager->SetCharacterToPosition(pos);
    });
    characterManager->ShowDrone();
}

void TutorialCharacterCaller::ShowText() { ShowText(textContent); }

void TutorialCharacterCaller::ShowText(const Ref<ContentId>& content) {
    if (!IsActiveAndEnabled()) return;
    // The text goes first, so the bubble opens with the new line. If the old one is still being
    // read, the opening queues behind the change and the two stay in order.
    characterManager->UpdateTextContentId(content);
    characterManager->SetTextOrientation(textAlignment);
}

void TutorialCharacterCaller::HideText() {
    if (IsActiveAndEnabled()) characterManager->HideText();
}

void TutorialCharacterCaller::HideDrone() {
    if (IsActiveAndEnabled()) characterManager->HideDrone();
}

// Both requests wait for the same line, so once it has been read they are carried out in one frame
// and the two parts shrink together.
void TutorialCharacterCaller::HideBoth() {
    if (!IsActiveAndEnabled()) return;
    characterManager->HideDrone();
    characterManager->HideText();
}

}  // namespace tarnex

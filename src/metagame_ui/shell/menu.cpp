/*
 * Gives the navigation buttons their look and moves the tabs in and out. A button keeps its state
 * in `active`, `alert` and `numNotifications`; the setters refresh sprite, text and badge at once,
 * while `OnFrame` eases the icon towards the pose that `active` asks for. A tab's slide is held in
 * `way`: `Slide` fills it and starts the `SlideTo` sequence. `Arrive` ends the slide and empties
 * `way`, called by the sequence when the tab is close enough or by a press that comes earlier.
 */
#include "metagame_ui/shell/menu.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/texture.h"
#include "foundation/extensions.h"
#include "localization/localized_text_setter.h"

namespace tarnex {
namespace {

constexpr float kIconTolerance = 0.01f;
// In widths of the tab, like `X`: on a tab 1000 units wide the slide ends within 1 unit of its
// goal.
constexpr float kSlideTolerance = 0.001f;

}  // namespace

TARNEX_REGISTER(MenuButton);

void MenuButton::Describe(Type<MenuButton>& type) {
    type.Field<&MenuButton::label>("label")
        .Field<&MenuButton::button>("button")
        .Field<&MenuButton::icon>("icon")
        .Field<&MenuButton::cardText>("cardText")
        .Field<&MenuButton::backgroundImage>("backgroundImage")
        .Field<&MenuButton::activeBackground>("activeBackground")
        .Field<&MenuButton::inactiveBackground>("inactiveBackground")
        .Field<&MenuButton::alertBackground>("alertBackground")
        .Field<&MenuButton::notificationDisplayRoot>("notificationDisplayRoot")
        .Field<&MenuButton::notificationText>("notificationText")
        .Field<&MenuButton::selectedOffset>("selectedOffset")
        .Field<&MenuButton::selectedScale>("selectedScale")
        .Field<&MenuButton::lerpSpeed>("lerpSpeed");
}

void MenuButton::OnCreate() {
    ZBBehaviour::OnCreate();
    // Taken before the first `OnFrame` can scale the icon, as this is the scale an inactive button
    // returns to.
    iconInitialLocalScale = icon->GetObject().LocalScale();
    // The text gets a callback, not a number, so after a change of the count it is enough to call
    // `DoUpdateLocalization`.
    notificationText->AddReplacementAndUpdate(PlaceholderId::Dynamic, {this, [this] { return numNotifications; }});
    UpdateNotificationUI();
}

void MenuButton::OnFrame() {
    Object& picture = icon->GetObject();
    // Capped at 1 so that a long frame lands on the target instead of passing it: at a speed of
    // 10, a frame of 0.05 s covers half of the remaining way, and one of 0.2 s would give 2 and is
    // cut to 1.
    const float step = std::min(lerpSpeed * Time::Delta(), 1.0f);
    const Vec3 targetPos(picture.LocalPosition().x, active ? selectedOffset : 0, 0);
    // `selectedScale` replaces the icon's own scale and is not multiplied with it.
    const Vec3 targetScale = active ? Vec3(selectedScale, selectedScale, 1) : iconInitialLocalScale;
    if (!FastCompare(picture.LocalPosition(), targetPos.XY(), kIconTolerance)) {
        picture.SetLocalPosition(Lerp(picture.LocalPosition(), targetPos, step));
    }
    if (!FastCompare(picture.LocalScale(), targetScale.XY(), kIconTolerance)) {
        picture.SetLocalScale(Lerp(picture.LocalScale(), targetScale, step));
    }
}

void MenuButton::SetLabel(const Ref<ContentId>& content) { label->SetContentId(content); }

WiredEvent<>& MenuButton::OnPress() { return button->onClick; }

void MenuButton::AddNotifications(int count) {
    numNotifications += count;
    UpdateNotificationUI();
}

void MenuButton::UpdateNotificationUI() {
    notificationText->DoUpdateLocalization();
    // The current tab hides its badge but keeps the count, so the badge is back as soon as
    // `SetLook(false)` runs with a count other than 0.
    notificationDisplayRoot->SetActive(numNotifications != 0 && !active);
    if (numNotifications < 0) LogError("Somehow we got less than 0 notifications.");
}

void MenuButton::SetAlert(bool on) {
    alert = on;
    // Being current wins over the alert. The flag is stored all the same, and the alert sprite
    // appears once the tab is left.
    backgroundImage->SetSprite(active ? activeBackground : alert ? alertBackground : inactiveBackground);
}

void MenuButton::SetLook(bool current) {
    active = current;
    cardText->SetEnabled(current);
    // Passes the flag its own value: the alert stays as it is, but the sprite is chosen again for
    // the new `active`, which therefore has to be set first.
    SetAlert(alert);
    UpdateNotificationUI();
}

TARNEX_REGISTER(MenuButtonReference);
TARNEX_REGISTER(Menu);

void Menu::Describe(Type<Menu>& type) {
    type.Field<&Menu::label>("label").Field<&Menu::icon>("icon").Field<&Menu::canvas>("canvas");
}

Ref<Canvas> Menu::Canvas() {
    // Looked up among the parents on first use and then kept, unless the field was already filled.
    if (!canvas) canvas = GetComponent<tarnex::Canvas>(Reach::Parents);
    return canvas;
}

// The local x divided by the tab's width, so slides don't depend on the screen size: x = -540 at a
// width of 1080 gives -0.5. `SetX` is the inverse.
float Menu::X() const { return GetObject().LocalPosition().x / UiRect::Of(GetObject())->Width(); }

void Menu::SetX(float x) {
    Vec3 position = GetObject().LocalPosition();
    position.x = x * UiRect::Of(GetObject())->Width();
    GetObject().SetLocalPosition(position);
}

void Menu::Slide(bool hideAfterDone, float startX, float endX, float speed) {
    // A slide that is still running is dropped without `Arrive`, so its `hideAfterDone` is not
    // carried out; the new `way` replaces it.
    slideCoroutine.Stop();
    way = Way{hideAfterDone, endX};
    SetX(startX);
    // Removed before it is added, so that a slide which replaces a running one leaves a single
    // subscription.
    EventSystem::OnPressComing() -= {this, &Menu::ArriveBeforeAPress};
    EventSystem::OnPressComing() += {this, &Menu::ArriveBeforeAPress};
    slideCoroutine = StartSequence(SlideTo(speed));
}

Sequence Menu::SlideTo(float speed) {
    // A fixed share of the rest never quite reaches the end, hence the tolerance. With a share of
    // 0.2, a tab that starts at 1 goes to 0.8, 0.64 and so on, and is below 0.001 after 31 steps;
    // `Arrive` then sets the exact position.
    while (std::abs(way->endX - X()) > kSlideTolerance) {
        SetX(Lerp(X(), way->endX, Time::kFixedStep * speed));
        co_await NextFrame();
    }
    Arrive();
}

void Menu::Arrive() {
    EventSystem::OnPressComing() -= {this, &Menu::ArriveBeforeAPress};
    // `way` must hold a value here, which both callers make sure of. It is emptied so that a later
    // press finds nothing to finish, and the copy serves the lines below.
    const Way done = *std::exchange(way, std::nullopt);
    SetX(done.endX);
    if (done.hideAfterDone) Hide();
}

// The slide leaves the tab a few frames later; a press in between would hit it half way, or whatever passes under the
// pointer then, and find its control gone at the release.
void Menu::ArriveBeforeAPress() {
    if (!way) return;
    // The sequence has to stop first, because it reads `way`, which `Arrive` empties.
    slideCoroutine.Stop();
    Arrive();
}

void Menu::AnimationButtons(bool hideAfterDone) {
    // Takes the same flag as `Slide`: true for the tab that leaves, whose button goes inactive. A
    // tab without a button is passed over.
    if (MenuButton) hideAfterDone ? MenuButton->SetInactive() : MenuButton->SetActive();
}

}  // namespace tarnex

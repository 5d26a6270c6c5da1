/*
 * Finds interface objects by slash-separated path or by their text, decides whether a press would
 * reach them, and feeds pointer, key and text input as a player would. A press by path goes from
 * Find through ObstacleTo to PressWhenReady, which looks again each frame until the target is
 * reachable and still, then taps its middle on the screen. The sequences give frames back between
 * input events, so they have to be awaited in order. The waits poll the same visibility tests
 * until their patience runs out.
 */
#include "engine/canvas/controls.h"
#include "base/clock.h"
#include "base/strings.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "journeys/client/journey_run.h"
#include "ui/overlays/loading_screen.h"

namespace tarnex::journey {
namespace {

constexpr float kFaintestAlpha = 0.01f;
// In pixels between two looks in a row: a control that went from x 100 to 100.4 counts as still,
// one that went to 101 doesn't.
constexpr float kStillPixels = 0.5f;
constexpr float kHoldBeforeDrag = 0.05f;

// The last name must be the object's own; the others must turn up in order among its ancestors,
// with gaps allowed. So "Menu/Play" matches an object at Menu/Panel/Play. `names` must not be
// empty.
bool Matches(const Object& object, std::span<const std::string> names) {
    if (object.Name() != names.back()) return false;
    names = names.first(names.size() - 1);
    for (Ref<Object> above = object.Parent(); above && !names.empty(); above = above->Parent()) {
        if (above->Name() == names.back()) names = names.first(names.size() - 1);
    }
    return names.empty();
}

// Depth first, parents before children. An inactive object hides its whole subtree from the
// search, so a path never finds anything below it.
void Collect(std::span<Object* const> objects, std::span<const std::string> names, std::vector<Ref<Object>>& found) {
    for (Object* object : objects) {
        if (!object->ActiveSelf()) continue;
        if (Matches(*object, names)) found.emplace_back(object);
        Collect(object->Children(), names, found);
    }
}

// Null counts as not visible. Each group's alpha is tested by itself, not multiplied: two nested
// groups at 0.05 still pass, though their product is 0.0025.
bool IsVisible(Ref<Object> object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    for (; object; object = object->Parent()) {
        const auto group = object->GetComponent<CanvasGroup>();
        const auto canvas = object->GetComponent<Canvas>();
        if ((group && group->Alpha() < kFaintestAlpha) || (canvas && !canvas->Enabled())) return false;
        if (object->LocalScale().x == 0) return false;
    }
    return true;
}

std::vector<Ref<UiText>> ShownTexts() {
    std::vector<Ref<UiText>> texts = Scenes::FindAll<UiText>();
    std::erase_if(texts, [](const Ref<UiText>& text) { return !text->Enabled() || !IsVisible(&text->GetObject()); });
    return texts;
}

/// Empty when a press at its middle would reach it.
std::string ObstacleTo(const Ref<Object>& object) {
    if (!IsVisible(object)) return "it isn't shown";
    const Vec2 point = ScreenPointOf(*object);
    const Ref<Object> target = EventSystem::PressTarget(point);
    // Either may hold the other: a label is pressed through the button around it, and a container
    // through a control within it.
    if (!target || !(target->IsInside(*object) || object->IsInside(*target))) {
        const Ref<Object> hit = EventSystem::TopHit(point);
        return "a press there hits " + (hit ? hit->Path() : "nothing");
    }
    const auto control = target->GetComponent<UiControl>();
    return control && !control->IsInteractable() ? "it is locked" : "";
}

// Calls `find` afresh each frame, so an object that is replaced while waiting is picked up. An
// obstacle clears `before`, so the press needs two unobstructed looks in a row.
Sequence PressWhenReady(std::string what, std::function<Ref<Object>()> find, Where where) {
    const double deadline = Clock::Monotonic() + Run::Current().Patience(kPatienceSeconds);
    std::optional<Vec2> before;
    while (true) {
        const Ref<Object> object = find();
        const std::string obstacle = ObstacleTo(object);
        const auto point = obstacle.empty() ? std::optional(ScreenPointOf(*object)) : std::nullopt;
        if (point && before && (*point - *before).Length() < kStillPixels) break;
        // Comes after the break, so a control that is ready just past the deadline is still
        // pressed.
        Expect(Clock::Monotonic() < deadline, "to press " + what + ", but " + (point ? "it moves" : obstacle), where);
        before = point;
        co_await NextFrame();
    }
    co_await Tap(*before);
}

}  // namespace

Ref<Object> Find(const std::string& path) {
    std::vector<Ref<Object>> found;
    Collect(Scenes::Roots(), Split(path, '/'), found);
    // Hidden matches give way only when some match is visible. If all are hidden they stay, and
    // the first is returned, so a result from here may still be invisible.
    if (found.size() > 1 && std::ranges::any_of(found, IsVisible)) std::erase_if(found, std::not_fn(IsVisible));
    // After the line above, a visible first match means that all the rest are visible too, so the
    // path is ambiguous.
    if (found.size() > 1 && IsVisible(found[0])) {
        Fail(path + " is both " + found[0]->Path() + " and " + found[1]->Path());
    }
    return found.empty() ? nullptr : found.front();
}

bool IsShown(const std::string& path) { return IsVisible(Find(path)); }

// Empty for a missing object as well as for one without text.
std::string TextAt(const std::string& path) {
    const Ref<Object> object = Find(path);
    const Ref<UiText> text = object ? object->GetComponent<UiText>(Reach::ActiveChildren) : nullptr;
    return text ? text->Text() : "";
}

bool ShowsText(const std::string& part) {
    return std::ranges::any_of(ShownTexts(), [&](const Ref<UiText>& text) { return ContainsText(text->Text(), part); });
}

std::string DescribeScreen() {
    std::string lines = "In the scene " + Scenes::CurrentName() + ":\n";
    for (const Ref<UiControl>& control : Scenes::FindAll<UiControl>()) {
        // Controls that are covered, locked or hidden are left out, so the list shows what could
        // be pressed now.
        if (ObstacleTo(&control->GetObject()).empty()) lines += "  control " + control->GetObject().Path() + "\n";
    }
    for (const Ref<UiText>& text : ShownTexts()) {
        lines += "  text    " + text->GetObject().Path() + ": " + text->Text() + "\n";
    }
    return lines;
}

Vec2 ScreenPointOf(const Object& object) {
    const auto rect = object.GetComponent<UiRect>();
    const auto canvas = object.GetComponent<Canvas>(Reach::Parents);
    // Without a rectangle or a canvas the object is placed by its world position, through the main
    // camera.
    if (!rect || !canvas) return ScreenPointOf(object.Position());
    return canvas->GetCamera()->WorldToScreen(rect->WorldRect().Center()).XY();
}

Vec2 ScreenPointOf(const std::string& path) {
    const Ref<Object> object = Find(path);
    Check(object, "There is no " + path);
    return ScreenPointOf(*object);
}

Vec2 ScreenPointOf(Vec3 world) { return Camera::Main()->WorldToScreen(world).XY(); }

Sequence WaitUntilShown(std::string path, Where where) {
    return WaitFor(path + " to show", [=] { return IsShown(path); }, kPatienceSeconds, where);
}

// Also satisfied at once by a path that matches nothing.
Sequence WaitUntilGone(std::string path, Where where) {
    return WaitFor(path + " to go", [=] { return !IsShown(path); }, kPatienceSeconds, where);
}

Sequence WaitForText(std::string part, Where where) {
    return WaitFor("the text \"" + part + "\"", [=] { return ShowsText(part); }, kPatienceSeconds, where);
}

Sequence WaitForScene(std::string name, Where where) {
    return WaitFor("the scene " + name, [=] { return Scenes::CurrentName() == name; }, kPatienceSeconds, where);
}

Sequence WaitForMenu(Where where) {
    // The scene's name alone isn't enough: the loading screen may still cover the menu, or be
    // fading after it has closed.
    const auto uncovered = [] {
        const auto loading = Singletons::MainInstance().TryGet<LoadingScreen>();
        return Scenes::CurrentName() == "Menu" && !Scenes::IsLoadPending() && loading && !loading->IsOpen() &&
               !IsVisible(&loading->GetObject());
    };
    return WaitFor("the menu", uncovered, kPatienceSeconds, where);
}

Sequence Press(std::string path, Where where) {
    return PressWhenReady(path, [=] { return Find(path); }, where);
}

// The whole text must match, unlike in WaitForText. Labels that can't be pressed are passed over,
// so a text that is covered or locked is reported as not shown.
Sequence PressText(std::string text, Where where) {
    const auto find = [=]() -> Ref<Object> {
        for (const Ref<UiText>& label : ShownTexts()) {
            if (label->Text() == text && ObstacleTo(&label->GetObject()).empty()) return &label->GetObject();
        }
        return nullptr;
    };
    return PressWhenReady("\"" + text + "\"", find, where);
}

Sequence Tap(Vec2 screen, float holdSeconds) {
    Input::FeedPointerDown(screen);
    co_await RealSeconds(holdSeconds);
    Input::FeedPointerUp(screen);
    co_await NextFrame();
}

Sequence Drag(Vec2 from, Vec2 to, float seconds) {
    constexpr int kLeastSteps = 4;
    Input::FeedPointerDown(from);
    co_await RealSeconds(kHoldBeforeDrag);
    for (float done = 0; done < 1;) {
        // The cap keeps a slow frame from jumping to the end: with 0.2 seconds and a frame of 0.1,
        // the step is 0.25 instead of 0.5, which makes four moves.
        done += std::min(Time::RealDelta() / seconds, 1.0f / kLeastSteps);
        Input::FeedPointerMove(Lerp(from, to, done));
        co_await NextFrame();
    }
    co_await NextFrame();
    Input::FeedPointerUp(to);
    co_await NextFrame();
}

Sequence Drag(std::string fromPath, std::string toPath, Where where) {
    co_await WaitUntilShown(fromPath, where);
    co_await WaitUntilShown(toPath, where);
    // Both points are read once, before the pointer goes down; an object that moves during the
    // drag isn't followed.
    co_await Drag(ScreenPointOf(fromPath), ScreenPointOf(toPath));
}

Sequence TypeText(std::string text) {
    Input::FeedText(text);
    co_await NextFrame();
}

Sequence PressKey(KeyCode key) {
    Input::FeedKeyDown(key);
    // Keeps the key down over a frame, so that press and release don't fall together.
    co_await NextFrame();
    Input::FeedKeyUp(key);
    co_await NextFrame();
}

}  // namespace tarnex::journey

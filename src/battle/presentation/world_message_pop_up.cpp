#include "battle/presentation/world_message_pop_up.h"

#include "battle/entities/health.h"
#include "battle/match/round_timer.h"
#include "battle/presentation/star_count_display.h"
#include "battle/presentation/under_interface.h"
#include "battle/towers/displays/timer_displays.h"
#include "battle/towers/displays/tower_buttons.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/text/world_text.h"
#include "localization/localized_text_setter.h"
#include "services/audio/audio_manager.h"
#include "services/pools.h"
#include "tutorial/battle/tutorial_dialog.h"
#include "tutorial/scene/tutorial_character.h"

namespace tarnex {
namespace {

/// Texts for points closer than this are for the same thing, such as one tower.
constexpr float kSamePlace = 2;
/// Between a text and the edge of the view, some ten pixels of a window 1280 wide: a text flush with the edge looks cut
/// off.
constexpr float kViewMargin = 1;
/// How much larger than its size a text is drawn at the top of its pop as it shows ("outBack").
constexpr float kPopScale = 1.1f;
/// Between a text and what it keeps clear of.
constexpr float kClearance = 0.2f;
/// Between the point and a text below it, where the pointer's arrow is drawn.
constexpr float kUnderPointer = 1;
/// A lift over its usual place longer than this puts a text further from its point than a place below the point:
/// enough to pass the bar and name of a ship over the point.
constexpr float kLongLift = 9;
/// How far another text still up may move a newer one, some 30 pixels of a window 1280 wide: further, the newer one
/// no longer reads as its point's.
constexpr float kShortMove = 3;

/// What a health bar draws, whatever of it shows now: the bar, its badge and, for a ship, its stars and name.
std::optional<Rect> DrawnArea(const Object& bar) {
    std::optional<Rect> area;
    const auto add = [&](Rect part) {
        if (!part.IsEmpty()) area = area ? area->Union(part) : part;
    };
    bar.ForEachComponent<SpriteRenderer>([&](const SpriteRenderer& sprite) { add(sprite.WorldRect()); },
                                         Reach::ActiveChildren);
    bar.ForEachComponent<UiRect>([&](const UiRect& rect) { add(rect.WorldRect()); }, Reach::ActiveChildren);
    return area;
}

/// The world under the guide while it speaks: the drone and its bubble, and the box of a scripted lesson with its panel
/// and picture, wherever they stand or slide.
std::vector<Rect> UnderTheGuide(const Camera& view) {
    std::vector<Rect> under;
    const auto add = [&](const UiRect& rect) {
        const std::optional<Rect> area = UnderInterface(rect, view);
        if (area && !area->IsEmpty()) under.push_back(*area);
    };
    if (const Ref<TutorialCharacterManager> guide = Singletons::MainInstance().TryGet<TutorialCharacterManager>()) {
        for (const Ref<UiRect>& part : guide->ShownParts()) {
            if (part && part->GetObject().ActiveInHierarchy()) add(*part);
        }
    }
    const Ref<TutorialDialog> dialog = TutorialDialog::Instance;
    if (dialog && dialog->ShowingDialog() && dialog->GetObject().ActiveInHierarchy()) {
        dialog->Box().ForEachComponent<UiImage>([&](const UiImage& image) { add(*UiRect::Of(image.GetObject())); },
                                                Reach::ActiveChildren);
    }
    return under;
}

/// The world under the players' names and stars at the top of the screen, under which the guide speaks.
std::vector<Rect> UnderTheNames(const Camera& view) {
    std::vector<Rect> under;
    const Ref<StarCountDisplay> names = StarCountDisplay::Instance;
    if (!names || !names->GetObject().ActiveInHierarchy()) return under;
    for (const Ref<UiRect>& plate : names->Plates()) {
        plate->GetObject().ForEachComponent<UiImage>(
            [&](const UiImage& image) {
                const std::optional<Rect> area = UnderInterface(*UiRect::Of(image.GetObject()), view);
                if (area && !area->IsEmpty()) under.push_back(*area);
            },
            Reach::ActiveChildren);
    }
    return under;
}

/// The offers to fire again and the queued labels over the player's towers: those that show and, `toCome`, the places
/// where they stand once shown over every tower that may offer at any moment while a text is up. The tower at the point
/// offers nothing while its own refusal is up.
std::vector<Rect> TowerLabels(Vec2 point, bool toCome) {
    std::vector<Rect> labels;
    const auto add = [&](const Ref<CanvasGroup>& group, Object& drawn) {
        if (!group || group->Alpha() <= 0 || !drawn.ActiveInHierarchy()) return;
        if (const Ref<UiRect> rect = UiRect::Of(drawn); rect && !rect->WorldRect().IsEmpty()) {
            labels.push_back(rect->WorldRect());
        }
    };
    for (const Ref<QueueButton>& button : Scenes::FindAll<QueueButton>()) {
        if (button->Button) add(button->Group, button->Button->GetObject());
        if (button->QueuedTextGroup) add(button->QueuedTextGroup, button->QueuedTextGroup->GetObject());
    }
    for (const Ref<QueueButtonTurret>& tower : Scenes::FindAll<QueueButtonTurret>()) {
        if (!toCome || Distance(tower->GetObject().Position().XY(), point) < kSamePlace) continue;
        if (const std::optional<Rect> slot = tower->Slot()) labels.push_back(*slot);
    }
    return labels;
}

/// The world under the round's clock at the top of the screen.
std::vector<Rect> UnderTheClock(const Camera& view) {
    std::vector<Rect> under;
    const Ref<RoundTimerDisplay> clock = Singletons::MainInstance().TryGet<RoundTimerDisplay>();
    if (!clock || !clock->timerRoot || !clock->timerRoot->ActiveInHierarchy()) return under;
    clock->timerRoot->ForEachComponent<UiImage>(
        [&](const UiImage& image) {
            const std::optional<Rect> area = UnderInterface(*UiRect::Of(image.GetObject()), view);
            if (area && !area->IsEmpty()) under.push_back(*area);
        },
        Reach::ActiveChildren);
    return under;
}

/// What a text on the battlefield for a point keeps clear of, which it is drawn over: every health bar, the dials that
/// count down, and the labels over the towers, with those `toCome`.
std::vector<Rect> LabelsOnTheField(Vec2 point, bool toCome = true) {
    std::vector<Rect> kept = TowerLabels(point, toCome);
    for (const Ref<Health>& health : Scenes::FindAll<Health>()) {
        const Ref<Object>& bar = health->HealthBar;
        if (!bar || !bar->ActiveInHierarchy()) continue;
        if (const std::optional<Rect> area = DrawnArea(*bar)) kept.push_back(*area);
    }
    for (const Ref<TimerUIDisplay>& dial : Scenes::FindAll<TimerUIDisplay>()) {
        if (!dial->GetObject().ActiveInHierarchy()) continue;
        if (const std::optional<Rect> area = DrawnArea(dial->GetObject())) kept.push_back(*area);
    }
    return kept;
}

/// What is drawn over the battlefield and would hide a text under it: the hand, the players' names, the clock, and the
/// guide while it speaks.
std::vector<Rect> InterfaceOverTheField(const Camera* view) {
    std::vector<Rect> over;
    if (!view) return over;
    if (const std::optional<Rect> hand = UnderTheHand(*view)) over.push_back(*hand);
    std::ranges::copy(UnderTheNames(*view), std::back_inserter(over));
    std::ranges::copy(UnderTheClock(*view), std::back_inserter(over));
    std::ranges::copy(UnderTheGuide(*view), std::back_inserter(over));
    return over;
}

/// All that a text covers on its way up from a point.
Rect Sweep(Vec2 point, Vec2 textSize, WorldMessagePopUp::Rise rise) {
    const Vec2 half = textSize / 2;
    return Rect::FromMinMax({point.x - half.x, point.y + rise.from - half.y},
                            {point.x + half.x, point.y + rise.to + half.y});
}

/// Moved up, or down, only as far as it takes for the whole rise to pass what it overlaps.
Vec2 Shifted(Vec2 at, Vec2 textSize, WorldMessagePopUp::Rise rise, std::span<const Rect> kept, bool up) {
    for (std::size_t pass = 0; pass <= kept.size(); ++pass) {
        const Rect sweep = Sweep(at, textSize, rise).Expanded(kClearance);
        std::optional<float> past;
        for (const Rect part : kept) {
            if (!part.Overlaps(sweep)) continue;
            const float edge = up ? part.YMax() : part.YMin();
            past = !past ? edge : up ? std::max(*past, edge) : std::min(*past, edge);
        }
        if (!past) break;
        at.y += up ? *past - sweep.YMin() : *past - sweep.YMax();
    }
    return at;
}

}  // namespace

TARNEX_REGISTER(WorldMessagePopUp);

void WorldMessagePopUp::Describe(Type<WorldMessagePopUp>& type) {
    type.Field<&WorldMessagePopUp::errorColor>("errorColor")
        .Field<&WorldMessagePopUp::worldMessagePoolId>("worldMessagePoolId")
        .Field<&WorldMessagePopUp::riseFrom>("riseFrom")
        .Field<&WorldMessagePopUp::riseTo>("riseTo");
}

void WorldMessagePopUp::OnStart() {
    pool = Singletons().Get<PoolManager>()->GetPool(worldMessagePoolId);
    Singletons().Register(this);
}

void WorldMessagePopUp::ShowMessage(const Ref<ContentId>& content, Vec2 position, Color color, const Ref<PoolId>& look,
                                    float mostLift) {
    EndNear(content, position);
    const Ref<ObjectPoolQueue> from = look ? Singletons().Get<PoolManager>()->GetPool(look) : pool;
    const Ref<Object> message = from->DequeueGameObject();
    AudioManager::PostEvent("Play_trx_ui_error", &GetObject());
    const auto label = message->GetComponent<LocalizedTextSetter>(Reach::Children);
    label->SetContentId(content);
    label->ForceRender();
    const Ref<WorldText> text = label->GetComponent<WorldText>();
    text->SetColor(color);
    const Vec2 size = text->PreferredSize();
    const Ref<Camera> camera = Camera::Main();
    const Rect view = camera ? camera->VisibleRect() : Rect::FromCenter(position, {1e6f, 1e6f});
    const std::vector<Rect> over = InterfaceOverTheField(camera.Get());
    std::vector<Rect> kept = LabelsOnTheField(position);
    kept.insert(kept.end(), over.begin(), over.end());
    const std::size_t fixedCount = kept.size();
    // A text keeps clear of the others still up, such as another tower's, which it would otherwise be drawn over.
    for (const Shown& other : shown) {
        if (other.play.IsRunning()) kept.push_back(other.swept);
    }
    const Rise rise{riseFrom, riseTo};
    const std::span<const Rect> fixed(kept.data(), fixedCount);
    // A text kept near its point, as a tower's word, that finds no place there clear of the labels that may come up
    // meanwhile keeps clear of those that show.
    std::optional<Vec2> near = PlaceClear(position, size, rise, fixed, view, mostLift);
    if (!near && mostLift < kInfinity) {
        std::vector<Rect> shownNow = LabelsOnTheField(position, false);
        shownNow.insert(shownNow.end(), over.begin(), over.end());
        near = PlaceClear(position, size, rise, shownNow, view, mostLift);
    }
    const Vec2 amongLabels = near ? *near : Place(position, size, rise, fixed, over, view, mostLift);
    // The others still up move the newest text only a short way from where it goes among the labels alone. Further,
    // it goes there and replaces the texts it would cover: kept clear of a refusal over a cluster at any length, a
    // tower's word came up some 16 units over its tower, and stood there alone once the refusal had gone.
    const std::optional<Vec2> clear = PlaceClear(position, size, rise, kept, view, mostLift);
    const Vec2 placed = clear && Distance(*clear, amongLabels) <= kShortMove ? *clear : amongLabels;
    const Rect swept = Sweep(placed, size, rise);
    std::erase_if(shown, [&](const Shown& other) {
        if (!other.play.IsRunning()) return true;
        if (!other.swept.Overlaps(swept.Expanded(kClearance))) return false;
        other.play.Stop();
        other.pool->EnqueueGameObject(other.message);
        return true;
    });
    message->SetPosition(placed);
    message->SetActive(true);
    // Where the text is drawn, which rises over the object's place: a trace of a text that a player didn't see says
    // where on the field to look for it.
    LogInfo("Showing '%' for % at %, its text first over % and rising through %, in the view %.",
            content ? content->Name() : std::string(), position, placed, Sweep(placed, size, {rise.from, rise.from}),
            swept, view);
    shown.push_back({message, from, content, position, size, mostLift, swept, StartSequence(Play(message, from))});
}

// What covers the field can come up after a text: the guide starts to speak just as the ship lands by itself, and its
// bubble hid the word why. A text under it moves to the nearest place that is read, as if it had come up then.
void WorldMessagePopUp::OnLateFrame() {
    if (std::ranges::none_of(shown, [](const Shown& each) { return each.play.IsRunning(); })) return;
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const std::vector<Rect> over = InterfaceOverTheField(camera.Get());
    const Rise rise{riseFrom, riseTo};
    const Rect view = camera->VisibleRect();
    for (Shown& text : shown) {
        const Rect near = text.swept.Expanded(kClearance);
        if (!text.play.IsRunning() || std::ranges::none_of(over, [&](Rect part) { return part.Overlaps(near); }))
            continue;
        std::vector<Rect> kept = LabelsOnTheField(text.point, false);
        kept.insert(kept.end(), over.begin(), over.end());
        for (const Shown& other : shown) {
            if (&other != &text && other.play.IsRunning()) kept.push_back(other.swept);
        }
        const Vec2 placed = Place(text.point, text.size, rise, kept, over, view, text.mostLift);
        // Where no place is clear of it either, the text stays put.
        if (Distance(placed, text.message->Position().XY()) < kClearance) continue;
        text.swept = Sweep(placed, text.size, rise);
        text.message->SetPosition(placed);
        LogInfo("Moving '%' for % clear of what came over it, to %, its text rising through %.",
                text.content ? text.content->Name() : std::string(), text.point, placed, text.swept);
    }
}

Vec2 WorldMessagePopUp::InsideView(Vec2 position, Vec2 textSize, float riseFrom, float riseTo, Rect view) {
    const Rect inner = view.Expanded(-kViewMargin);
    const Vec2 half = textSize * kPopScale / 2;
    // The lowest and highest the point may be: the text starts its rise at riseFrom and ends it at riseTo above it.
    const Vec2 low{inner.XMin() + half.x, inner.YMin() + half.y - riseFrom};
    const Vec2 high{inner.XMax() - half.x, inner.YMax() - half.y - riseTo};
    const auto fit = [](float value, float least, float most) {
        return least > most ? (least + most) / 2 : std::clamp(value, least, most);
    };
    return {fit(position.x, low.x, high.x), fit(position.y, low.y, high.y)};
}

Rect WorldMessagePopUp::ViewUnderTheTop(const Camera& camera) {
    const Rect view = camera.VisibleRect();
    float top = view.YMax();
    std::vector<Rect> bars = UnderTheNames(camera);
    std::ranges::copy(UnderTheClock(camera), std::back_inserter(bars));
    for (const Rect& bar : bars) {
        if (bar.YMax() > view.Center().y) top = std::min(top, bar.YMin());
    }
    return Rect::FromMinMax(view.Min(), {view.XMax(), std::max(top, view.YMin())});
}

Vec2 WorldMessagePopUp::Place(Vec2 point, Vec2 textSize, Rise rise, std::span<const Rect> kept,
                              std::span<const Rect> over, Rect view, float mostLift) {
    if (const std::optional<Vec2> clear = PlaceClear(point, textSize, rise, kept, view, mostLift)) return *clear;
    // Among crowded labels nothing near may be clear. Lifted past all of them, the text went up to the players' names
    // or the clock and, pushed back into the view, was hidden under them: it comes up over the labels instead, which
    // it is drawn over, still clear of what would hide it.
    if (const std::optional<Vec2> readable = PlaceClear(point, textSize, rise, over, view, mostLift)) return *readable;
    return InsideView(point, textSize, rise.from, rise.to, view);
}

std::optional<Vec2> WorldMessagePopUp::PlaceClear(Vec2 point, Vec2 textSize, Rise rise, std::span<const Rect> kept,
                                                  Rect view, float mostLift) {
    const auto clear = [&](Vec2 at) {
        const Rect sweep = Sweep(at, textSize, rise).Expanded(kClearance);
        return std::ranges::none_of(kept, [&](Rect part) { return part.Overlaps(sweep); });
    };
    const auto shifted = [&](Vec2 at, bool up) { return Shifted(at, textSize, rise, kept, up); };
    // A place that the view would cut off is moved into it, and then it may cover something again.
    const auto inView = [&](Vec2 at) -> std::optional<Vec2> {
        const Vec2 fitted = InsideView(at, textSize, rise.from, rise.to, view);
        return clear(fitted) ? std::optional(fitted) : std::nullopt;
    };

    // Among crowded towers the lifts past each bar add up, and a text far above its drop goes unseen by a player who
    // watches the drop. So the text may also hang to either side of the point, where the point stays under its width,
    // or go below the point; the nearest clear place is taken, above unless that takes a long lift.
    const float half = textSize.x / 2;
    const Vec2 below{point.x, point.y - kUnderPointer - rise.to - textSize.y / 2};
    std::optional<Vec2> best;
    float least = std::numeric_limits<float>::max();
    for (const float side : {0.0f, -0.5f, 0.5f, -0.9f, 0.9f}) {
        const Vec2 along{side * half, 0};
        const Vec2 up = shifted(point + along, true);
        const Vec2 down = shifted(below + along, false);
        const std::pair<Vec2, float> starts[] = {{up, up.y - point.y}, {down, kLongLift + below.y - down.y}};
        for (const auto& [start, cost] : starts) {
            if (std::abs(start.y - point.y) > mostLift) continue;
            const std::optional<Vec2> shown = inView(start);
            if (!shown || std::abs(shown->y - point.y) > mostLift) continue;
            const float moved = cost + std::abs(shown->x - point.x) / 4 + std::abs(shown->y - start.y);
            if (moved < least) {
                least = moved;
                best = shown;
            }
        }
    }
    return best;
}

void WorldMessagePopUp::Withdraw(const Ref<ContentId>& content, Vec2 position) { EndNear(content, position); }

bool WorldMessagePopUp::Shows(const Ref<ContentId>& content, Vec2 position) const {
    return std::ranges::any_of(shown, [&](const Shown& entry) {
        return entry.play.IsRunning() && entry.content == content && Distance(entry.point, position) < kSamePlace;
    });
}

void WorldMessagePopUp::EndNear(const Ref<ContentId>& content, Vec2 position) {
    std::erase_if(shown, [&](const Shown& entry) {
        if (!entry.play.IsRunning()) return true;
        if (entry.content != content || Distance(entry.point, position) >= kSamePlace) return false;
        entry.play.Stop();
        entry.pool->EnqueueGameObject(entry.message);
        return true;
    });
}

Sequence WorldMessagePopUp::Play(Ref<Object> message, Ref<ObjectPoolQueue> from) {
    const auto animator = message->GetComponent<Animator>();
    animator->SetTrigger("show");
    co_await Seconds(animator->ClipLength("WorldSpaceMessageShow").value_or(1));
    // Going back to the pool deactivates it, which resets the animator.
    from->EnqueueGameObject(message);
}

}  // namespace tarnex

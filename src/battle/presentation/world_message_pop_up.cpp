#include "battle/presentation/world_message_pop_up.h"

#include "battle/entities/health.h"
#include "engine/animation/animator.h"
#include "engine/graphics/camera.h"
#include "engine/text/world_text.h"
#include "localization/localized_text_setter.h"
#include "services/audio/audio_manager.h"
#include "services/pools.h"

namespace tarnex {
namespace {

/// Past the text's side, as far as a health bar reaches from its middle.
constexpr float kBarHalfWidth = 2;
/// Texts for points closer than this are for the same thing, such as one tower.
constexpr float kSamePlace = 2;
/// Between a text and the edge of the view.
constexpr float kViewMargin = 0.4f;

/// The point, moved up as far as it takes for a rising text of this size to pass over the health bars near it.
Vec2 ClearOfHealthBars(Vec2 position, Vec2 textSize, float riseFrom, float riseTo, float barHalfHeight) {
    const Vec2 half = textSize / 2;
    std::vector<Vec2> bars;
    for (const Ref<Health>& health : Scenes::FindAll<Health>()) {
        const Ref<Object>& bar = health->HealthBar;
        if (bar && bar->ActiveInHierarchy() && std::abs(bar->Position().x - position.x) < half.x + kBarHalfWidth) {
            bars.push_back(bar->Position().XY());
        }
    }
    // From the lowest up, so that a lift past one bar is checked against those above it.
    std::ranges::sort(bars, {}, &Vec2::y);
    for (const Vec2 bar : bars) {
        const bool covers = bar.y + barHalfHeight > position.y + riseFrom - half.y &&
                            bar.y - barHalfHeight < position.y + riseTo + half.y;
        if (covers) position.y = bar.y + barHalfHeight + half.y - riseFrom;
    }
    return position;
}

}  // namespace

TARNEX_REGISTER(WorldMessagePopUp);

void WorldMessagePopUp::Describe(Type<WorldMessagePopUp>& type) {
    type.Field<&WorldMessagePopUp::errorColor>("errorColor")
        .Field<&WorldMessagePopUp::worldMessagePoolId>("worldMessagePoolId")
        .Field<&WorldMessagePopUp::riseFrom>("riseFrom")
        .Field<&WorldMessagePopUp::riseTo>("riseTo")
        .Field<&WorldMessagePopUp::barHalfHeight>("barHalfHeight");
}

void WorldMessagePopUp::OnStart() {
    pool = Singletons().Get<PoolManager>()->GetPool(worldMessagePoolId);
    Singletons().Register(this);
}

void WorldMessagePopUp::ShowMessage(const Ref<ContentId>& content, Vec2 position, Color color) {
    EndNear(content, position);
    const Ref<Object> message = pool->DequeueGameObject();
    AudioManager::PostEvent("Play_trx_ui_error", &GetObject());
    const auto label = message->GetComponent<LocalizedTextSetter>(Reach::Children);
    label->SetContentId(content);
    label->ForceRender();
    const Ref<WorldText> text = label->GetComponent<WorldText>();
    text->SetColor(color);
    const Vec2 size = text->PreferredSize();
    Vec2 placed = ClearOfHealthBars(position, size, riseFrom, riseTo, barHalfHeight);
    // A tower at the edge of the field would have its text cut off by the edge of the window.
    if (const Ref<Camera> camera = Camera::Main())
        placed = InsideView(placed, size, riseFrom, riseTo, camera->VisibleRect());
    message->SetPosition(placed);
    message->SetActive(true);
    shown.push_back({message, content, position, StartSequence(Play(message))});
}

Vec2 WorldMessagePopUp::InsideView(Vec2 position, Vec2 textSize, float riseFrom, float riseTo, Rect view) {
    const Rect inner = view.Expanded(-kViewMargin);
    const Vec2 half = textSize / 2;
    // The lowest and highest the point may be: the text starts its rise at riseFrom and ends it at riseTo above it.
    const Vec2 low{inner.XMin() + half.x, inner.YMin() + half.y - riseFrom};
    const Vec2 high{inner.XMax() - half.x, inner.YMax() - half.y - riseTo};
    const auto fit = [](float value, float least, float most) {
        return least > most ? (least + most) / 2 : std::clamp(value, least, most);
    };
    return {fit(position.x, low.x, high.x), fit(position.y, low.y, high.y)};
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
        pool->EnqueueGameObject(entry.message);
        return true;
    });
}

Sequence WorldMessagePopUp::Play(Ref<Object> message) {
    const auto animator = message->GetComponent<Animator>();
    animator->SetTrigger("show");
    co_await Seconds(animator->ClipLength("WorldSpaceMessageShow").value_or(1));
    // Going back to the pool deactivates it, which resets the animator.
    pool->EnqueueGameObject(message);
}

}  // namespace tarnex

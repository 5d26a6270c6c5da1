#include "services/visuals/visual_animators.h"

#include "engine/animation/animator.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sprite_renderer.h"

namespace tarnex {

TARNEX_REGISTER(ColorAnimation);

void ColorAnimation::Describe(Type<ColorAnimation>& type) {
    type.Field<&ColorAnimation::sprite>("sprite")
        .Field<&ColorAnimation::r>("r")
        .Field<&ColorAnimation::g>("g")
        .Field<&ColorAnimation::b>("b")
        .Field<&ColorAnimation::a>("a");
}

void ColorAnimation::OnAfterAnimation() {
    if (!sprite) sprite = GetComponent<SpriteRenderer>();
    sprite->SetColor({r, g, b, a});
}

TARNEX_REGISTER(MaterialColourAnimator);

void MaterialColourAnimator::Describe(Type<MaterialColourAnimator>& type) {
    using Self = MaterialColourAnimator;
    type.Field<&Self::propertyName>("propertyName")
        .Field<&Self::renderQueue>("renderQueue")
        .Field<&Self::renderOverride>("renderOverride")
        .Field<&Self::color>("color")
        .Field<&Self::r>("r")
        .Field<&Self::g>("g")
        .Field<&Self::b>("b")
        .Field<&Self::a>("a");
}

void MaterialColourAnimator::OnCreate() {
    ZBBehaviour::OnCreate();
    render = renderOverride ? renderOverride : GetComponent<Renderer>();
    property = propertyName;
    Remember(render->OwnMaterial()->GetColor(property));
}

void MaterialColourAnimator::OnLateFrame() {
    constexpr float kTolerance = 0.001f;
    const Ref<Material> material = render->OwnMaterial();
    Color wanted = color;
    if (color == written) {
        const Color channels{r, g, b, a};
        bool changed = false;
        wanted = material->GetColor(property);
        for (int i = 0; i < 4; ++i) {
            if (std::abs(channels[i] - written[i]) <= kTolerance) continue;
            wanted[i] = channels[i];
            changed = true;
        }
        if (!changed) return;
    }
    Remember(wanted);
    material->renderQueue = renderQueue;
    material->SetColor(property, wanted);
}

void MaterialColourAnimator::Remember(Color value) {
    color = written = value;
    r = value.r;
    g = value.g;
    b = value.b;
    a = value.a;
}

TARNEX_REGISTER(MeshRendererColor);

void MeshRendererColor::Describe(Type<MeshRendererColor>& type) {
    type.Field<&MeshRendererColor::rend>("rend").Property<&MeshRendererColor::Color, &MeshRendererColor::SetColor>(
        "Color");
}

Ref<Material> MeshRendererColor::OwnMaterial() const {
    return (rend ? rend : GetComponent<MeshRenderer>())->OwnMaterial();
}

TARNEX_REGISTER(MeshRendererOffsetAnimator);

void MeshRendererOffsetAnimator::Describe(Type<MeshRendererOffsetAnimator>& type) {
    type.Field<&MeshRendererOffsetAnimator::offsetToAdd>("offsetToAdd")
        .Field<&MeshRendererOffsetAnimator::rend>("rend");
}

void MeshRendererOffsetAnimator::OnFrame() {
    if (!rend) rend = GetComponent<Renderer>();
    const Ref<Material> material = rend->OwnMaterial();
    const Vec2 offset = material->MainTextureOffset() + offsetToAdd * Time::Delta();
    const auto wrap = [](float value) { return std::abs(value) > 1 ? value - Sign(value) : value; };
    material->SetMainTextureOffset({wrap(offset.x), wrap(offset.y)});
}

TARNEX_REGISTER(SpriteAlphaAnimator);

void SpriteAlphaAnimator::Describe(Type<SpriteAlphaAnimator>& type) {
    type.Field<&SpriteAlphaAnimator::alpha>("alpha")
        .Field<&SpriteAlphaAnimator::sprite>("sprite")
        .Property<nullptr, &SpriteAlphaAnimator::SetAlpha>("Alpha");
}

void SpriteAlphaAnimator::OnFrame() {
    constexpr float kTolerance = 0.01f;
    if (!sprite) sprite = GetComponent<SpriteRenderer>();
    if (std::abs(sprite->GetColor().a - alpha) > kTolerance) sprite->SetColor(sprite->GetColor().WithAlpha(alpha));
}

float AnimatorUtil::GetAnimationLength(const Ref<Animator>& animator, std::string_view clipName) {
    return animator->ClipLength(clipName).value_or(1);
}

Sequence AnimatorUtil::WaitAnimationLength(Ref<Animator> animator) { co_await Seconds(animator->CurrentLength()); }

Sequence AnimatorUtil::WaitAnimationLengthAndDeactivate(Ref<Animator> animator) {
    return WaitAnimationLengthAndDeactivateDelayed(std::move(animator), 0);
}

Sequence AnimatorUtil::WaitAnimationLengthAndDeactivateDelayed(Ref<Animator> animator, float delay) {
    co_await Seconds(animator->CurrentLength() + delay);
    if (animator) animator->GetObject().SetActive(false);
}

}  // namespace tarnex

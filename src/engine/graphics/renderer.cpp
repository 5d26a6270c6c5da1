/*
 * Gives components their place in the drawing order and renderers their material. A layer name is
 * looked up in the project content and kept as an index in the component; sorting groups and
 * drawables join the draw order when enabled and leave it when disabled. A renderer paints with a
 * shared material until `OwnMaterial` swaps in a private copy.
 */
#include "engine/graphics/renderer.h"

#include <algorithm>
#include <set>

#include "base/log.h"
#include "engine/graphics/draw_order.h"
#include "engine/scene/content.h"

namespace tarnex {
namespace {

std::optional<int> FindSortingLayer(std::string_view name) {
    const Json& layers = Content::Project().Get("sortingLayers");
    for (int i = 0; i < static_cast<int>(layers.Size()); ++i) {
        if (layers[i].AsString() == name) return i;
    }
    return std::nullopt;
}

}  // namespace

int SortingLayerIndex(std::string_view name) {
    if (const std::optional<int> index = FindSortingLayer(name)) return *index;
    // Starting with "Default" in the set keeps a project without that layer free of warnings; the
    // fallback below is then index 0.
    static std::set<std::string, std::less<>> reported{"Default"};
    if (reported.emplace(name).second) EngineLog::Warning("There is no sorting layer " + std::string(name));
    return FindSortingLayer("Default").value_or(0);
}

TARNEX_REGISTER(Sorted);
TARNEX_REGISTER(SortingGroup);
TARNEX_REGISTER(Renderer);

void Sorted::Describe(Type<Sorted>& type) {
    type.Field<&Sorted::sortingLayer>("sortingLayer").Field<&Sorted::sortingOrder>("sortingOrder");
}

void Sorted::SetSortingLayer(std::string_view name) {
    if (name == sortingLayer) return;
    sortingLayer = name;
    // Marks the cached index as stale, so that the next `SortingLayerValue` looks the new name up.
    layerIndex = -1;
}

int Sorted::SortingLayerValue() const {
    if (layerIndex < 0) layerIndex = SortingLayerIndex(sortingLayer);
    return layerIndex;
}

void Sorted::OnValidate() {
    Check(sortingLayer == "Default" || FindSortingLayer(sortingLayer), "there is no sorting layer " + sortingLayer);
}

void SortingGroup::OnEnable() { DrawOrder::Instance().Add(*this); }

void SortingGroup::OnDisable() { DrawOrder::Instance().Remove(*this); }

void Drawable::OnEnable() { DrawOrder::Instance().Add(*this); }

void Drawable::OnDisable() { DrawOrder::Instance().Remove(*this); }

void Renderer::Describe(Type<Renderer>& type) {
    type.Field<&Renderer::material>("material").Field<&Renderer::maskInteraction>("maskInteraction");
}

void Renderer::SetSharedMaterial(Ref<Material> shared) { material = std::move(shared); }

Ref<Material> Renderer::OwnMaterial() {
    // Comparing with the earlier copy lets repeated calls return it, while a material shared since
    // then differs from it and is cloned afresh.
    if (!material || material != ownMaterial) {
        material = ownMaterial = material ? Assets::Clone(material) : Assets::Create<Material>("Standard");
    }
    return material;
}

int Renderer::RenderQueue() const { return material ? material->renderQueue : Material::kDefaultQueue; }

Paint Renderer::PaintWith(const Texture* texture) const {
    // The paint points at this renderer's own property block, so it must not outlive the renderer.
    return {texture, material.Get(), properties.Properties().empty() ? nullptr : &properties};
}

}  // namespace tarnex

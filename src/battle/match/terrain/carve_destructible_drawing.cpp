/*
 * Turns a surface's mask into what is drawn: a rectangle of two triangles over `alphaRect`, a
 * texture that mirrors the mask, and the material properties that line it up with `MainTex`.
 * `UvOf` serves both the mesh and the properties, so picture and mask stay aligned when the mask
 * covers only part of the original rectangle. `SetMaterialProperties` first calls
 * `DeserializeAlphaTex`, which copies just the texels in `alphaDirty`.
 */
#include <algorithm>

#include "battle/match/terrain/carve_destructible.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/texture.h"

namespace tarnex {
namespace {

/// The texture coordinates of `part`, when `whole` shows `wholeUv`.
Rect UvOf(Rect part, Rect whole, Rect wholeUv) {
    // If `whole` is 10 wide and shows 0 to 0.5, a `part` from 5 to 10 starts at 0.25 and is 0.25
    // wide.
    return {wholeUv.PointAt(DivideOrZero(part.Min() - whole.Min(), whole.Size())),
            wholeUv.Size() * DivideOrZero(part.Size(), whole.Size())};
}

std::vector<Vec2> CornersOf(Rect rect) { return {rect.Min(), rect.PointAt({1, 0}), rect.PointAt({0, 1}), rect.Max()}; }

}  // namespace

void CarveDestructible::SetColor(Color value) {
    color = value;
    if (mesh) mesh->colors.assign(4, color);
}

void CarveDestructible::UpdateMesh() {
    if (!meshRenderer) return;
    if (!MainTex) {
        meshRenderer->mesh = nullptr;
        return;
    }
    if (!mesh) mesh = Assets::Create<Mesh>("Destructible Mesh");
    // Both triangles wind the same way and share the diagonal from corner 1 to corner 2, so this
    // depends on the order in `CornersOf`.
    mesh->triangles = {0, 2, 1, 3, 1, 2};
    mesh->positions = CornersOf(alphaRect);
    mesh->uvs = CornersOf(UvOf(alphaRect, originalRect, textureRect));
    mesh->colors.assign(4, color);
    meshRenderer->mesh = mesh;
}

Ref<Texture> CarveDestructible::DeserializeAlphaTex() {
    // Comes before the validity check, so that a mask that has become invalid also gives up a
    // texture of another size.
    if (alphaTex && (alphaTex->Width() != mask.width || alphaTex->Height() != mask.height)) {
        Destroy(std::exchange(alphaTex, nullptr));
    }
    if (!AlphaIsValid()) return nullptr;
    if (!alphaTex) {
        const Texture::Layout layout{mask.width, mask.height, Texture::Format::Alpha};
        alphaTex = Assets::Create<Texture>("Destructible Alpha", layout);
        alphaDirty = mask.Whole();
    }
    // Taking the rectangle also clears it, so a second call without changes copies nothing. In a
    // mask 100 wide, a change from (10, 2) to (14, 5) copies 4 texels each at 210, 310 and 410.
    if (const CarveRect dirty = std::exchange(alphaDirty, {}); dirty.IsSet()) {
        const std::span<std::uint8_t> texels = alphaTex->Edit({dirty.MinX, dirty.MinY, dirty.SizeX(), dirty.SizeY()});
        for (int y = dirty.MinY; y < dirty.MaxY; ++y) {
            const std::size_t first = static_cast<std::size_t>(y) * mask.width + dirty.MinX;
            std::copy_n(&mask.data[first], dirty.SizeX(), &texels[first]);
        }
    }
    return alphaTex;
}

void CarveDestructible::SetMaterialProperties() {
    static const PropertyId kMainTex = "_MainTex", kAlphaTex = "_AlphaTex", kAlphaScale = "_AlphaScale",
                            kAlphaOffset = "_AlphaOffset", kAlphaSharpness = "_AlphaSharpness";
    static PropertyBlock block;
    if (!DeserializeAlphaTex() || !MainTex) return;

    const Rect uv = UvOf(alphaRect, originalRect, textureRect);
    const Vec2 alphaScale = DivideOrZero(Vec2::One(), uv.Size());
    // Picture texels per mask texel: half of a picture 256 wide over a mask 64 wide gives 2, which
    // doubles the sharpness.
    const float alphaRatio = uv.width * MainTex->Width() / mask.width;
    block.SetTexture(kMainTex, MainTex);
    block.SetTexture(kAlphaTex, alphaTex);
    block.SetVector(kAlphaScale, {alphaScale.x, alphaScale.y, 0, 0});
    block.SetVector(kAlphaOffset, {uv.x, uv.y, 0, 0});
    block.SetFloat(kAlphaSharpness, AutoSharpen ? Sharpness * alphaRatio : Sharpness);
    meshRenderer->SetPropertyBlock(block);
    // The block is shared by all surfaces, so nothing of this one may stay in it.
    block.ClearProperties();
}

}  // namespace tarnex

#pragma once

#include <optional>
#include <vector>

#include "battle/match/terrain/carve_floodfill.h"
#include "engine/scene/scene.h"

namespace tarnex {

class Mesh;
class MeshRenderer;
class Sprite;
class Texture;

/// Where a surface looks for ground that a stamp has cut loose: nowhere, everywhere, or around the stamp.
enum class SplitType { None, Whole, Local };
TARNEX_ENUM(SplitType, None, Whole, Local);

/// A piece of ground: a picture that shows where its mask is solid, and that stamps cut holes into. In content, put it
/// beside a `SpriteRenderer`, which it replaces; the sprite's alpha becomes the mask.
class CarveDestructible : public Component {
public:
    static void Describe(Type<CarveDestructible>& type);

    /// The enabled surfaces, in the order of enabling.
    [[nodiscard]] static const std::vector<Ref<CarveDestructible>>& AllDestructibles();

    /// Maps a stamp's unit square onto a rectangle of `size` around `position`.
    [[nodiscard]] static Mat4 CalculateStampMatrix(Vec2 position, Vec2 size, float angle);
    /// Stamps the surfaces on these layers, newest first; each is finished, colliders and all, before the next. The
    /// texture of the very first stamp serves all later ones. `position` and `size` go to `OnAlphaDataModified`.
    static Sequence StampAll(Mat4 matrix, Ref<Texture> stampTex, float hardness, Vec2 position, Vec2 size,
                             LayerMask layerMask);
    static SequenceHandle StampAll(Vec2 position, Vec2 size, float angle, const Ref<Texture>& stampTex, float hardness,
                                   LayerMask layerMask);

    /// A stamp with its beginning and its end.
    Sequence DoAlphaModifications(Mat4 matrix, Ref<Texture> stampTex, float hardness, Vec2 position, Vec2 size);
    void BeginAlphaModifications() { alphaModified.Clear(); }
    Sequence Stamp(Mat4 stampMatrix, Ref<Texture> stampTex, float hardness);
    Sequence Stamp(Vec2 position, Vec2 size, float angle, const Ref<Texture>& stampTex, float hardness);
    Sequence Slice(Vec2 start, Vec2 end, float thickness, const Ref<Texture>& stampTex, float hardness);
    void EndAlphaModifications(Vec2 position, Vec2 size);

    void ReplaceWith(const Sprite& sprite);
    /// At one texel a unit, around the origin.
    void ReplaceWith(const Ref<Texture>& texture);
    /// An invalid mask is ignored.
    void ReplaceAlphaWith(AlphaMask replacement);
    /// Makes `subset` the whole mask, covering only what `rect` covered.
    void SubsetAlphaWith(AlphaMask subset, const CarveRect& rect);
    void UpdateAlpha(const AlphaMask& patch, const CarveRect& rect);

    bool TrySplit();
    bool TryLocalSplit(const CarveRect& rect);
    /// Gives each group a copy of this object. This keeps the largest, or else all but what the border group replaces.
    void Split(const std::optional<CarveSplitGroup>& borderGroup, std::vector<CarveSplitGroup> groups);
    [[nodiscard]] bool IsSplitting() const { return splitting; }

    [[nodiscard]] const AlphaMask& Mask() const { return mask; }
    [[nodiscard]] bool AlphaIsValid() const { return mask.IsValid(); }
    [[nodiscard]] float SampleAlpha(int index) const { return AlphaMask::ToFloat(At(mask.data, index)); }
    void WriteAlpha(int index, float alpha);
    /// Of solid texels.
    [[nodiscard]] int AlphaCount() const;
    [[nodiscard]] int OriginalAlphaCount() const;
    [[nodiscard]] float RemainingAlpha() const;

    /// What the mask covers, in the object's space.
    [[nodiscard]] Rect AlphaRect() const { return alphaRect; }
    [[nodiscard]] Mat4 AlphaToWorldMatrix() const;
    [[nodiscard]] Mat4 WorldToAlphaMatrix() const;

    [[nodiscard]] float Damage() const { return damage; }
    void SetDamage(float value);
    void AddDamage(int amount) { SetDamage(damage + amount); }
    void RemoveDamage(int amount) { SetDamage(damage - amount); }

    [[nodiscard]] Color GetColor() const { return color; }
    void SetColor(Color value);
    void UpdateMesh();
    /// Brings the mask's texture up to date by copying only what changed. None while the mask is invalid.
    Ref<Texture> DeserializeAlphaTex();

    WiredEvent<> OnAlphaDataReplaced;
    /// With the changed texels, and the stamp's position and size in the world.
    WiredEvent<CarveRect, Vec2, Vec2> OnAlphaDataModified;
    WiredEvent<CarveRect> OnAlphaDataSubset;
    /// With the old and the new damage.
    WiredEvent<float, float> OnDamageChanged;
    WiredEvent<> OnStartSplit;
    WiredEvent<std::vector<Ref<CarveDestructible>>> OnEndSplit;

    Ref<Texture> MainTex;
    bool Indestructible = false;
    bool RecordAlphaCount = true;
    bool AutoSharpen = true;
    float Sharpness = 1;
    SplitType AutoSplit = SplitType::None;
    /// Islands of this many texels or fewer vanish in a split.
    int MinSplitPixels = 5;
    int LocalSplitExpand = 20;
    bool FeatherSplit = true;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void TakeOverSpriteRenderer();
    void ReplaceWith(const Ref<Texture>& texture, const CarveRect& region, Rect localRect);
    void MarkChanged(const CarveRect& rect);
    Ref<CarveDestructible> MakeEmptyCopy();
    void SetMaterialProperties();

    AlphaMask mask;
    /// Rises with every change, so that a cut can tell that it started from an older mask.
    std::uint32_t maskVersion = 0;
    /// For a copy that has no mask yet: the size of the one that its `alphaRect` belongs to.
    Vec2 alphaSize;
    mutable std::optional<int> alphaCount;
    mutable std::optional<int> originalAlphaCount;
    CarveRect alphaModified;
    CarveRect alphaDirty;
    float damage = 0;
    bool splitting = false;

    Color color = Color::White();
    /// The part of `MainTex` that is shown, in fractions, and where all of that lies in the object's space.
    Rect textureRect{0, 0, 1, 1};
    Rect originalRect;
    Rect alphaRect;
    Ref<Texture> alphaTex;
    Ref<Mesh> mesh;
    Ref<MeshRenderer> meshRenderer;
};

/// Hands the drawing order of a surface's former sprite to its mesh.
class CarveSorter : public Component {
public:
    static void Describe(Type<CarveSorter>& type);

    std::string SortingLayer = "Default";
    int SortingOrder = 0;

private:
    void OnCreate() override;
};

}  // namespace tarnex

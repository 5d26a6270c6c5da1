/*
 * Holds a surface's alpha mask, lets stamps lower it, and breaks the surface up when ground comes
 * apart. StampAll runs DoAlphaModifications on the surfaces that fit: Stamp computes a StampCut,
 * on a worker if threading is on, pastes it and gathers the touched area in alphaModified;
 * EndAlphaModifications then either splits or fires OnAlphaDataModified. Code that changes the
 * mask raises maskVersion, by which a running cut notices that its copy is out of date. Mask
 * events fire after mask and alphaRect agree, because the colliders read both in their handlers.
 */
#include "battle/match/terrain/carve_destructible.h"

#include <algorithm>
#include <ranges>

#include "battle/match/app.h"
#include "battle/match/terrain/carve_collider.h"
#include "battle/match/terrain/carve_work.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "foundation/zb_log.h"

namespace tarnex {
namespace {

constexpr std::string_view kDefaultMaterial = "Materials/Terrain";

std::vector<Ref<CarveDestructible>> allDestructibles;
std::optional<AlphaMask> stampTexCache;
const FrameTask kReset(Phase::Reset, [] { stampTexCache.reset(); });

CarveRect WholeOf(const Texture& texture) { return {0, texture.Width(), 0, texture.Height()}; }

AlphaMask AlphaOf(const Texture& texture, const CarveRect& region) {
    const std::span<const std::uint8_t> texels = texture.Texels();
    const std::size_t stride = texture.GetLayout().format == Texture::Format::Alpha ? 1 : 4;
    AlphaMask alpha = AlphaMask::Filled(region.SizeX(), region.SizeY());
    for (int y = 0; y < alpha.height; ++y) {
        const std::size_t first = static_cast<std::size_t>(region.MinY + y) * texture.Width() + region.MinX;
        // Alpha is the last byte of a texel: texel 0 ends at byte 3 with four bytes each, and at
        // byte 0 with one.
        for (int x = 0; x < alpha.width; ++x) alpha.At(x, y) = texels[(first + x + 1) * stride - 1];
    }
    if (App::IsServer()) texture.DropTexels();
    return alpha;
}

}  // namespace

TARNEX_REGISTER(CarveDestructible);

void CarveDestructible::Describe(Type<CarveDestructible>& type) {
    using Self = CarveDestructible;
    type.Field<&Self::OnAlphaDataReplaced>("OnAlphaDataReplaced")
        .Field<&Self::OnAlphaDataModified>("OnAlphaDataModified")
        .Field<&Self::OnAlphaDataSubset>("OnAlphaDataSubset")
        .Field<&Self::OnDamageChanged>("OnDamageChanged")
        .Field<&Self::OnStartSplit>("OnStartSplit")
        .Field<&Self::OnEndSplit>("OnEndSplit")
        .Field<&Self::MainTex>("MainTex")
        .Field<&Self::Indestructible>("Indestructible")
        .Field<&Self::RecordAlphaCount>("RecordAlphaCount")
        .Field<&Self::AutoSharpen>("AutoSharpen")
        .Field<&Self::Sharpness>("Sharpness")
        .Field<&Self::AutoSplit>("AutoSplit")
        .Field<&Self::MinSplitPixels>("MinSplitPixels")
        .Field<&Self::LocalSplitExpand>("LocalSplitExpand")
        .Field<&Self::FeatherSplit>("FeatherSplit")
        .Field<&Self::color>("color")
        .Field<&Self::damage>("damage")
        .Field<&Self::textureRect>("textureRect")
        .Field<&Self::originalRect>("originalRect")
        .Field<&Self::alphaRect>("alphaRect");
}

const std::vector<Ref<CarveDestructible>>& CarveDestructible::AllDestructibles() { return allDestructibles; }

void CarveDestructible::OnCreate() {
    meshRenderer = GetComponent<MeshRenderer>();
    if (!meshRenderer) meshRenderer = GetObject().AddComponent<MeshRenderer>();
    if (!meshRenderer->SharedMaterial()) meshRenderer->SetSharedMaterial(Assets::Load<Material>(kDefaultMaterial));
    meshRenderer->onBeforeDraw += {this, &CarveDestructible::SetMaterialProperties};
    // Needs the mesh renderer from above, because the CarveSorter that it adds looks it up in its
    // own OnCreate.
    TakeOverSpriteRenderer();
    UpdateMesh();
}

void CarveDestructible::TakeOverSpriteRenderer() {
    const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>();
    if (!renderer) return;
    const Ref<Sprite> sprite = renderer->GetSprite();
    GetObject().AddComponent<CarveSorter>([&](CarveSorter& sorter) {
        sorter.SortingLayer = renderer->SortingLayer();
        sorter.SortingOrder = renderer->SortingOrder();
    });
    // The sprite and the sorting values are read before this, as the renderer is gone afterwards.
    DestroyNow(renderer);
    if (sprite) ReplaceWith(*sprite);
}

void CarveDestructible::OnEnable() { allDestructibles.emplace_back(this); }

void CarveDestructible::OnDisable() { std::erase(allDestructibles, Ref<CarveDestructible>(this)); }

void CarveDestructible::OnDestroy() {
    Destroy(alphaTex);
    Destroy(mesh);
}

// Applied from right to left: the unit square is centred on the origin, scaled, turned and moved.
// At position (10, 0), size (4, 2) and angle 0, the corner (1, 1) goes to (0.5, 0.5), (2, 1) and
// then (12, 1).
Mat4 CarveDestructible::CalculateStampMatrix(Vec2 position, Vec2 size, float angle) {
    return Mat4::Translate(position) * Mat4::Rotate(Quat::Euler(0, 0, angle)) * Mat4::Scale({size, 1}) *
           Mat4::Translate({-0.5f, -0.5f, 0});
}

Sequence CarveDestructible::StampAll(Mat4 matrix, Ref<Texture> stampTex, float hardness, Vec2 position, Vec2 size,
                                     LayerMask layerMask) {
    // A copy, because the pieces that this stamp splits off must not take it a second time.
    const std::vector<Ref<CarveDestructible>> surfaces = allDestructibles;
    for (const Ref<CarveDestructible>& surface : surfaces | std::views::reverse) {
        // The loop suspends between surfaces, so one in the copied list may have been destroyed or
        // disabled since.
        if (!surface || !surface->IsActiveAndEnabled() || surface->Indestructible) continue;
        if (!layerMask.Contains(surface->GetObject().Layer())) continue;
        surface->StartSequence(surface->DoAlphaModifications(matrix, stampTex, hardness, position, size));
        // With threading on, the next surface waits until no carving work is left; without it the
        // condition holds at once.
        co_await Until([] { return !CarvePolygonCollider::DoThreadedCarve() || CarveProcess::Processes() == 0; });
    }
}

SequenceHandle CarveDestructible::StampAll(Vec2 position, Vec2 size, float angle, const Ref<Texture>& stampTex,
                                           float hardness, LayerMask layerMask) {
    const Mat4 matrix = CalculateStampMatrix(position, size, angle);
    return StartUnhosted(StampAll(matrix, stampTex, hardness, position, size, layerMask));
}

Sequence CarveDestructible::DoAlphaModifications(Mat4 matrix, Ref<Texture> stampTex, float hardness, Vec2 position,
                                                 Vec2 size) {
    BeginAlphaModifications();
    co_await Stamp(matrix, stampTex, hardness);
    EndAlphaModifications(position, size);
}

Sequence CarveDestructible::Stamp(Mat4 stampMatrix, Ref<Texture> stampTex, float hardness) {
    const CarveProcess stamping(CarveProcess::StampFunction);
    ZBLog::Assert(AlphaIsValid(), "Invalid alpha");
    ZBLog::Assert(stampTex, "stampTex was null");
    ZBLog::Assert(hardness >= 0, "hardness was < 0");
    if (!stampTexCache) stampTexCache = AlphaOf(*stampTex, WholeOf(*stampTex));

    const CarveProcess cutting(CarveProcess::StampThread);
    // Should the mask change while the worker is busy, its result is stale and the cut starts over.
    for (bool stale = true; stale;) {
        // Read before the cut copies the mask. WriteAlpha or a second stamp may raise maskVersion
        // during the wait below, and pasting the old copy would undo their work.
        const std::uint32_t version = maskVersion;
        // Built inside the loop, since a split can move alphaRect and so change the matrix. The
        // product takes the stamp's square to the world and then into the mask's square.
        StampCut cut(mask, *stampTexCache, WorldToAlphaMatrix() * stampMatrix, hardness);
        if (CarvePolygonCollider::DoThreadedCarve()) {
            co_await RunOnWorker([&cut] { cut.Run(); });
        } else {
            cut.Run();
        }
        stale = version != maskVersion;
        if (!stale && cut.Reach().IsSet()) {
            alphaModified.Add(mask.Paste(cut.Result(), cut.Reach()));
            ++maskVersion;
        }
    }
}

Sequence CarveDestructible::Stamp(Vec2 position, Vec2 size, float angle, const Ref<Texture>& stampTex, float hardness) {
    return Stamp(CalculateStampMatrix(position, size, angle), stampTex, hardness);
}

Sequence CarveDestructible::Slice(Vec2 start, Vec2 end, float thickness, const Ref<Texture>& stampTex, float hardness) {
    // From (0, 0) to (6, 0) with thickness 1 this is a stamp of 6 by 1 centred on (3, 0).
    return Stamp((start + end) / 2, {Distance(start, end), thickness}, (end - start).Angle(), stampTex, hardness);
}

void CarveDestructible::EndAlphaModifications(Vec2 position, Vec2 size) {
    const CarveProcess ending(CarveProcess::EndAlphaModFunction);
    if (!alphaModified.IsSet()) return;
    MarkChanged(alphaModified);
    // Once a split returns true, its pieces are made and reported, and the rectangle may belong to
    // a mask that has been replaced, so OnAlphaDataModified is skipped.
    if (AutoSplit == SplitType::Local && TryLocalSplit(alphaModified)) return;
    if (AutoSplit == SplitType::Whole && TrySplit()) return;
    OnAlphaDataModified.Fire(alphaModified, position, size);
}

// alphaCount is only forgotten here; AlphaCount counts again when it is next asked.
void CarveDestructible::MarkChanged(const CarveRect& rect) {
    alphaDirty.Add(rect);
    alphaCount.reset();
    ++maskVersion;
}

void CarveDestructible::ReplaceWith(const Sprite& sprite) {
    const TexelRect& region = sprite.region;
    ReplaceWith(sprite.texture, {region.x, region.x + region.width, region.y, region.y + region.height},
                sprite.LocalRect());
}

void CarveDestructible::ReplaceWith(const Ref<Texture>& texture) {
    ReplaceWith(texture, WholeOf(*texture), Rect::FromCenter({}, Vec2(texture->Width(), texture->Height())));
}

void CarveDestructible::ReplaceWith(const Ref<Texture>& texture, const CarveRect& region, Rect localRect) {
    // Rejects a region that sticks out: on a texture 64 wide, [32, 80) overlaps as [32, 64) and
    // differs.
    if (!texture || !region.IsSet() || WholeOf(*texture).Overlap(region) != region) return;
    const Vec2 size(texture->Width(), texture->Height());
    MainTex = texture;
    originalRect = alphaRect = localRect;
    textureRect = {DivideOrZero(Vec2(region.MinX, region.MinY), size),
                   DivideOrZero(Vec2(region.SizeX(), region.SizeY()), size)};
    ReplaceAlphaWith(AlphaOf(*texture, region));
    UpdateMesh();
}

void CarveDestructible::ReplaceAlphaWith(AlphaMask replacement) {
    if (!replacement.IsValid()) return;
    mask = std::move(replacement);
    alphaSize = Vec2(mask.width, mask.height);
    // The old rectangle was measured in the old mask and may not fit the new one.
    alphaDirty.Clear();
    MarkChanged(mask.Whole());
    // Must follow MarkChanged, or AlphaCount could return the old mask's cached number. Without
    // RecordAlphaCount it is left open until OriginalAlphaCount is first called.
    originalAlphaCount = RecordAlphaCount ? std::optional(AlphaCount()) : std::nullopt;
    OnAlphaDataReplaced.Fire();
}

void CarveDestructible::SubsetAlphaWith(AlphaMask subset, const CarveRect& rect) {
    Check(subset.IsValid() && subset.width == rect.SizeX() && subset.height == rect.SizeY(), "Invalid subset data");
    // The size of one texel in local units, taken before alphaSize changes. An alphaRect 10 wide
    // from 0 with 100 texels gives 0.1, so a subset of [40, 60) gets a rectangle 2 wide from 4 and
    // the ground stays where it was.
    const Vec2 texel = DivideOrZero(alphaRect.Size(), alphaSize);
    mask = std::move(subset);
    alphaSize = Vec2(mask.width, mask.height);
    alphaRect = {alphaRect.Min() + texel * Vec2(rect.MinX, rect.MinY), texel * alphaSize};
    UpdateMesh();
    alphaDirty.Clear();
    MarkChanged(mask.Whole());
    OnAlphaDataSubset.Fire(rect);
}

void CarveDestructible::UpdateAlpha(const AlphaMask& patch, const CarveRect& rect) {
    if (!AlphaIsValid()) return ZBLog::LogError("Alpha is not valid");
    if (!patch.IsValid() || patch.width != rect.SizeX() || patch.height != rect.SizeY()) {
        return ZBLog::LogError("New alpha data is null or invalid size % - % - %", patch.data.size(), rect.SizeX(),
                               rect.SizeY());
    }
    // Replaces what alphaModified held, unlike Stamp and WriteAlpha, which add to it.
    alphaModified = mask.Paste(patch, rect);
    if (!alphaModified.IsSet()) return;
    MarkChanged(alphaModified);
    OnAlphaDataModified.Fire(alphaModified, {}, {});
}

// Row by row: at a width of 64, index 130 is column 2 of row 2. No event fires and a cached count
// stays, so EndAlphaModifications must follow to publish the change.
void CarveDestructible::WriteAlpha(int index, float alpha) {
    At(mask.data, index) = AlphaMask::ToByte(alpha);
    alphaModified.Add(index % mask.width, index / mask.width);
    ++maskVersion;
}

bool CarveDestructible::TrySplit() {
    // Listeners run inside Split, and a change that they make must not start another one.
    if (splitting) return false;
    Check(AlphaIsValid(), "Invalid alpha");
    CarveFloodfill search(mask, mask.Whole());
    if (search.Islands().size() < 2) return false;
    std::vector<CarveSplitGroup> groups = search.TakeGroups(MinSplitPixels, FeatherSplit);
    if (groups.empty()) return false;
    Split(std::nullopt, std::move(groups));
    return true;
}

bool CarveDestructible::TryLocalSplit(const CarveRect& rect) {
    if (splitting) return false;
    Check(AlphaIsValid(), "Invalid alpha");
    const CarveRect window = mask.Whole().Overlap(rect.Grown(LocalSplitExpand));
    Check(window.IsSet(), "Split rect does no overlap alpha");
    CarveFloodfill search(mask, window);
    std::vector<CarveSplitGroup> groups = search.TakeGroups(MinSplitPixels, FeatherSplit);
    if (groups.empty()) return false;
    Split(search.BorderGroup(), std::move(groups));
    return true;
}

void CarveDestructible::Split(const std::optional<CarveSplitGroup>& borderGroup, std::vector<CarveSplitGroup> groups) {
    if (groups.empty()) return;
    // Clears splitting on each way out, so an exception cannot block later splits.
    struct Splitting {
        bool& flag;
        ~Splitting() { flag = false; }
    } const scope{splitting = true};
    OnStartSplit.Fire();

    // Stable, so that every peer makes the same pieces in the same order.
    std::ranges::stable_sort(groups, std::greater(), [](const CarveSplitGroup& group) { return group.Pixels.size(); });
    std::vector<Ref<CarveDestructible>> clones;
    // Goes from smallest to largest, so that this object, which may keep the largest group, comes
    // last: SubsetAlphaWith replaces the mask that CutFrom reads for the others.
    for (const CarveSplitGroup& group : groups | std::views::reverse) {
        const bool stays = !borderGroup && &group == &groups.front();
        clones.push_back(stays ? Ref<CarveDestructible>(this) : MakeEmptyCopy());
        clones.back()->SubsetAlphaWith(group.CutFrom(mask), group.Rect);
    }
    if (borderGroup) {
        // Comes after the loop for the same reason: it writes into the mask that the pieces are
        // cut from.
        UpdateAlpha(borderGroup->CutFrom(mask), borderGroup->Rect);
        clones.emplace_back(this);
    }
    OnEndSplit.Fire(clones);
}

Ref<CarveDestructible> CarveDestructible::MakeEmptyCopy() {
    const Ref<CarveDestructible> copy = Instantiate(Ref<CarveDestructible>(this), GetObject().Parent());
    copy->GetObject().SetName(ObjectName());
    // Describe lists neither of these two, so they are handed over by hand. SubsetAlphaWith
    // divides by alphaSize, and at zero the piece's rectangle would have no size.
    copy->alphaSize = alphaSize;
    copy->originalAlphaCount = originalAlphaCount;
    return copy;
}

int CarveDestructible::AlphaCount() const {
    if (!alphaCount) alphaCount = mask.CountSolid();
    return *alphaCount;
}

int CarveDestructible::OriginalAlphaCount() const {
    // Without a recorded count the first call sets the mark: asked at 400 solid texels and again
    // at 300, RemainingAlpha gives 1 and then 0.75.
    if (!originalAlphaCount) originalAlphaCount = AlphaCount();
    return *originalAlphaCount;
}

float CarveDestructible::RemainingAlpha() const {
    return DivideOrZero(static_cast<float>(AlphaCount()), static_cast<float>(OriginalAlphaCount()));
}

Mat4 CarveDestructible::AlphaToWorldMatrix() const {
    return GetObject().LocalToWorld() * Mat4::Translate(alphaRect.Min()) * Mat4::Scale({alphaRect.Size(), 1});
}

Mat4 CarveDestructible::WorldToAlphaMatrix() const {
    return Mat4::Scale({DivideOrZero(Vec2::One(), alphaRect.Size()), 1}) * Mat4::Translate(-alphaRect.Min()) *
           GetObject().LocalToWorld().Inverse();
}

void CarveDestructible::SetDamage(float value) {
    if (Indestructible || value == damage) return;
    // The exchange stores the new value before the event fires, and listeners get the old one
    // first and the new one second.
    OnDamageChanged.Fire(std::exchange(damage, value), value);
}

TARNEX_REGISTER(CarveSorter);

void CarveSorter::Describe(Type<CarveSorter>& type) {
    type.Field<&CarveSorter::SortingLayer>("SortingLayer").Field<&CarveSorter::SortingOrder>("SortingOrder");
}

// The object must have its MeshRenderer already; CarveDestructible::OnCreate sees to that before
// it adds this.
void CarveSorter::OnCreate() {
    const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>();
    renderer->SetSortingLayer(SortingLayer);
    renderer->SetSortingOrder(SortingOrder);
}

}  // namespace tarnex

/*
 * Gathers vertices and indices into batches, each with one paint and one state of clip and mask.
 * The Add methods get their room from Reserve, which extends the last batch or opens a new one
 * when paint or state differ. A mask goes through BeginMask, its shapes, EndMask, its content and
 * PopMask, and clips nest by PushClip and PopClip. JoinApart can afterwards merge batches that
 * don't depend on each other's order. A returned span points into the shared vertex storage, so
 * fill it before adding more.
 */
#include "engine/graphics/draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/error.h"
#include "engine/graphics/texture.h"

namespace tarnex {
namespace {

constexpr std::array<std::uint32_t, 6> kQuad{0, 1, 2, 0, 2, 3};

/// Where a sprite is cut along one axis: in the rectangle, and in fractions of the sprite.
struct Cuts {
    std::array<float, 4> place;
    std::array<float, 4> fraction;
};

// Four cuts make three strips. Length 100 with borders of 20 gives 0, 20, 80 and 100. For length
// 30 the borders shrink by 30 / 40 to 15 each, and the middle strip vanishes. A negative length
// turns the borders' sign as well, which mirrors the sprite.
Cuts CutAxis(float start, float length, float pixels, float lowBorder, float highBorder, float borderScale) {
    const float borders = (lowBorder + highBorder) * borderScale;
    // Borders that don't fit shrink together.
    const float scale =
        std::copysign(borderScale, length) * (borders > std::abs(length) ? std::abs(length) / borders : 1);
    return {{start, start + lowBorder * scale, start + length - highBorder * scale, start + length},
            {0, lowBorder / pixels, 1 - highBorder / pixels, 1}};
}

}  // namespace

Affine2 Affine2::From(const Mat4& matrix) {
    return {matrix.Column(0).XY(), matrix.Column(1).XY(), matrix.Translation().XY()};
}

Rect Affine2::Around(const Rect& rect) const {
    // The box's width is the sum of what both axes contribute in x, and likewise its height in y.
    // A quarter turn swaps width and height.
    return Rect::FromCenter((*this)(rect.Center()), Abs(xAxis * rect.width) + Abs(yAxis * rect.height));
}

// The caller must append exactly newIndices indices afterwards, since the batch already counts
// them. Without indices no batch is opened, so each batch has at least one index.
std::span<Vertex> DrawList::Reserve(const Paint& paint, std::size_t newVertices, std::size_t newIndices) {
    if (newIndices > 0) {
        if (!batchOpen || batches.back().paint != paint || batches.back().state != state) {
            batches.push_back({paint, state, static_cast<std::uint32_t>(indices.size()), 0});
            batchOpen = true;
        }
        batches.back().indexCount += static_cast<std::uint32_t>(newIndices);
    }
    vertexCount += newVertices;
    // The storage grows ahead of vertexCount and stays large after Clear. Reserved vertices may
    // hold old values, so each has to be written.
    if (vertexCount > vertices.size()) vertices.resize(vertexCount * 2);
    return {vertices.data() + vertexCount - newVertices, newVertices};
}

std::span<Vertex> DrawList::AddQuads(const Paint& paint, std::size_t count) {
    // Taken before Reserve moves vertexCount. A quad that starts at 8 gets the indices 8, 9, 10,
    // 8, 10, 11.
    auto corner = static_cast<std::uint32_t>(vertexCount);
    const std::span<Vertex> room = Reserve(paint, count * 4, count * kQuad.size());
    for (; corner < vertexCount; corner += 4) {
        for (std::uint32_t index : kQuad) indices.push_back(corner + index);
    }
    return room;
}

std::span<Vertex> DrawList::AddTriangles(const Paint& paint, std::size_t count,
                                         std::span<const std::uint32_t> triangles) {
    // Indices count from this call's first vertex, so each must be below count; they are shifted
    // to the list's numbering below.
    Check(triangles.size() % 3 == 0 && (triangles.empty() || std::ranges::max(triangles) < count),
          "the triangles don't fit the vertices");
    const auto first = static_cast<std::uint32_t>(vertexCount);
    const std::span<Vertex> room = Reserve(paint, count, triangles.size());
    for (std::uint32_t index : triangles) indices.push_back(first + index);
    return room;
}

void DrawList::AddSprite(const Sprite& sprite, const Rect& rect, const Affine2& toWorld, const SpriteStyle& style,
                         Paint paint) {
    if (sprite.region.Empty()) return;
    paint.texture = sprite.texture.Get();
    const Rect uv = sprite.Uv();
    const Vec2 pixels = sprite.PixelSize();
    // A scale of 0 drops the border. The outer strips then have no width, and a single quad shows
    // the whole sprite.
    const Vec4 border = style.borderScale > 0 ? sprite.border : Vec4();
    const Cuts xs = CutAxis(rect.x, rect.width, pixels.x, border.x, border.z, style.borderScale);
    const Cuts ys = CutAxis(rect.y, rect.height, pixels.y, border.y, border.w, style.borderScale);
    const auto corner = [&](int column, int row) {
        const Vec2 within{xs.fraction[column], ys.fraction[row]};
        return Vertex{toWorld({xs.place[column], ys.place[row]}), uv.PointAt(within), style.color, style.accent,
                      within};
    };
    for (int row = 0; row < 3; ++row) {
        // Strips without extent are skipped, so between zero and nine quads are added.
        if (ys.place[row] == ys.place[row + 1]) continue;
        for (int column = 0; column < 3; ++column) {
            if (xs.place[column] == xs.place[column + 1]) continue;
            const std::span<Vertex> quad = AddQuads(paint, 1);
            quad[0] = corner(column, row);
            quad[1] = corner(column, row + 1);
            quad[2] = corner(column + 1, row + 1);
            quad[3] = corner(column + 1, row);
        }
    }
}

void DrawList::PushClip(const Rect& worldRect) {
    outerClips.push_back(state.clip);
    // An inner clip can narrow the outer one but not widen it.
    state.clip = state.clip ? state.clip->Intersection(worldRect) : worldRect;
}

void DrawList::PopClip() {
    Check(!outerClips.empty(), "there is no clip to pop");
    state.clip = outerClips.back();
    outerClips.pop_back();
}

void DrawList::BeginMask(float alphaCutoff) {
    // Remembers where the mask's batches start and which depth to return to. EndMask sets the real
    // end.
    masks.push_back({batches.size(), batches.size(), state.maskDepth});
    state = {state.clip, std::max(state.maskDepth, 0), MaskOp::Raise, alphaCutoff};
    batchOpen = false;
}

void DrawList::EndMask(bool showInside) {
    Check(state.maskOp == MaskOp::Raise, "no mask was begun");
    masks.back().endBatch = batches.size();
    // Pixels under the mask's shapes are raised by one. From depth 0, content meant for the inside
    // is drawn at depth 1 and content for the outside at 0.
    state = {state.clip, state.maskDepth + (showInside ? 1 : 0)};
}

void DrawList::PopMask() {
    Check(!masks.empty(), "there is no mask to pop");
    const Mask mask = masks.back();
    masks.pop_back();
    // Drawing the same shapes again takes back exactly the pixels that they raised.
    for (std::size_t i = mask.firstBatch; i < mask.endBatch; ++i) {
        Batch undo = batches[i];
        undo.state.maskOp = MaskOp::Lower;
        // The raised pixels now stand one deeper than when the shapes were first drawn, so the
        // undoing has to look for that depth.
        ++undo.state.maskDepth;
        batches.push_back(undo);
    }
    state = {state.clip, mask.outerDepth};
    // The last batch may be an undoing that reuses earlier indices. Extending it would take in the
    // wrong ones, so the next shape must open a new batch.
    batchOpen = false;
}

void DrawList::ResetState() {
    while (!masks.empty()) PopMask();
    outerClips.clear();
    state = {};
}

// Moves a batch back to an earlier one of equal paint and state if it meets nothing in between,
// which saves draw calls. Batches A, B, A, B whose second pair lies apart from the first become
// two. Open masks refer to batches by number, and joining renumbers them, so call this with no
// mask open.
void DrawList::JoinApart() {
    // Far enough back for a hand of cards, and a bound on the work in a crowded picture.
    constexpr std::size_t kLookBack = 64;
    const auto boundsOf = [&](const Batch& batch) {
        Vec2 low = vertices[indices[batch.firstIndex]].position, high = low;
        for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
            const Vec2 point = vertices[indices[i]].position;
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
        }
        return Rect::FromMinMax(low, high);
    };
    // Touching counts, and so do shapes without area.
    const auto meet = [](const Rect& a, const Rect& b) {
        return a.x <= b.XMax() && b.x <= a.XMax() && a.y <= b.YMax() && b.y <= a.YMax();
    };

    joined.clear();
    parts.resize(batches.size());
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const Batch& batch = batches[i];
        const Rect bounds = boundsOf(batch);
        // One past the end stands for a new batch, and stays so if the search finds no partner.
        std::size_t into = joined.size();
        for (std::size_t k = joined.size(); k-- > 0 && joined.size() - k <= kLookBack;) {
            const Batch& earlier = joined[k].batch;
            // A change of state may be a mask being raised or lowered, which must keep its place.
            if (earlier.state != batch.state) break;
            if (earlier.paint == batch.paint) {
                into = k;
                break;
            }
            // Different paints that overlap must keep their order, so the search can't go past
            // this one.
            if (meet(joined[k].bounds, bounds)) break;
        }
        if (into == joined.size()) {
            joined.push_back({batch, bounds});
        } else {
            const Rect both = joined[into].bounds;
            // Grown to cover both parts. Later batches are tested against the whole box, gaps
            // included, which may miss a join but doesn't break the order.
            joined[into].bounds =
                Rect::FromMinMax({std::min(both.x, bounds.x), std::min(both.y, bounds.y)},
                                 {std::max(both.XMax(), bounds.XMax()), std::max(both.YMax(), bounds.YMax())});
        }
        parts[i] = into;
        ++joined[into].partCount;
    }
    if (joined.size() == batches.size()) return;

    // Each joined batch takes its parts in their first order; a mask's undoing shares its indices, so copy them.
    std::size_t next = 0;
    // A counting sort: counts become start places, and partCount then counts up again as the parts
    // are filed. Parts 0, 1, 0, 1 give starts 0 and 2 and the order 0, 2, 1, 3.
    for (Joined& group : joined) {
        group.firstPart = next;
        next += std::exchange(group.partCount, 0);
    }
    partOrder.resize(batches.size());
    for (std::size_t i = 0; i < batches.size(); ++i) {
        Joined& group = joined[parts[i]];
        partOrder[group.firstPart + group.partCount++] = i;
    }
    joinedIndices.clear();
    for (std::size_t g = 0; g < joined.size(); ++g) {
        Batch& batch = joined[g].batch;
        batch.firstIndex = static_cast<std::uint32_t>(joinedIndices.size());
        for (std::size_t p = joined[g].firstPart; p < joined[g].firstPart + joined[g].partCount; ++p) {
            const Batch& part = batches[partOrder[p]];
            joinedIndices.insert(joinedIndices.end(), indices.begin() + part.firstIndex,
                                 indices.begin() + part.firstIndex + part.indexCount);
        }
        batch.indexCount = static_cast<std::uint32_t>(joinedIndices.size()) - batch.firstIndex;
    }
    // Swapped, not copied, so both buffers keep their storage for the next time. The vertices stay
    // where they are.
    indices.swap(joinedIndices);
    batches.resize(joined.size());
    for (std::size_t g = 0; g < joined.size(); ++g) batches[g] = joined[g].batch;
    batchOpen = false;
}

void DrawList::Clear() {
    // Comes first, because popping open masks reads the batches and adds new ones, which are then
    // cleared with the rest.
    ResetState();
    vertexCount = 0;
    indices.clear();
    batches.clear();
    batchOpen = false;
}

}  // namespace tarnex

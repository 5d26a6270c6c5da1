/*
 * Keeps a register of drawables, sorting groups and sprite masks, and turns it into one camera's
 * triangles back to front. `Prepare` runs the callbacks first; `Collect` then builds a flat,
 * sorted list of entries, which `DrawGroup` walks as a tree, starting at group 0. `DrawGroup` and
 * `DrawOne` rely on the entries that `Collect` left behind.
 */
#include "engine/graphics/draw_order.h"

#include <algorithm>

#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"

namespace tarnex {
namespace {

/// Depths are compared this coarsely, so that the rounding in a turned camera doesn't reorder things of equal depth.
constexpr float kDepthStepsPerUnit = 1000;

}  // namespace

DrawOrder& DrawOrder::Instance() {
    static DrawOrder instance;
    return instance;
}

void DrawOrder::Add(Drawable& drawable) {
    drawable.slot = drawables.size();
    drawables.push_back(&drawable);
}

void DrawOrder::Remove(Drawable& drawable) {
    // The slot proves membership, so removing a drawable that isn't registered does nothing. The
    // last drawable fills the gap, which changes their order, but `Collect` sorts anyway.
    if (drawable.slot >= drawables.size() || drawables[drawable.slot] != &drawable) return;
    drawables.back()->slot = drawable.slot;
    drawables[drawable.slot] = drawables.back();
    drawables.pop_back();
}

void DrawOrder::Add(SortingGroup& group) { groups[&group.GetObject()] = &group; }

void DrawOrder::Remove(SortingGroup& group) { groups.erase(&group.GetObject()); }

void DrawOrder::Add(SpriteMask& mask) { masks.push_back(&mask); }

void DrawOrder::Remove(SpriteMask& mask) { std::erase(masks, &mask); }

void DrawOrder::Prepare() {
    // Works on a copy, because a callback may add or remove drawables. It may also destroy this
    // one, hence the second test before `PrepareToDraw`.
    preparing.assign(drawables.begin(), drawables.end());
    for (const Ref<Drawable>& drawable : preparing) {
        const Pin<Drawable> pin(drawable);
        try {
            if (drawable) drawable->onBeforeDraw.FireIsolated();
            if (drawable && drawable->IsActiveAndEnabled()) drawable->PrepareToDraw();
        } catch (...) {
            LogCurrentException(pin->ToString());
        }
    }
    preparing.clear();
}

std::uint64_t DrawOrder::GroupAround(const Object* object) const {
    if (groups.empty()) return 0;
    // The search begins at `object` itself and stops at the nearest group.
    for (; object; object = object->Parent().Get()) {
        if (const auto found = groups.find(object); found != groups.end()) return found->second->InstanceId();
    }
    return 0;
}

void DrawOrder::Collect(const Camera& camera, DrawList& list) {
    // With a camera looking along +z, depths 5 and 2 give -5000 and -2000, so the farther one
    // sorts first.
    const Vec3 towardsCamera = -camera.GetObject().Forward();
    const auto add = [&](const Sorted& sorted, std::uint64_t group, int queue, Drawable* drawable) {
        const float nearness = Dot(sorted.GetObject().LocalToWorld().Translation(), towardsCamera);
        entries.push_back({group, sorted.SortingLayerValue(), sorted.SortingOrder(), queue,
                           RoundToInt(nearness * kDepthStepsPerUnit), sorted.InstanceId(), drawable});
    };

    entries.clear();
    for (const auto& [object, group] : groups) {
        // Starts at the parent; otherwise a group would be found inside itself and `DrawGroup`
        // would recurse without end.
        add(*group, GroupAround(object->Parent().Get()), Material::kDefaultQueue, nullptr);
    }
    for (Drawable* drawable : drawables) {
        const Object& object = drawable->GetObject();
        if (camera.cullingMask.Contains(object.Layer()))
            add(*drawable, GroupAround(&object), drawable->RenderQueue(), drawable);
    }
    std::ranges::sort(entries);
    DrawGroup(0, camera, list);
}

void DrawOrder::DrawGroup(std::uint64_t group, const Camera& camera, DrawList& list) const {
    // The binary search works because `group` is the first field that entries are sorted by.
    for (const Entry& entry : std::ranges::equal_range(entries, group, {}, &Entry::group)) {
        if (entry.drawable) {
            DrawOne(entry, camera, list);
        } else {
            DrawGroup(entry.id, camera, list);
        }
    }
}

void DrawOrder::DrawOne(const Entry& entry, const Camera& camera, DrawList& list) const {
    try {
        if (const MaskInteraction masking = entry.drawable->Masking(); masking != MaskInteraction::None) {
            list.BeginMask(0);
            for (const SpriteMask* mask : masks) {
                // A mask affects just the drawables whose nearest group is also its own.
                if (GroupAround(&mask->GetObject()) == entry.group) mask->Draw(list);
            }
            list.EndMask(masking == MaskInteraction::VisibleInside);
        }
        entry.drawable->Draw(list, camera);
    } catch (...) {
        LogCurrentException(entry.drawable->ToString());
    }
    // Also runs after an exception, so that a mask or clip left open doesn't reach the next
    // drawable.
    list.ResetState();
}

}  // namespace tarnex

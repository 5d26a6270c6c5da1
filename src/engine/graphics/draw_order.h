#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/scene/ref.h"

namespace tarnex {

class Camera;
class Drawable;
class DrawList;
class Object;
class Sorted;
class SortingGroup;
class SpriteMask;

/// Knows everything that is enabled and drawable, and puts it into a camera's list back to front.
class DrawOrder {
public:
    static DrawOrder& Instance();

    void Add(Drawable& drawable);
    void Remove(Drawable& drawable);
    void Add(SortingGroup& group);
    void Remove(SortingGroup& group);
    void Add(SpriteMask& mask);
    void Remove(SpriteMask& mask);

    /// Runs every drawable's callbacks before drawing.
    void Prepare();
    void Collect(const Camera& camera, DrawList& list);

private:
    /// A drawable or a group. Sorted, the members of each group lie together and in order.
    struct Entry {
        /// The id of the group that it is in, or 0.
        std::uint64_t group;
        int layer;
        int order;
        int queue;
        int nearness;
        std::uint64_t id;
        /// Null for a group.
        Drawable* drawable;

        auto operator<=>(const Entry&) const = default;
    };

    std::uint64_t GroupAround(const Object* object) const;
    void DrawGroup(std::uint64_t group, const Camera& camera, DrawList& list) const;
    void DrawOne(const Entry& entry, const Camera& camera, DrawList& list) const;

    std::vector<Drawable*> drawables;
    std::unordered_map<const Object*, SortingGroup*> groups;
    std::vector<SpriteMask*> masks;
    std::vector<Ref<Drawable>> preparing;
    std::vector<Entry> entries;
};

}  // namespace tarnex

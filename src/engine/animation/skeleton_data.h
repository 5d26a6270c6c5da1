#pragma once

#include <string>
#include <vector>

#include "engine/animation/timeline.h"
#include "engine/scene/asset.h"

namespace tarnex {

class Sprite;

/// Bones, skins and animations from `content/skeletons/`; docs/skeletons.md has the format. It is loaded by its path,
/// with or without the leading "skeletons/".
class SkeletonData final : public Asset {
public:
    /// One bone relative to its parent.
    struct Pose {
        Vec2 position;
        float rotation = 0;
        Vec2 scale{1, 1};
        Color color = Color::White();
        float alpha = 1;
        /// Indexes the sprites of a skin; -1 shows nothing.
        int picture = -1;
    };

    struct Bone {
        std::string name;
        /// Always before this bone in the list; -1 for the root.
        int parent = -1;
        Pose setup;
        bool additive = false;
    };

    struct Animation {
        enum class Property { X, Y, Rotate, Scale, ScaleX, ScaleY, Alpha, Color, Sprite };

        struct Track {
            int bone = 0;
            Property property = Property::X;
            Timeline timeline;
            /// For a sprite timeline: the picture of each key.
            std::vector<int> pictures;
        };

        struct Event {
            float time = 0;
            std::string name;
        };

        std::string name;
        float length = 0;
        float mix = 0;
        std::vector<Track> tracks;
        /// In order of time. One without a name marks the end.
        std::vector<Event> events;
    };

    static void Describe(Type<SkeletonData>& type);

    /// Throws, naming the place, when the content is malformed.
    explicit SkeletonData(const Json& json);

    /// Null when there is none.
    [[nodiscard]] const Animation* FindAnimation(std::string_view name) const;
    [[nodiscard]] bool HasAnimation(std::string_view name) const { return FindAnimation(name) != nullptr; }
    [[nodiscard]] const std::vector<Animation>& Animations() const { return animations; }
    /// "default" is always there.
    [[nodiscard]] bool HasSkin(std::string_view name) const { return FindSkin(name) >= 0; }
    /// Skin 0 is the default; -1 when there is none.
    [[nodiscard]] int FindSkin(std::string_view name) const;
    [[nodiscard]] const std::string& SkinName(int skin) const { return At(skins, skin).name; }
    /// A skin's sprite for each picture, loaded when first asked for. A missing one warns and is none.
    [[nodiscard]] const std::vector<Ref<Sprite>>& Sprites(int skin) const;
    /// -1 when there is none.
    [[nodiscard]] int FindBone(std::string_view name) const;
    [[nodiscard]] const std::vector<Bone>& Bones() const { return bones; }
    /// The bones that are slots, back to front.
    [[nodiscard]] const std::vector<int>& DrawOrder() const { return drawOrder; }

    /// Every bone's pose at `time` of an animation, or the set-up pose without one.
    void Sample(const Animation* animation, float time, std::vector<Pose>& poses) const;

private:
    struct Skin {
        std::string name;
        /// Per picture, with the skin's values filled in.
        std::vector<std::string> spriteNames;
        mutable std::vector<Ref<Sprite>> sprites;
    };

    static Ref<SkeletonData> Load(std::string_view name);
    static void CheckAll();

    int AddBone(const std::string& name, const Json& json, std::size_t depth);
    void ReadDrawOrder(const Json& slots);
    void ReadAnimation(const std::string& name, const Json& json);
    Animation::Track ReadTrack(const std::string& name, const Json& keys, Ease ease);
    void ReadSkins(const Json& json);
    int AddPicture(const std::string& pattern);

    std::vector<Bone> bones;
    std::vector<int> drawOrder;
    std::vector<Animation> animations;
    /// Sprite names as written, with their {names} still open.
    std::vector<std::string> pictures;
    std::vector<Skin> skins;
};

}  // namespace tarnex

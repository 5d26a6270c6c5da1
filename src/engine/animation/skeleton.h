#pragma once

#include <memory>

#include "engine/animation/animation_loop.h"
#include "engine/animation/skeleton_data.h"
#include "engine/graphics/draw_list.h"

namespace tarnex {

/// One playing, or queued playing, of an animation.
struct TrackEntry {
    std::string animationName;
    /// Of one cycle.
    float length = 0;
    bool loop = false;
    /// Seconds played, over all cycles. It may be set.
    double trackTime = 0;
    float timeScale = 1;
    /// Each time the end of a cycle is reached.
    Signal<> OnComplete;

    /// It has played to the end at least once.
    [[nodiscard]] bool IsComplete() const { return trackTime >= length; }

private:
    friend class Skeleton;
    const SkeletonData::Animation* animation = nullptr;
    float delay = 0;
    bool fresh = true;
};

/// Plays skeleton data on one track. This is the common part of WorldSkeleton and UiSkeleton; a `Ref<Skeleton>` holds
/// either. The data, the initial skin and the start animation take effect at the next `Initialize`.
class Skeleton : public Animated {
public:
    /// Builds the skeleton from `skeletonData`, in its initial skin, unflipped and untinted, and starts the start
    /// animation. Without `overwrite` it leaves an initialised one alone. Creation calls it. Subscribers stay.
    void Initialize(bool overwrite);
    /// False without data; it then draws nothing and has no animations or skins.
    [[nodiscard]] bool IsValid() const { return static_cast<bool>(data); }
    /// The data in use.
    [[nodiscard]] const Ref<SkeletonData>& Data() const { return data; }
    [[nodiscard]] bool HasAnimation(std::string_view name) const { return data && data->HasAnimation(name); }
    [[nodiscard]] bool HasSkin(std::string_view name) const { return data && data->HasSkin(name); }

    /// Plays at once, dropping whatever was queued. Throws for an unknown name.
    std::shared_ptr<TrackEntry> SetAnimation(std::string_view name, bool looping);
    /// Plays `delay` seconds after the one before it began or, for 0 or less, when that completes a cycle (plus the
    /// delay). On an empty track it starts at once.
    std::shared_ptr<TrackEntry> AddAnimation(std::string_view name, bool looping, float delay = 0);
    /// Back to the set-up pose.
    void ClearTrack();
    /// Null on an empty track. An animation that has ended stays current and holds its last pose.
    [[nodiscard]] const std::shared_ptr<TrackEntry>& Current() const { return current; }
    /// What every frame does by itself.
    void Advance(float seconds);

    /// Throws for an unknown name.
    void SetSkin(std::string_view name);
    void SetDefaultSkin() { skin = 0; }
    [[nodiscard]] std::string_view SkinName() const;

    /// Where a bone is now, in the object's space. Throws for an unknown name.
    [[nodiscard]] Affine2 BoneTransform(std::string_view bone);

    Ref<SkeletonData> skeletonData;
    /// An empty or unknown name gives the default skin.
    std::string initialSkin;
    /// The start animation, played with `loop`. An empty or unknown name starts nothing.
    std::string ZorbelAnimationName;
    bool loop = false;
    float timeScale = 1;
    /// Advances by the real time since its last update.
    bool ignoreTimeScale = false;
    Color skeletonColor = Color::White();
    bool flipX = false;
    bool flipY = false;

    /// The named events of the playing animation, as they are passed.
    Signal<TrackEntry&, std::string_view> OnEvent;

protected:
    /// `unit` is the size of one skeleton unit in the object's space.
    explicit Skeleton(float unit) : unit(unit) {}

    template <class T>
    static void DescribeSkeleton(Type<T>& type) {
        type.template Field<&Skeleton::skeletonData>("skeletonData")
            .template Field<&Skeleton::initialSkin>("initialSkin")
            .template Field<&Skeleton::ZorbelAnimationName>("animation")
            .template Field<&Skeleton::loop>("loop")
            .template Field<&Skeleton::timeScale>("timeScale")
            .template Field<&Skeleton::ignoreTimeScale>("ignoreTimeScale");
    }

    void ValidateSkeleton() const;
    void DrawSkeleton(DrawList& list, const Affine2& toWorld, Color tint, const Paint& paint);

private:
    void AdvanceFrame() override;
    std::shared_ptr<TrackEntry> NewEntry(std::string_view name, bool looping) const;
    void Begin(std::shared_ptr<TrackEntry> entry);
    /// Raises the events and completions on the way, for as long as the entry stays current.
    void PlayTo(std::shared_ptr<TrackEntry> entry, double time, bool handingOver);
    [[nodiscard]] double HandOverTime() const;
    void UpdatePose();

    float unit;
    Ref<SkeletonData> data;
    int skin = 0;
    float lastRealTime = 0;
    std::shared_ptr<TrackEntry> current;
    std::vector<std::shared_ptr<TrackEntry>> queue;

    /// The pose that the current animation blends in from; empty when it doesn't.
    std::vector<SkeletonData::Pose> mixFrom;
    std::vector<SkeletonData::Pose> poses;
    std::vector<Affine2> transforms;
    /// Per bone, with its ancestors'.
    std::vector<float> alphas;
};

}  // namespace tarnex

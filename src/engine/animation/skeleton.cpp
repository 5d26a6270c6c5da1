/*
 * Plays named animations on one track and draws the result. Each update moves the current entry's
 * track time on, raises the events it passes and hands over to the next queued entry when that is
 * due. Poses are worked out from the track time only when something is drawn, a bone is asked for
 * or a blend is about to start. Entries hold plain pointers into the data, so the track must be
 * emptied when the data changes.
 */
#include "engine/animation/skeleton.h"

#include "engine/graphics/texture.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

using Pose = SkeletonData::Pose;

// Only the origin goes through the whole of `outer`. The axes are directions, so its origin
// mustn't be added to them.
Affine2 Compose(const Affine2& outer, const Affine2& inner) {
    const auto turn = [&](Vec2 axis) { return outer.xAxis * axis.x + outer.yAxis * axis.y; };
    return {turn(inner.xAxis), turn(inner.yAxis), outer(inner.origin)};
}

Affine2 ToAffine(const Pose& pose) {
    const Vec2 right = pose.rotation == 0 ? Vec2::Right() : Vec2::FromAngle(pose.rotation);
    return {right * pose.scale.x, right.Perpendicular() * pose.scale.y, pose.position};
}

// A picture can't be mixed, so the new one shows from the first moment of the blend.
Pose Blend(const Pose& from, const Pose& to, float t) {
    return {Lerp(from.position, to.position, t), LerpAngle(from.rotation, to.rotation, t),
            Lerp(from.scale, to.scale, t),       Lerp(from.color, to.color, t),
            Lerp(from.alpha, to.alpha, t),       to.picture};
}

}  // namespace

void Skeleton::Initialize(bool overwrite) {
    if (data && !overwrite) return;
    // Goes before the data is replaced, as the old entries point into the old data.
    ClearTrack();
    data = skeletonData;
    skin = data ? std::max(0, data->FindSkin(initialSkin)) : 0;
    skeletonColor = Color::White();
    flipX = flipY = false;
    lastRealTime = Time::RealNow();
    if (HasAnimation(ZorbelAnimationName)) SetAnimation(ZorbelAnimationName, loop);
}

std::shared_ptr<TrackEntry> Skeleton::SetAnimation(std::string_view name, bool looping) {
    // Made first, since an unknown name throws here and so leaves the track and queue as they
    // were.
    const auto entry = NewEntry(name, looping);
    queue.clear();
    Begin(entry);
    return entry;
}

std::shared_ptr<TrackEntry> Skeleton::AddAnimation(std::string_view name, bool looping, float delay) {
    if (!current) return SetAnimation(name, looping);
    queue.push_back(NewEntry(name, looping));
    queue.back()->delay = delay;
    return queue.back();
}

void Skeleton::ClearTrack() {
    current.reset();
    queue.clear();
    mixFrom.clear();
}

void Skeleton::SetSkin(std::string_view name) {
    if (!HasSkin(name)) Fail("The skeleton has no skin \"" + std::string(name) + "\"");
    skin = data->FindSkin(name);
}

std::string_view Skeleton::SkinName() const { return data ? data->SkinName(skin) : std::string_view(); }

Affine2 Skeleton::BoneTransform(std::string_view bone) {
    const int index = data->FindBone(bone);
    if (index < 0) Fail(data->Name() + " has no bone \"" + std::string(bone) + "\"");
    UpdatePose();
    return transforms[index];
}

void Skeleton::AdvanceFrame() {
    // The clock is read even when scaled time is in use, so turning on `ignoreTimeScale` later
    // doesn't cause a jump.
    const float realSeconds = Time::RealNow() - std::exchange(lastRealTime, Time::RealNow());
    Advance(ignoreTimeScale ? realSeconds : Time::Delta());
}

void Skeleton::Advance(float seconds) {
    // The data may have been unloaded, and the entries point into it.
    if (!data) return ClearTrack();
    // Seconds of this update not yet used up. A negative scale counts as 0, so nothing plays
    // backwards.
    double left = std::max(0.0f, seconds * timeScale);
    // Bounded, since a subscriber may keep queueing animations of no length.
    for (std::size_t turns = queue.size() + 1; current && turns > 0; --turns) {
        const std::shared_ptr<TrackEntry> entry = current;
        const double end = entry->trackTime + left * std::max(0.0f, entry->timeScale);
        const double handOver = HandOverTime();
        // An empty queue puts the hand-over at infinity, so this returns and `queue.front()` below
        // has an entry.
        if (end < handOver) return PlayTo(entry, end, false);

        // What is left over goes back from track time to seconds for the next entry. With 0.3 left
        // at time 0.9, speed 2 and a hand-over at 1, `end` is 1.5 and 0.25 remains.
        left = entry->timeScale > 0 ? (end - handOver) / entry->timeScale : 0;
        PlayTo(entry, handOver, queue.front()->delay <= 0);
        // A subscriber may have changed the track or emptied the queue.
        if (current != entry || queue.empty()) return;
        Begin(queue.front());
        queue.erase(queue.begin());
    }
}

// The result is on the current entry's own clock, so its `timeScale` stretches a delay too.
// Looping over a length of 2 at time 3, floor(1.5) + 1 makes 2 cycles and a hand-over at 4, or at
// 3.5 with a delay of -0.5. A moment already past becomes now.
double Skeleton::HandOverTime() const {
    if (queue.empty()) return kInfinity;
    const float delay = queue.front()->delay, length = current->length;
    const double cycles = current->loop && length > 0 ? std::floor(current->trackTime / length) + 1 : 1;
    return std::max(current->trackTime, delay > 0 ? delay : cycles * length + delay);
}

// Holds `entry` by value so that it outlives a subscriber replacing `current`. The time moves
// before anything fires, so subscribers see the new one.
void Skeleton::PlayTo(std::shared_ptr<TrackEntry> entry, double time, bool handingOver) {
    const double before = std::exchange(entry->trackTime, time);
    const bool first = std::exchange(entry->fresh, false);
    PassMarks(entry->animation->events, entry->length, entry->loop, before, time, first, [&](const auto& event) {
        if (!event.name.empty()) {
            OnEvent.FireIsolated(*entry, event.name);
            return current == entry && data;
        }
        entry->OnComplete.FireIsolated();
        // A loop that hands over here never begins its next cycle.
        return current == entry && data && !handingOver;
    });
}

std::shared_ptr<TrackEntry> Skeleton::NewEntry(std::string_view name, bool looping) const {
    Check(data, "The skeleton has no data, or was not initialised");
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = data->FindAnimation(name);
    if (!entry->animation) Fail(data->Name() + " has no animation \"" + std::string(name) + "\"");
    entry->animationName = name;
    entry->length = entry->animation->length;
    entry->loop = looping;
    return entry;
}

void Skeleton::Begin(std::shared_ptr<TrackEntry> entry) {
    // An animation that was replaced before it ever played has no pose to blend from, but may pass its own on.
    if (entry->animation->mix <= 0 || !current) {
        mixFrom.clear();
    } else if (!current->fresh) {
        // Keeps the pose as it is now, including a blend still under way, so that interrupting one
        // doesn't cause a jump. `current` must still be the old entry here.
        UpdatePose();
        mixFrom = poses;
    }
    current = std::move(entry);
}

void Skeleton::UpdatePose() {
    if (current) {
        data->Sample(current->animation, CycleTime(current->trackTime, current->length, current->loop), poses);
        if (current->trackTime >= current->animation->mix) mixFrom.clear();
        // With a mix of 0.2, time 0.05 gives a quarter of the new pose.
        const float weight = DivideOrZero(static_cast<float>(current->trackTime), current->animation->mix);
        for (std::size_t i = 0; i < mixFrom.size(); ++i) poses[i] = Blend(mixFrom[i], poses[i], weight);
    } else {
        data->Sample(nullptr, 0, poses);
    }

    const Affine2 origin{{flipX ? -unit : unit, 0}, {0, flipY ? -unit : unit}};
    transforms.resize(poses.size());
    alphas.resize(poses.size());
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const int parent = data->Bones()[i].parent;
        // Parents come before their children in the list, so the parent's transform is ready.
        transforms[i] = Compose(parent < 0 ? origin : transforms[parent], ToAffine(poses[i]));
        // Alpha is passed down, 0.5 under 0.5 giving 0.25, while colour isn't.
        alphas[i] = Clamp01(poses[i].alpha) * (parent < 0 ? 1 : alphas[parent]);
    }
}

void Skeleton::ValidateSkeleton() const {
    if (!skeletonData) return;
    // `Initialize` lets unknown names pass, so this is where they get reported.
    Check(initialSkin.empty() || skeletonData->HasSkin(initialSkin),
          "initialSkin: there is no skin \"" + initialSkin + "\"");
    Check(ZorbelAnimationName.empty() || skeletonData->HasAnimation(ZorbelAnimationName),
          "animation: there is no animation \"" + ZorbelAnimationName + "\"");
}

void Skeleton::DrawSkeleton(DrawList& list, const Affine2& toWorld, Color tint, const Paint& paint) {
    if (!data) return;
    UpdatePose();
    const std::vector<Ref<Sprite>>& sprites = data->Sprites(skin);
    for (const int slot : data->DrawOrder()) {
        const Pose& pose = poses[slot];
        const Sprite* sprite = pose.picture < 0 ? nullptr : sprites[pose.picture].Get();
        const Color color = pose.color * skeletonColor * tint * Color(1, 1, 1, alphas[slot]);
        if (!sprite || color.a <= 0) continue;
        const Rgba8 glow(0, 0, 0, data->Bones()[slot].additive ? 255 : 0);
        list.AddSprite(*sprite, sprite->LocalRect(), Compose(toWorld, transforms[slot]), {color, glow}, paint);
    }
}

}  // namespace tarnex

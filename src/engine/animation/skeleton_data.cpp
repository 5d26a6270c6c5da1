/*
 * Turns a skeleton's JSON into flat lists of bones, animations and skins, and samples poses from
 * them. A file is first merged over those it extends, then read in a fixed order: bones and slots,
 * draw order, animations, skins. Everything refers to bones and pictures by index, so the lists
 * mustn't be reordered once read. Sprite names are collected as patterns on the way and filled in
 * per skin at the end; the sprites themselves are loaded when a skin is first used.
 */
#include "engine/animation/skeleton_data.h"

#include "base/log.h"
#include "base/strings.h"
#include "engine/graphics/texture.h"
#include "engine/scene/content.h"

namespace tarnex {
namespace {

constexpr std::string_view kFolder = "skeletons/";
/// More than this can only be a circle.
constexpr int kLongestChain = 16;

// Both "hero" and "skeletons/hero" give "skeletons/hero.json".
std::string FileOf(std::string_view name) {
    return std::string(name.starts_with(kFolder) ? "" : kFolder) + std::string(name) + ".json";
}

// Objects are merged key by key, null takes a key away, and anything else, arrays included,
// replaces the old value whole. Merging {"a": {"x": null, "y": 3}} into {"a": {"x": 1, "y": 2}}
// leaves {"a": {"y": 3}}.
void MergeInto(Json& base, const Json& changes) {
    for (const auto& [key, change] : changes.Members()) {
        if (change.IsNull()) {
            base.Remove(key);
        } else if (change.IsObject() && base.Get(key).IsObject()) {
            MergeInto(base[key], change);
        } else {
            base[key] = change;
        }
    }
}

// Reads the furthest base first and lays each file over the one it extends, so the nearest file
// wins.
Json ReadWithBases(std::string_view name, int depth = 0) {
    Check(depth < kLongestChain, "\"extends\" goes round in a circle");
    Json json = Content::ReadJson(FileOf(name));
    Json merged = json.Has("extends") ? ReadWithBases(json["extends"].AsString(), depth + 1) : Json::Object();
    // Taken out before merging, as the constructor refuses keys it doesn't know.
    json.Remove("extends");
    MergeInto(merged, json);
    return merged;
}

// Does for animations within one file what "extends" does between files. The "like" key stays in
// the result, and `ReadAnimation` skips it.
Json WithLikes(const Json& animations, std::string_view name, int depth = 0) {
    Check(depth < kLongestChain, "\"like\" goes round in a circle");
    const Json& own = animations[name];
    Json merged = own.Has("like") ? WithLikes(animations, own["like"].AsString(), depth + 1) : Json::Object();
    MergeInto(merged, own);
    return merged;
}

// Makes a misspelt key an error instead of a setting that silently does nothing. A "note" is
// allowed anywhere this is used.
void RefuseOtherKeys(const Json& json, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : json.Members()) {
        if (key != "note" && std::ranges::count(known, key) == 0) Fail("unknown key \"" + key + "\"");
    }
}

const std::vector<Json::Member>& Section(const Json& json, std::string_view name) {
    // Static because a reference to it is returned when the section is missing.
    static const std::vector<Json::Member> none;
    return json.Has(name) ? json[name].Members() : none;
}

// With body set to "red", "{body}_arm" becomes "red_arm". A name without a value stays open.
std::string FillIn(std::string pattern, const Json& values) {
    for (const auto& [name, value] : values.Members())
        pattern = ReplaceAll(pattern, "{" + name + "}", value.AsString());
    return pattern;
}

}  // namespace

TARNEX_REGISTER(SkeletonData);

void SkeletonData::Describe(Type<SkeletonData>& type) {
    static const ContentCheck check(&CheckAll);
    type.Source<&SkeletonData::Load>();
}

Ref<SkeletonData> SkeletonData::Load(std::string_view name) {
    if (!Content::FindFile(FileOf(name))) return nullptr;
    Ref<SkeletonData> data;
    ReadingAt(FileOf(name), [&] { data = Assets::Create<SkeletonData>(std::string(name), ReadWithBases(name)); });
    return data;
}

void SkeletonData::CheckAll() {
    for (const std::string& name : Content::ListJson("skeletons")) {
        // Caught per file, so that one broken file doesn't keep the others from being checked.
        try {
            const SkeletonData data(ReadWithBases(name));
            for (const Skin& skin : data.skins) {
                for (const std::string& sprite : skin.spriteNames) {
                    // A name left open belongs to a file that is only there to be extended.
                    if (sprite.empty() || ContainsText(sprite, "{") || Assets::Load<Sprite>(sprite)) continue;
                    Content::Report(FileOf(name), "skins." + skin.name, "there is no sprite \"" + sprite + "\"");
                }
            }
        } catch (const Failure& failure) {
            Content::Report(FileOf(name), "", failure.what());
        }
    }
}

// The order of the steps matters. Draw order and animations look up bones by name, so those come
// first. Skins come last because they fill in each picture, and both bones and animations add
// pictures.
SkeletonData::SkeletonData(const Json& json) {
    RefuseOtherKeys(json, {"bones", "slots", "skins", "animations"});
    // The root is there even if the file doesn't mention it; an entry of that name under "bones"
    // replaces this empty one.
    Json joints = Json::Object({{"root", Json::Object()}});
    for (const auto& [name, bone] : Section(json, "bones")) joints[name] = bone;
    for (const auto& [name, slot] : Section(json, "slots")) {
        // Slots share one list of names with the bones, so a track or a parent can name either.
        // This also keeps a slot from being called "root".
        Check(!joints.Has(name), "\"" + name + "\" is both a bone and a slot");
        joints[name] = slot;
    }
    for (const auto& [name, joint] : joints.Members()) ReadingAt(name, [&] { AddBone(name, joints, 0); });
    if (json.Has("slots")) ReadDrawOrder(json["slots"]);
    for (const auto& [name, animation] : Section(json, "animations")) {
        ReadingAt("animations." + name, [&] { ReadAnimation(name, WithLikes(json["animations"], name)); });
    }
    ReadingAt("skins", [&] {
        // Without skins an empty default is made up, so skin 0 exists in any case.
        ReadSkins(json.Get("skins").Empty() ? Json::Object({{"default", Json::Object()}}) : json["skins"]);
    });
}

// Adds the parent first if it isn't there yet, which keeps every parent ahead of its children
// whatever the order in the file. If "hand" is read first and hangs on "arm", the root gets 0,
// "arm" 1 and "hand" 2. A chain longer than the number of joints must repeat one.
int SkeletonData::AddBone(const std::string& name, const Json& joints, std::size_t depth) {
    if (const int known = FindBone(name); known >= 0) return known;
    Check(depth <= joints.Size(), "the parents go round in a circle");
    const Json& json = joints[name];
    RefuseOtherKeys(json, {"parent", "x", "y", "rotate", "scale", "color", "alpha", "sprite", "additive", "behind"});
    Bone bone{name, name == "root" ? -1 : AddBone(json.GetString("parent", "root"), joints, depth + 1)};
    bone.additive = json.GetBool("additive");
    bone.setup.position = {json.GetFloat("x"), json.GetFloat("y")};
    bone.setup.rotation = json.GetFloat("rotate");
    if (json.Has("scale")) LoadPlain(bone.setup.scale, json["scale"]);
    if (json.Has("color")) bone.setup.color = ColorFromJson(json["color"]);
    bone.setup.alpha = json.GetFloat("alpha", 1);
    bone.setup.picture = AddPicture(json.GetString("sprite"));
    bones.push_back(std::move(bone));
    return static_cast<int>(bones.size()) - 1;
}

// Starts from the order in the file, then moves each slot that has "behind" to just before the one
// it names. From a, b, c with c behind a comes c, a, b. The moves run in file order, so a later
// one sees the earlier ones.
void SkeletonData::ReadDrawOrder(const Json& slots) {
    for (const auto& [name, slot] : slots.Members()) drawOrder.push_back(FindBone(name));
    for (const auto& [name, slot] : slots.Members()) {
        if (!slot.Has("behind")) continue;
        std::erase(drawOrder, FindBone(name));
        const auto place = std::ranges::find(drawOrder, FindBone(slot.GetString("behind")));
        // A plain bone isn't in the draw order and is refused here like an unknown name, as is the
        // slot itself, just taken out.
        Check(place != drawOrder.end(), name + ": there is no slot " + slot["behind"].Dump() + " to go behind");
        drawOrder.insert(place, FindBone(name));
    }
}

void SkeletonData::ReadAnimation(const std::string& name, const Json& json) {
    Animation& animation = animations.emplace_back(name);
    for (const auto& [key, value] : json.Members()) {
        // These keys are settings; any other is "events" or a track.
        if (key == "length" || key == "ease" || key == "like" || key == "mix" || key == "note") continue;
        ReadingAt(key, [&] {
            if (key == "events") {
                for (const Json& event : value.Items())
                    animation.events.push_back({event[0].AsFloat(), event[1].AsString()});
            } else {
                animation.tracks.push_back(ReadTrack(key, value, Timeline::DefaultEase(json)));
            }
        });
    }
    // Stable, so events at the same time are raised in the order they were written.
    std::ranges::stable_sort(animation.events, {}, &Animation::Event::time);
    float end = animation.events.empty() ? 0 : animation.events.back().time;
    for (const Animation::Track& track : animation.tracks) end = std::max(end, track.timeline.EndTime());
    // A written length may cut tracks short, but not events. With the last event at 0.4 and the
    // last key at 1.2 the length is 1.2 by default, and 1 is accepted while 0.3 is not.
    animation.length = json.GetFloat("length", end);
    Check(animation.events.empty() || animation.events.back().time <= animation.length, "an event comes after the end");
    // The nameless end mark goes in after the check, so it is last and the list stays sorted.
    animation.events.push_back({animation.length});
    animation.mix = json.GetFloat("mix");
}

SkeletonData::Animation::Track SkeletonData::ReadTrack(const std::string& name, const Json& keys, Ease ease) {
    // In the order of `Animation::Property`, since the position found here is cast to it.
    static constexpr std::string_view kProperties[] = {"x",      "y",     "rotate", "scale", "scaleX",
                                                       "scaleY", "alpha", "color",  "sprite"};
    // The last dot divides the key, so a bone's name may have dots itself: "arm.left.rotate" turns
    // "arm.left".
    const std::size_t dot = name.rfind('.');
    const auto* property = std::ranges::find(kProperties, name.substr(dot + 1));
    Check(dot != std::string::npos && property != std::end(kProperties), "there is no such property");
    Animation::Track track{FindBone(name.substr(0, dot)), static_cast<Animation::Property>(property - kProperties),
                           Timeline(keys, ease)};
    Check(track.bone >= 0, "there is no such bone or slot");
    const int width = track.property == Animation::Property::Sprite  ? 0
                      : track.property == Animation::Property::Color ? 4
                                                                     : 1;
    for (const Timeline::Key& key : track.timeline.Keys()) {
        // A scale may be one number for both axes or one for each.
        const bool scaleOfTwo = track.property == Animation::Property::Scale && key.width == 2;
        Check(key.width == width || scaleOfTwo, "a key has a value of the wrong kind");
        // One entry per key, so that `KeyAt` indexes this list too. An empty text gives -1, which
        // hides the sprite.
        if (width == 0) track.pictures.push_back(AddPicture(key.text));
    }
    return track;
}

// The other skins only need to give what differs from the default one, which is "default" or else
// the first in the file. It is put in front to become skin 0.
void SkeletonData::ReadSkins(const Json& json) {
    const auto& [defaultName, defaults] = json.Has("default")
                                              ? *std::ranges::find(json.Members(), "default", &Json::Member::first)
                                              : json.Members().front();
    for (const auto& [name, values] : json.Members()) {
        Skin& skin = *skins.insert(name == defaultName ? skins.begin() : skins.end(), {name});
        Json all = defaults;
        // With arm as "{set}/arm" and set as "red", the pattern "{arm}" ends up as "red/arm".
        // Names nested deeper may stay open.
        MergeInto(all, values);
        // Twice, since a value may hold a {name} itself.
        for (const std::string& pattern : pictures) skin.spriteNames.push_back(FillIn(FillIn(pattern, all), all));
    }
}

// The same pattern gets the same index each time, so bones and keys can share a picture.
int SkeletonData::AddPicture(const std::string& pattern) {
    if (pattern.empty()) return -1;
    const auto index = std::ranges::find(pictures, pattern) - pictures.begin();
    if (index == std::ssize(pictures)) pictures.push_back(pattern);
    return static_cast<int>(index);
}

const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
    const auto found = std::ranges::find(animations, name, &Animation::name);
    return found == animations.end() ? nullptr : &*found;
}

int SkeletonData::FindSkin(std::string_view name) const {
    const auto found = std::ranges::find(skins, name, &Skin::name);
    // "default" gives 0 even if the file calls its first skin something else.
    return found != skins.end() ? static_cast<int>(found - skins.begin()) : name == "default" ? 0 : -1;
}

int SkeletonData::FindBone(std::string_view name) const {
    const auto found = std::ranges::find(bones, name, &Bone::name);
    return found == bones.end() ? -1 : static_cast<int>(found - bones.begin());
}

const std::vector<Ref<Sprite>>& SkeletonData::Sprites(int skin) const {
    const Skin& chosen = At(skins, skin);
    // Picks up where the list ends, so a skin that is loaded already costs nothing and a missing
    // sprite warns once.
    while (chosen.sprites.size() < chosen.spriteNames.size()) {
        const std::string& name = chosen.spriteNames[chosen.sprites.size()];
        // A missing sprite still takes its place as null; otherwise the later ones would no longer
        // match their pictures.
        chosen.sprites.push_back(name.empty() ? nullptr : Assets::Load<Sprite>(name));
        if (!name.empty() && !chosen.sprites.back())
            EngineLog::Warning(Name() + ": there is no sprite \"" + name + "\"");
    }
    return chosen.sprites;
}

// Position, rotation and scale change the set-up pose, while alpha, colour and sprite replace it.
// A set-up x of 10 with a track value of 5 gives 15, and a scale of 2 with 1.5 gives 3.
void SkeletonData::Sample(const Animation* animation, float time, std::vector<Pose>& poses) const {
    poses.clear();
    for (const Bone& bone : bones) poses.push_back(bone.setup);
    if (!animation) return;
    for (const Animation::Track& track : animation->tracks) {
        Pose& pose = poses[track.bone];
        const Vec4 value = track.timeline.Sample(time);
        switch (track.property) {
            using enum Animation::Property;
            case X: pose.position.x += value.x; break;
            case Y: pose.position.y += value.x; break;
            case Rotate: pose.rotation += value.x; break;
            case Scale: pose.scale = pose.scale * value.XY(); break;
            case ScaleX: pose.scale.x *= value.x; break;
            case ScaleY: pose.scale.y *= value.x; break;
            case Alpha: pose.alpha = value.x; break;
            case Color: pose.color = {value.x, value.y, value.z, value.w}; break;
            case Sprite:
                // Pictures switch at their keys. Before the first key the set-up picture stays.
                if (const int key = track.timeline.KeyAt(time); key >= 0) pose.picture = track.pictures[key];
                break;
        }
    }
}

}  // namespace tarnex

/*
 * Reads the JSON files under "sounds" into a table from event names to lists of actions, and finds
 * the actions for an event. Load reports a malformed or repeated event against its file and leaves
 * it out, while the others still load. Validate needs the finished table, because a stop action
 * may name an event from another file; it also looks for the sound files themselves.
 */
#include "engine/audio/sound_bank.h"

#include "base/baked_sound.h"
#include "base/files.h"
#include "engine/scene/content.h"

namespace tarnex {
namespace {

constexpr int kDefaultLimit = 4;

const ContentCheck kCheckSoundBank([] { SoundBank::Load().Validate(); });

SoundAction ReadPlay(const Json& json) {
    SoundAction action{.kind = SoundAction::Kind::Play,
                       .subject = json.GetString("by"),
                       .bus = json.GetString("bus", "sfx"),
                       .gain = DecibelsToGain(json.GetFloat("volume")),
                       .pitchSpread = json.GetFloat("pitch"),
                       .fadeSeconds = json.GetFloat("fade"),
                       .limit = json.GetInt("limit", kDefaultLimit),
                       .loop = json.GetBool("loop")};
    const Json& sounds = json["play"];
    // With "by", "play" maps values to sounds, and both lists share their indices: {"by":
    // "ground", "play": {"grass": "a"}} gives the subject "ground", values[0] "grass" and
    // sounds[0] "a". Otherwise `values` stays empty.
    if (json.Has("by")) {
        for (const auto& [value, sound] : sounds.Members()) {
            action.values.push_back(value);
            action.sounds.push_back(sound.AsString());
        }
    } else if (sounds.IsArray()) {
        for (const Json& sound : sounds.Items()) action.sounds.push_back(sound.AsString());
    } else {
        action.sounds.push_back(sounds.AsString());
    }
    Check(!action.sounds.empty() && action.limit > 0, "\"play\" needs a sound, and a limit above 0");
    return action;
}

SoundAction ReadAction(const Json& json) {
    static const std::set<std::string> kKeys = {"play",   "stop",  "mute", "unmute", "switch", "to",    "by",
                                                "volume", "pitch", "loop", "bus",    "fade",   "limit", "everywhere"};
    // A misspelt key fails here instead of quietly leaving a default in place.
    for (const auto& [key, value] : json.Members()) Check(kKeys.contains(key), "unknown key \"" + key + "\"");
    using enum SoundAction::Kind;
    if (json.Has("play")) return ReadPlay(json);
    if (json.Has("mute")) return {Mute, json.GetString("mute")};
    if (json.Has("unmute")) return {Unmute, json.GetString("unmute")};
    // Filled by position, so it depends on the order of SoundAction's members.
    if (json.Has("switch")) return {Switch, json.GetString("switch"), {json["to"].AsString()}};
    Check(json.Has("stop"), "an action is one of play, stop, mute, unmute and switch");
    return {.kind = Stop,
            .subject = json.GetString("stop"),
            .fadeSeconds = json.GetFloat("fade"),
            .everywhere = json.GetBool("everywhere")};
}

std::vector<SoundAction> ReadActions(const Json& json) {
    // A single action may stand without its array.
    if (!json.IsArray()) return {ReadAction(json)};
    std::vector<SoundAction> actions;
    for (const Json& action : json.Items()) actions.push_back(ReadAction(action));
    return actions;
}

}  // namespace

SoundBank SoundBank::Load() {
    SoundBank bank;
    for (const std::string& name : Content::ListJson("sounds")) {
        const std::string file = "sounds/" + name + ".json";
        const Json json = Content::ReadJson(file);
        for (const auto& [event, actions] : json.Members()) {
            try {
                // emplace keeps the entry that is already there, so of two events with one name
                // the first read stays.
                Check(bank.events.emplace(event, Event{file, ReadActions(actions)}).second, "another file has it too");
            } catch (const Failure& failure) {
                Content::Report(file, event, failure.what());
            }
        }
    }
    return bank;
}

std::filesystem::path SoundBank::BakedFile(const std::string& sound) {
    // A ready-made file in the content comes first.
    const std::string file = "sounds/" + sound + ".wav";
    // The baked path is returned without a look at the disk; Validate checks that it exists.
    return Content::FindFile(file).value_or(Paths::Baked() / file);
}

// The result points into this bank and must not outlive it. Null means that no name or pattern
// fits.
const std::vector<SoundAction>* SoundBank::Find(std::string_view event) const {
    if (const auto found = events.find(event); found != events.end()) return &found->second.actions;
    // Tries ever shorter prefixes, so the longest pattern wins: "ui.click" takes "ui.*" before
    // "ui*". It stops at one character, so a bare "*" is not a catch-all.
    for (std::size_t length = event.size(); length > 0; --length) {
        const auto found = events.find(std::string(event.substr(0, length)) + "*");
        if (found != events.end()) return &found->second.actions;
    }
    return nullptr;
}

void SoundBank::Validate() const {
    for (const auto& [name, event] : events) {
        for (const SoundAction& action : event.actions) {
            // Find accepts patterns too, so a subject that only a wildcard event covers is not
            // reported.
            if (action.kind == SoundAction::Kind::Stop && !Find(action.subject)) {
                Content::Report(event.file, name, "there is no event \"" + action.subject + "\" to stop");
            }
            for (const std::string& sound : action.sounds) {
                if (!exists(BakedFile(sound))) Content::Report(event.file, name, "there is no sound \"" + sound + "\"");
            }
        }
    }
}

}  // namespace tarnex

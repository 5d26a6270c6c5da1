/*
 * Turns posted events into voices of one shared mixer and keeps the main thread's record of each.
 * A post runs the event's actions in order: a play action starts a voice and adds a record, the
 * others stop, mute or switch what is already there. Bus levels, mutes and suspension reach the
 * mixer only as one gain per voice, so a change to them must refresh the gains. Once a frame,
 * records of ended voices are dropped, and then the callbacks of finished posts run.
 */
#include "engine/audio/sound_engine.h"

#include "base/files.h"
#include "base/log.h"
#include "base/ordered_map.h"
#include "base/random.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/voice_mixer.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

/// Never destroyed, since the device's thread may outlast the statics.
VoiceMixer& Mixer() {
    static auto* mixer = new VoiceMixer;
    return *mixer;
}

bool hasDevice = false;

class SoundState {
public:
    struct Playing {
        PlayingId id;
        std::string event;
        Ref<Object> object;
        // Points into the bank, so it must not outlive it. Its address also tells which action a
        // voice came from.
        const SoundAction* action;
        VoiceMixer::VoiceId voice;
        // Set by the first stop. The record stays until the voice has faded out.
        bool stopping = false;
    };

    struct Bus {
        float level = 0;
        bool muted = false;
    };

    std::vector<Playing> playing;
    OrderedMap<std::string, Bus> buses;
    bool suspended = false;
    Signal<std::string_view> posted;

    const SoundBank& Bank() {
        if (!bank) bank = SoundBank::Load();
        return *bank;
    }

    // Without actions the id stays 0, which no record carries, so the next Update runs `onEnd`. An
    // event that only stops or mutes gets a real id but no record, with the same result. `posted`
    // fires last, so its listeners can already ask whether the event is playing.
    PlayingId Post(std::string_view event, const Ref<Object>& object, Callback<> onEnd) {
        // A server plays nothing, so it reads no sounds: what it posts ends at once.
        const std::vector<SoundAction>* actions = Content::ForServer() ? nullptr : Bank().Find(event);
        const PlayingId id = actions ? ++lastId : 0;
        if (actions) {
            for (const SoundAction& action : *actions) Run(action, {id, std::string(event), object, &action});
        } else if (!Content::ForServer() && unknownEvents.emplace(event).second) {
            EngineLog::Warning("There is no sound event \"" + std::string(event) + "\"");
        }
        if (onEnd) endings.emplace_back(id, std::move(onEnd));
        posted.FireIsolated(event);
        return id;
    }

    // Skips voices that are already stopping, since a second stop would stretch or shorten a fade
    // under way. Nothing is erased here; Update does that once the mixer is done.
    template <class Test>
    void StopIf(Test test, float fadeSeconds = 0) {
        for (Playing& sound : playing) {
            if (sound.stopping || !test(sound)) continue;
            sound.stopping = true;
            Mixer().Stop(sound.voice, fadeSeconds);
        }
    }

    void SetSwitch(std::string_view group, std::string_view value, const Ref<Object>& object) {
        // Stored before the loop, since LayerOf reads it. Sounds that start later on this object
        // choose by it too.
        switches[object].Set(group, std::string(value));
        for (const Playing& sound : playing) {
            if (sound.object == object && sound.action->subject == group)
                Mixer().CrossFade(sound.voice, LayerOf(sound));
        }
    }

    // Covers stopping voices as well: the mixer keeps gain and fade apart, so a fade-out goes on
    // regardless.
    void RefreshGains() const {
        for (const Playing& sound : playing) Mixer().SetGain(sound.voice, GainOf(*sound.action));
    }

    void Update() {
        if (!hasDevice) Mixer().Skip(Time::RealDelta());
        // Only loops whose object was set and is now gone. One-shots play to their end, and loops
        // posted without an object go on.
        StopIf([](const Playing& sound) { return sound.action->loop && sound.object.IsSet() && !sound.object; });
        std::erase_if(playing, [](const Playing& sound) { return !Mixer().IsPlaying(sound.voice); });
        std::erase_if(switches, [](const auto& entry) { return entry.first.IsSet() && !entry.first; });

        // Collected first and fired last: a callback may post again, which adds to `endings` and
        // must not happen while that list is being erased from.
        Signal<> ended;
        std::erase_if(endings, [&](const auto& ending) {
            if (SoundEngine::IsPlaying(ending.first)) return false;
            ended += ending.second;
            return true;
        });
        ended.FireIsolated();
    }

private:
    void Run(const SoundAction& action, Playing sound) {
        switch (action.kind) {
            case SoundAction::Kind::Play: return Play(std::move(sound));
            case SoundAction::Kind::Stop: {
                const auto matches = [&](const Playing& other) {
                    return other.event == action.subject && (action.everywhere || other.object == sound.object);
                };
                return StopIf(matches, action.fadeSeconds);
            }
            case SoundAction::Kind::Mute:
            case SoundAction::Kind::Unmute:
                buses[action.subject].muted = action.kind == SoundAction::Kind::Mute;
                return RefreshGains();
            case SoundAction::Kind::Switch: return SetSwitch(action.subject, action.values.front(), sound.object);
        }
    }

    void Play(Playing sound) {
        const SoundAction& action = *sound.action;
        const auto alike = [&](const Playing& other) { return other.action == &action && !other.stopping; };
        auto surplus = std::ranges::count_if(playing, alike) + 1 - action.limit;
        StopIf([&](const Playing& other) { return alike(other) && surplus-- > 0; });

        // The spread is in semitones: a draw of 12 gives 2^(12/12) = 2, double speed, and -12
        // gives half.
        VoiceMixer::Start start{.heardLayer = LayerOf(sound),
                                .gain = GainOf(action),
                                .speed = std::exp2(random.Range(-action.pitchSpread, action.pitchSpread) / 12),
                                .fadeSeconds = action.fadeSeconds,
                                .loop = action.loop};
        if (action.values.empty()) {
            start.layers.push_back(Load(action.sounds[random.Range(0, static_cast<int>(action.sounds.size()))]));
        } else {
            // All alternatives run together, so that a later switch can cross-fade between them.
            // Their order must match `values`, because LayerOf returns an index into those.
            for (const std::string& name : action.sounds) start.layers.push_back(Load(name));
        }
        sound.voice = Mixer().Play(start);
        playing.push_back(std::move(sound));
    }

    // Falls back to the first layer if the object has no switches or its value isn't listed. With
    // values grass and stone, stone gives 1 and sand gives 0.
    std::size_t LayerOf(const Playing& sound) const {
        const auto& values = sound.action->values;
        const auto set = switches.find(sound.object);
        if (set == switches.end()) return 0;
        const auto found = std::ranges::find(values, set->second.Get(sound.action->subject));
        return found == values.end() ? 0 : found - values.begin();
    }

    float GainOf(const SoundAction& action) const {
        const Bus bus = buses.Get(action.bus);
        if (suspended || bus.muted || bus.level <= SoundEngine::kSilentLevel) return 0;
        return action.gain * DecibelsToGain(bus.level);
    }

    // A failed load leaves a null entry, so it warns once and isn't tried again; the mixer treats
    // a null layer as silence.
    std::shared_ptr<const BakedSound> Load(const std::string& name) {
        const auto [entry, isNew] = sounds.try_emplace(name);
        if (!isNew) return entry->second;
        if (auto sound = BakedSound::FromWav(ReadFile(SoundBank::BakedFile(name)).value_or(""))) {
            entry->second = std::make_shared<const BakedSound>(std::move(*sound));
        } else {
            EngineLog::Warning("The sound \"" + name + "\" is missing or damaged");
        }
        return entry->second;
    }

    std::optional<SoundBank> bank;
    std::map<std::string, std::shared_ptr<const BakedSound>> sounds;
    std::set<std::string> unknownEvents;
    std::map<Ref<Object>, OrderedMap<std::string, std::string>> switches;
    std::vector<std::pair<PlayingId, Callback<>>> endings;
    PlayingId lastId = 0;
    /// Its own, so that what is heard never changes what the game draws.
    RandomSource random;
};

SoundState& Sounds() {
    static SoundState state;
    return state;
}

const FrameTask kUpdateSounds(Phase::Receive, [] { Sounds().Update(); });
const FrameTask kResetSounds(Phase::Reset, [] {
    Mixer().Clear();
    Sounds() = {};
});

}  // namespace

PlayingId SoundEngine::Post(std::string_view event, const Ref<Object>& object, Callback<> onEnd) {
    return Sounds().Post(event, object, std::move(onEnd));
}

// The content check has refused every event that the sounds don't have.
bool SoundEngine::HasEvent(std::string_view event) {
    return Content::ForServer() || Sounds().Bank().Find(event) != nullptr;
}

// Counts fading voices, unlike the overload by name, so `onEnd` waits for the fade.
bool SoundEngine::IsPlaying(PlayingId id) {
    return std::ranges::any_of(Sounds().playing, [&](const auto& sound) { return sound.id == id; });
}

bool SoundEngine::IsPlaying(std::string_view event) {
    return std::ranges::any_of(Sounds().playing,
                               [&](const auto& sound) { return sound.event == event && !sound.stopping; });
}

Signal<std::string_view>& SoundEngine::OnPosted() { return Sounds().posted; }

void SoundEngine::Stop(const Ref<Object>& object) {
    Sounds().StopIf([&](const auto& sound) { return sound.object == object; });
}

void SoundEngine::StopAll() {
    Sounds().StopIf([](const auto&) { return true; });
}

void SoundEngine::SetSwitch(std::string_view group, std::string_view value, const Ref<Object>& object) {
    Sounds().SetSwitch(group, value, object);
}

// The flag comes first because GainOf reads it, also for sounds posted before Wake.
void SoundEngine::Suspend() {
    Sounds().suspended = true;
    Sounds().RefreshGains();
}

void SoundEngine::Wake() {
    Sounds().suspended = false;
    Sounds().RefreshGains();
}

void SoundEngine::SetLevel(std::string_view bus, float level) {
    Sounds().buses[bus].level = level;
    Sounds().RefreshGains();
}

float SoundEngine::Level(std::string_view bus) { return Sounds().buses.Get(bus).level; }
bool SoundEngine::IsMuted(std::string_view bus) { return Sounds().buses.Get(bus).muted; }
void SoundEngine::SetHasDevice(bool present) { hasDevice = present; }
// Must not touch Sounds(), which has no lock of its own.
void SoundEngine::Mix(std::span<float> output) { Mixer().Mix(output); }

}  // namespace tarnex

#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tarnex {

/// One thing that an event does; docs/sound.md has the format.
struct SoundAction {
    enum class Kind { Play, Stop, Mute, Unmute, Switch };

    Kind kind = Kind::Play;
    /// The event to stop, the bus, or the switch (for Play: the one that chooses among the sounds, if any).
    std::string subject;
    /// The value for Switch; for Play by a switch, the value that chooses each sound.
    std::vector<std::string> values;
    std::vector<std::string> sounds;
    std::string bus;
    float gain = 1;
    float pitchSpread = 0;
    float fadeSeconds = 0;
    int limit = 0;
    bool loop = false;
    bool everywhere = false;
};

/// The events of `content/sounds/`.
class SoundBank {
public:
    /// Reports each fault as one in content, and leaves that event out.
    [[nodiscard]] static SoundBank Load();
    [[nodiscard]] static std::filesystem::path BakedFile(const std::string& sound);

    /// Null for an unknown event.
    [[nodiscard]] const std::vector<SoundAction>* Find(std::string_view event) const;
    /// Reports sounds that were not baked, and stops of events that don't exist.
    void Validate() const;

private:
    struct Event {
        std::string file;
        std::vector<SoundAction> actions;
    };

    std::map<std::string, Event, std::less<>> events;
};

}  // namespace tarnex

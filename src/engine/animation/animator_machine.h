#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/timeline.h"
#include "engine/scene/wired_event.h"

namespace tarnex {

/// The states of an Animator as content gives them; docs/animation.md has the format. Each state is a clip.
class AnimatorMachine {
public:
    struct Transition {
        struct Condition {
            std::string parameter;
            bool wanted = true;
        };

        std::vector<Condition> conditions;
        int to = 0;
        bool waitsForEnd = false;
        bool fromAnyState = false;
    };

    /// One animated member: "[path:][Component.]member[.channel]".
    struct Track {
        std::string name, path, component, member;
        /// -1 for the whole value.
        int channel = -1;
        Timeline timeline;
    };

    struct State {
        std::string name;
        float length = 0;
        bool loop = false;
        std::vector<Track> tracks;
        std::vector<Transition> transitions;
    };

    struct Event {
        float time = 0;
        std::vector<WiredCall> calls;
    };

    void LoadContent(const Json& json, const LoadContext& context);
    void CopyContent(const AnimatorMachine& from);

    [[nodiscard]] std::span<const State> States() const;
    /// -1 when there is none.
    [[nodiscard]] int Find(std::string_view name) const;
    [[nodiscard]] std::span<const Event> EventsOf(int state) const { return events[state]; }

private:
    /// Shared by all copies, which differ only in what their events call.
    std::shared_ptr<const std::vector<State>> states;
    std::vector<std::vector<Event>> events;
};

}  // namespace tarnex

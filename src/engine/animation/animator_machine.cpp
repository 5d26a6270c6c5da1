/*
 * Reads an animator's states from JSON and shares them between copies. A state is known by its
 * position among the members once "on" is taken out; transitions, events and Find all rely on that
 * one order. LoadContent ends by freezing the list as const, so CopyContent can pass on the
 * pointer and copy only the events with their calls.
 */
#include "engine/animation/animator_machine.h"

#include "base/strings.h"

namespace tarnex {
namespace {

AnimatorMachine::Track ReadTrack(const std::string& name, const Json& keys, Ease ease) {
    AnimatorMachine::Track track{.name = name, .timeline = Timeline(keys, ease)};
    // "Hand:Image.color.a" gives the path "Hand", component "Image", member "color" and channel 3,
    // as "a" is at 7 in the list and 7 % 4 is 3. Without a colon, npos plus 1 wraps to 0, so the
    // whole name is split.
    const std::size_t colon = name.rfind(':');
    if (colon != std::string::npos) track.path = name.substr(0, colon);
    std::vector<std::string> words = Split(name.substr(colon + 1), '.');
    // A lone word is never a channel, so a member called "x" can still be named by itself.
    if (words.size() > 1 && words.back().size() == 1) {
        const std::size_t channel = std::string_view("xyzwrgba").find(words.back());
        Check(channel != std::string_view::npos, "a channel is one of x, y, z, w, r, g, b and a");
        track.channel = static_cast<int>(channel % 4);
        words.pop_back();
    }
    Check(words.size() <= 2, "a timeline is named \"path:Component.member.channel\"");
    if (words.size() == 2) track.component = words.front();
    track.member = words.back();
    // As in templates, a rotation of one number is about z.
    if (track.member == "rotation" && track.channel < 0 && track.timeline.Keys().front().width == 1) track.channel = 2;
    return track;
}

/// `"State"`, or `{"open & !busy": "State", ...}`.
std::vector<AnimatorMachine::Transition> ReadTransitions(const Json& json, const Json& states, bool waitsForEnd) {
    std::vector<AnimatorMachine::Transition> transitions;
    // A bare string becomes one route with no conditions, which nothing but waitsForEnd can hold
    // back.
    const Json routes = json.IsString() ? Json::Object({{"", json}}) : json;
    for (const auto& [conditions, to] : routes.Members()) {
        const auto found = std::ranges::find(states.Members(), to.AsString(), &Json::Member::first);
        Check(found != states.Members().end(), "there is no state " + to.Dump());
        auto& transition = transitions.emplace_back();
        transition.to = static_cast<int>(found - states.Members().begin());
        transition.waitsForEnd = waitsForEnd;
        for (const std::string& piece : Split(conditions, '&')) {
            const std::string condition = Trim(piece);
            // "open & !busy" yields open wanted true and busy wanted false.
            const bool negated = condition.starts_with('!');
            if (!condition.empty()) transition.conditions.push_back({condition.substr(negated), !negated});
        }
    }
    return transitions;
}

std::vector<AnimatorMachine::Event> ReadEvents(const Json& json, const LoadContext& context) {
    std::vector<AnimatorMachine::Event> events;
    for (const Json& event : json.Items()) {
        const float time = event[0].AsFloat();
        Check(events.empty() || time >= events.back().time, "events must be in order of time");
        events.push_back({time, WiredCall::LoadList(event[1], context.Item(events.size()), {})});
    }
    return events;
}

}  // namespace

void AnimatorMachine::LoadContent(const Json& content, const LoadContext& context) {
    Json json = content;
    // The top-level "on" holds transitions, not a state, so it is taken out of the copy before
    // positions are counted.
    json.Remove("on");
    std::vector<Transition> common;
    if (content.Has("on")) ReadingAt("on", [&] { common = ReadTransitions(content["on"], json, false); });
    for (Transition& transition : common) transition.fromAnyState = true;

    std::vector<State> loaded;
    events.assign(json.Members().size(), {});
    states.reset();
    for (const auto& [name, clip] : json.Members()) {
        // Taken before the state is added, while loaded.size() is still the index it will get.
        std::vector<Event>& stateEvents = events[loaded.size()];
        State& state = loaded.emplace_back(name);
        // The common transitions stand before the state's own, and the Animator takes the first
        // that applies.
        state.transitions = common;
        for (const auto& [key, value] : clip.Members()) {
            ReadingAt(name + "." + key, [&] {
                if (key == "on" || key == "then") {
                    std::ranges::move(ReadTransitions(value, json, key == "then"),
                                      std::back_inserter(state.transitions));
                } else if (key == "events") {
                    stateEvents = ReadEvents(value, context.Member(name).Member(key));
                } else if (key != "length" && key != "loop" && key != "ease") {
                    state.tracks.push_back(ReadTrack(key, value, Timeline::DefaultEase(clip)));
                    state.length = std::max(state.length, state.tracks.back().timeline.EndTime());
                }
            });
        }
        // Tracks ending at 0.5 and a last event at 0.8 give 0.8; an explicit "length" of 0.6 then
        // overrides both, even though it is shorter.
        if (!stateEvents.empty()) state.length = std::max(state.length, stateEvents.back().time);
        state.length = clip.GetFloat("length", state.length);
        state.loop = clip.GetBool("loop");
    }
    states = std::make_shared<const std::vector<State>>(std::move(loaded));
}

void AnimatorMachine::CopyContent(const AnimatorMachine& from) {
    states = from.states;
    events.assign(from.events.size(), {});
    for (std::size_t state = 0; state < events.size(); ++state) {
        for (const Event& event : from.events[state])
            CopyValue(events[state].emplace_back(event.time).calls, event.calls);
    }
}

std::span<const AnimatorMachine::State> AnimatorMachine::States() const {
    return states ? *states : std::span<const State>();
}

int AnimatorMachine::Find(std::string_view name) const {
    const auto all = States();
    const auto found = std::ranges::find(all, name, &State::name);
    return found == all.end() ? -1 : static_cast<int>(found - all.begin());
}

}  // namespace tarnex

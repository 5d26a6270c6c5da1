#pragma once

#include <optional>
#include <vector>

#include "foundation/zb_behaviour.h"
#include "server/ai/card_play.h"

namespace tarnex {

class GameLifeCycle;
class ScriptedAi;
struct Aim;
struct Battlefield;

/// Plays for a participant without a client, through the same hand, energy and fire control as a human.
/// No template can list it, since clients load the computer's template too.
class ComputerOpponent : public ZBBehaviour {
public:
    /// Adds one to a user object, unless that has no `ScriptedAi::Behaviour`.
    static void Wake(Object& user, const LerpedAIDifficulty& difficulty);

private:
    void OnStart() override { StartSequence(Live()); }
    Sequence Live();
    Sequence PlayCards();
    Sequence Operate(Ref<Object> tower);
    Sequence Fire(Ref<Object> tower, Aim aim);
    void TakeOverNewTowers();
    /// Notes when each enemy tower was first seen built.
    void Watch();
    /// How long a tower is left alone once built: a weaker computer gives a new tower a while to stand, and its
    /// player a while to use it.
    [[nodiscard]] float Grace() const;
    /// The enemies that are still building or too new to be shot at.
    [[nodiscard]] std::vector<Ref<Object>> Spared(const Battlefield& field) const;
    [[nodiscard]] bool MayAct() const;
    [[nodiscard]] TeamID Side() const;

    LerpedAIDifficulty difficulty;
    Ref<ScriptedAi> script;
    Ref<GameLifeCycle> match;
    std::optional<CardPlay> cards;
    std::vector<Ref<Object>> operated;
    struct Sighting {
        Ref<Object> enemy;
        float since = 0;
    };
    std::vector<Sighting> sighted;
};

}  // namespace tarnex

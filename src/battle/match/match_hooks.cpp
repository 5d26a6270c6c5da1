#include "battle/match/app.h"
#include "battle/match/game_life_cycle.h"

namespace tarnex {

// Components that only content names, so they have no header.

/// Caps the frame rate, in the chosen kinds of process.
class SetFramerate final : public ZBBehaviour {
public:
    static void Describe(Type<SetFramerate>& type) {
        type.Field<&SetFramerate::framerate>("framerate")
            .Field<&SetFramerate::server>("server")
            .Field<&SetFramerate::client>("client")
            .Field<&SetFramerate::any>("any");
    }

private:
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        if (any || (App::IsServer() ? server : client)) Engine::SetTargetFrameRate(framerate);
    }

    int framerate = 0;
    bool server = false;
    bool client = false;
    bool any = false;
};
TARNEX_REGISTER(SetFramerate);

/// Raises a wired event when the players may place their ships.
class OnAllowPlacingShips final : public ZBBehaviour {
public:
    static void Describe(Type<OnAllowPlacingShips>& type) {
        type.Field<&OnAllowPlacingShips::onAllowPlacingShips>("onAllowPlacingShips");
    }

private:
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        Singletons().Depend<GameLifeCycle>(this, [this](const Ref<GameLifeCycle>& match) {
            match->OnAllowPlacingShips.Add(this, [this] { onAllowPlacingShips.Fire(); });
        });
    }

    WiredEvent<> onAllowPlacingShips;
};
TARNEX_REGISTER(OnAllowPlacingShips);

}  // namespace tarnex

#pragma once

#include "battle/entities/players/local_player.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "support/battle_test.h"

namespace tarnex {

/// For what a player sees and does, on a client that replays a server's battle.
class ViewTest : public BattleTest {
protected:
    template <class T>
    static Ref<T> Service() {
        return Singletons::MainInstance().Get<T>();
    }

    /// Ends the server, and replays all of it.
    void Watch(TeamID team) {
        Wait(0.2f);
        BecomeClientWithView(team, FrameNumber());
    }

    /// By its path below the view.
    static Ref<Object> Part(const std::string& path) { return Object::Find("Camera")->Root().FindChild(path); }
    static Vec2 OnScreen(Vec2 world) { return Camera::Main()->WorldToScreen(world).XY(); }

    void PressAt(Vec2 world) {
        Input::FeedPointerDown(OnScreen(world));
        Step();
    }
    void MoveTo(Vec2 world) {
        Input::FeedPointerMove(OnScreen(world));
        Step();
    }
    void Release() {
        Input::FeedPointerUp(Input::PointerPosition());
        Step();
    }
};

}  // namespace tarnex

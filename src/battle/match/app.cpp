/*
 * Tells battle code whether this process acts as a server and how large a world unit is on screen,
 * from a flag and a camera that the reset phase clears.
 */
#include "battle/match/app.h"

#include "engine/graphics/camera.h"
#include "engine/net/net_server.h"
#include "engine/scene/content.h"

namespace tarnex {
namespace {

bool dedicatedServer = false;
Ref<Camera> sceneCamera;

const FrameTask kForget(Phase::Reset, [] {
    dedicatedServer = false;
    sceneCamera = nullptr;
});

}  // namespace

TARNEX_REGISTER(App);

bool App::IsServer() { return dedicatedServer || NetServer::Active(); }

void App::MarkAsDedicatedServer() {
    dedicatedServer = true;
    Content::SetForServer(true);
}

float App::PixelsPerUnit() {
    // The camera may have been created after the App.
    if (!sceneCamera) sceneCamera = Camera::Main();
    // With a screen 1080 pixels high and a camera size of 5, this is 1080 / 10 = 108.
    return static_cast<float>(Screen::Height()) / (2 * sceneCamera->size);
}

void App::OnCreate() {
    ZBBehaviour::OnCreate();
    sceneCamera = Camera::Main();
}

}  // namespace tarnex

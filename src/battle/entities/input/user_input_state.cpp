/*
 * Keeps the state of the player's current gesture and turns raw pointer input into events about
 * towers. UserTowerInput picks the tower under a press or release and fires one of two signals;
 * UserTowerInputInfo hears the press and notes its time and place, from which the pull is later
 * measured. PlayerInput supplies the conversion to world space and the UI raycasts that the
 * picking rests on.
 */
#include "battle/entities/input/user_input_state.h"

#include "battle/entities/entity_tags.h"
#include "battle/entities/health.h"
#include "battle/entities/team.h"
#include "battle/match/app.h"
#include "battle/presentation/camera_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "engine/canvas/event_system.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/net/net_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "ui/popups/popup_registration.h"

namespace tarnex {

TARNEX_REGISTER(UserInputState);

// The fields change before the signal, so a listener that reads them sees the new state. Setting
// the same value again still fires, with PreviousState equal to it. Placing counts as holding too.
void UserInputState::SetState(Mode value) {
    PreviousState = std::exchange(state, value);
    isAiming = value == Mode::Aiming;
    isHolding = value != Mode::Idle;
    OnStateChange.FireIsolated(value);
}

// More than a question: a missing or dead aimer also resets the state to Idle, with its signal,
// and clears CurrentAimer. An aimer without Health counts as dead.
bool UserInputState::AimerIsValid() {
    const Ref<Health> health = CurrentAimer ? CurrentAimer->GetComponent<Health>() : nullptr;
    if (health && health->Alive()) return true;
    SetState(Mode::Idle);
    CurrentAimer = nullptr;
    return false;
}

Vec2 PlayerInput::MousePosition() { return WorldPosition(Input::PointerPosition()); }

Vec2 PlayerInput::WorldPosition(Vec2 screen) {
    const auto rig = Singletons::MainInstance().TryGet<CameraManager>();
    // Without a camera manager each position comes out as the origin.
    return rig ? rig->Camera()->ScreenToWorld(screen).XY() : Vec2{};
}

const std::vector<Ref<Object>>& PlayerInput::UIRaycast() { return UIRaycast(Input::PointerPosition()); }

const std::vector<Ref<Object>>& PlayerInput::UIRaycast(Vec2 screen) {
    // Shared by all calls: the returned reference shows the latest raycast, so use it before
    // casting again.
    static std::vector<Ref<Object>> raycastResults;
    EventSystem::RaycastAll(screen, raycastResults);
    return raycastResults;
}

bool PlayerInput::OverBlockingUI(Vec2 screen) {
    const auto& hits = UIRaycast(screen);
    // The front hit alone decides; a blocker that lies behind another element doesn't count.
    return !hits.empty() && hits.front()->GetComponent<UIBlocker>(Reach::Parents);
}

TARNEX_REGISTER(UserTowerInput);

void UserTowerInput::Describe(Type<UserTowerInput>& type) {
    type.Field<&UserTowerInput::towerPressLayer>("towerPressLayer")
        .Field<&UserTowerInput::collisionRadius>("collisionRadius")
        .Field<&UserTowerInput::towerTag>("towerTag")
        .ComponentRef<&UserTowerInput::inputState>("inputState");
}

void UserTowerInput::OnFrame() {
    if (App::IsServer()) return;
    // Both edges of a quick tap or drag can come in one frame, each where it was.
    if (Input::PointerDown()) Route(Input::PressPosition(), OnTowerPressed, OnOtherPressed);
    if (Input::PointerUp()) Route(Input::PointerPosition(), OnTowerReleased, OnOtherReleased);
}

// Fires exactly one of the two signals. A pull usually ends away from its tower, so its release
// arrives through `onOther`, and a listener that ends a drag needs both.
void UserTowerInput::Route(Vec2 screen, const Signal<const Ref<Object>&>& onTower, const Signal<>& onOther) {
    const Ref<Object> tower = PickTower(screen);
    tower && !inputState->PressingUI ? onTower.Fire(tower) : onOther.Fire();
}

Ref<Object> UserTowerInput::PickTower() { return PickTower(Input::PointerPosition()); }

Ref<Object> UserTowerInput::PickTower(Vec2 screen) {
    if (PlayerInput::OverBlockingUI(screen)) return nullptr;
    const Vec2 pointer = PlayerInput::WorldPosition(screen);
    const int count = Physics::OverlapCircle(pointer, collisionRadius, towerPressLayer, collisionResults);
    Ref<Object> best;
    float bestDistance = kInfinity;
    // The first `count` entries are this query's; whatever follows them is not to be read.
    for (const Ref<Collider>& collider : std::span(collisionResults).first(count)) {
        // Measured to the collider's centre, so where two towers overlap, one 0.3 away beats one
        // 0.5 away. On a tie the earlier one stays.
        const float distance = Distance(pointer, collider->GetObject().Position().XY() + collider->Offset());
        const auto team = collider->GetComponent<Team>();
        const auto tags = collider->GetComponent<EntityTags>();
        if (distance >= bestDistance || !team || !team->Mine() || !tags || !tags->Has(towerTag)) continue;
        best = collider->GetObject();
        bestDistance = distance;
    }
    return best;
}

TARNEX_REGISTER(UserTowerInputInfo);

void UserTowerInputInfo::Describe(Type<UserTowerInputInfo>& type) {
    type.Field<&UserTowerInputInfo::timeBeforeCancelable>("timeBeforeCancelable")
        .Field<&UserTowerInputInfo::screenCancelRadius>("screenCancelRadius")
        .Field<&UserTowerInputInfo::worldCancelRadius>("worldCancelRadius")
        .Field<&UserTowerInputInfo::cursorVelocitySmoothing>("cursorVelocitySmoothing")
        .ComponentRef<&UserTowerInputInfo::towerInput>("towerInput");
}

void UserTowerInputInfo::OnCreate() {
    ZBBehaviour::OnCreate();
    towerInput->OnTowerPressed += {this, &UserTowerInputInfo::TowerPressed};
}

void UserTowerInputInfo::TowerPressed(const Ref<Object>& tower) {
    cancelableTime = Time::Now() + timeBeforeCancelable;
    screenSpacePosition = Input::PressPosition();
    // Fixed in world space at the press. A later zoom changes the pointer's distance to it, but
    // not the distance on the screen.
    worldSpacePosition = PlayerInput::WorldPosition(screenSpacePosition);
}

float UserTowerInputInfo::ScreenDistance() const { return Distance(Input::PointerPosition(), screenSpacePosition); }

bool UserTowerInputInfo::ScreenSpaceMoved() const {
    // The radius is in world units: 0.5 at 100 pixels per unit asks for more than 50 pixels.
    return ScreenDistance() > screenCancelRadius * App::PixelsPerUnit();
}

void UserTowerInputInfo::OnFrame() {
    if (NetServer::Active()) return;
    const Vec2 position = Input::PointerPosition();
    // Starts from the press, or the jump from where the pointer was last seen would count as
    // speed.
    if (Input::PointerDown()) previousCursorPosition = Input::PressPosition();
    // A delta of zero would divide by zero. Once the pointer is up the velocity keeps its last
    // value, so the check made at a release can still read it.
    if (Input::PointerHeld() && Time::Delta() > 0) {
        const Vec2 velocity = (position - previousCursorPosition) / Time::Delta() / App::PixelsPerUnit();
        // Eases towards the new value. Moving 30 pixels in 0.02 seconds at 100 pixels per unit is
        // 15 units a second; with a smoothing of 10 the step is 0.2, so from rest the velocity
        // becomes 3.
        CursorVelocity = Lerp(CursorVelocity, velocity, Time::Delta() * cursorVelocitySmoothing);
    }
    previousCursorPosition = position;
}

bool IsOnUsersSide(const Object& user, const Ref<Object>& target) {
    const Ref<Object> player = user.GetComponent<PlayerReference>()->Player();
    if (!player || !target) return false;
    const auto proxy = target->GetComponent<TeamProxy>();
    // A proxy's origin goes before the target's own team. If that yields no team, the answer is
    // false.
    const Ref<Team> team = proxy ? proxy->Origin() : target->GetComponent<Team>();
    return team && team->TeamIdentifier() == player->GetComponent<Team>()->TeamIdentifier();
}

}  // namespace tarnex

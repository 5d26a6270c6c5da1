/*
 * Steers the battle camera's size and pan, and fills the map's background layers. The setters of
 * CameraZoom only change a level, a speed or the aimed object; OnLateFrame then eases the camera
 * towards them. While a tower is aimed, the camera either pans towards a screen edge or holds the
 * tower still on the screen, until EndZooming clears the aim. CameraManager gathers the camera's
 * components and offers them as a singleton.
 */
#include "battle/presentation/camera_manager.h"

#include <algorithm>

#include "battle/match/map/map_data.h"
#include "battle/presentation/camera_flip.h"
#include "battle/presentation/screen_shake.h"
#include "engine/animation/skeleton_data.h"
#include "engine/animation/world_skeleton.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture.h"
#include "engine/net/net_manager.h"

namespace tarnex {
namespace {

void Loop(WorldSkeleton& player, const Ref<SkeletonData>& data, const std::string& animation) {
    if (!data) return;
    player.skeletonData = data;
    player.loop = true;
    player.ZorbelAnimationName = animation;
    player.Initialize(true);
}

}  // namespace

TARNEX_REGISTER(CameraZoom);

void CameraZoom::Describe(Type<CameraZoom>& type) {
    type.Field<&CameraZoom::powerZoomModifier>("powerZoomModifier")
        .Field<&CameraZoom::lerpSpeed>("lerpSpeed")
        .Field<&CameraZoom::endGameLerpSpeed>("endGameLerpSpeed")
        .Field<&CameraZoom::edgePanModifier>("edgePanModifier")
        .Field<&CameraZoom::edgeDistance>("edgeDistance")
        .ComponentRef<&CameraZoom::sceneCamera>("sceneCamera")
        .ComponentRef<&CameraZoom::lerp>("lerp")
        .SingletonRef<&CameraZoom::mapData>("mapData");
}

// Wider than 16:9 the view keeps the height that 16:9 shows and gains field at the sides. Kept to the width, the field
// would grow with the screen's width while the interface keeps to its height, and the bottom bar would cover the land.
float CameraZoom::GetAspectModifiedZoom(float zoom) { return zoom / std::min(Screen::Aspect(), kWidestAspect); }

// currentLerpSpeed starts at 0, and with 0 StepZoom leaves the size alone. This call or
// DoEndGameZoom has to come first for any zoom to be seen. SetToNormalZoom keeps whichever speed
// was set last.
void CameraZoom::SetToEntranceZoom() {
    currentLerpSpeed = lerpSpeed;
    zoomLevel = mapData->ZoomedOutZoomLevel();
}

void CameraZoom::SetToNormalZoom() { zoomLevel = mapData->NormalZoomLevel(); }

void CameraZoom::DoEndGameZoom() {
    if (!mapData) return;
    currentLerpSpeed = endGameLerpSpeed;
    zoomLevel = mapData->ZoomedOutZoomLevel();
}

void CameraZoom::SetZoomAroundTransform(float value, const Ref<Object>& origin) {
    if (!isEdgePanning) {
        // Once an aim has found an edge, its offset is kept until EndZooming. The pan moves the
        // visible rectangle, so a fresh calculation could find the tower away from the edge and
        // drop the pan again.
        edgePanOffset = CalculatePanOffset(origin->Position().XY()) * edgePanModifier;
        isEdgePanning = edgePanOffset.LengthSquared() > 0;
    }
    targetTransform = origin;
    // With a normal level of 9 and a modifier of 0.1, full power gives 9.1; easing back to half
    // power would give 9.05, but the level stays at 9.1. A wider level left from before the aim
    // also stays until EndZooming.
    zoomLevel = std::max(zoomLevel, mapData->NormalZoomLevel() + powerZoomModifier * value);
}

// This puts the normal level back whatever was set before, so a call after DoEndGameZoom would
// cancel the zoom of the ending.
void CameraZoom::EndZooming() {
    if (!mapData || !NetClient::Active()) return;
    isEdgePanning = false;
    lerp->TargetPosition = {};
    targetTransform = nullptr;
    SetToNormalZoom();
}

Vec2 CameraZoom::CalculatePanOffset(Vec2 position) const {
    // The visible rectangle is shrunk by edgeDistance on each side. If x runs from -10 to 10 and
    // the distance is 5, a tower at 6 gives 1 and one at 3 gives 0.
    const Rect inner = sceneCamera->VisibleRect().Expanded(-edgeDistance);
    const float x = position.x < inner.XMin() ? -1 : position.x > inner.XMax() ? 1 : 0;
    const float y = position.y > inner.YMax() ? 1 : position.y < inner.YMin() ? -1 : 0;
    return {CameraFlipSetting::Flip ? -x : x, y};
}

void CameraZoom::OnLateFrame() {
    if (!targetTransform || isEdgePanning) {
        if (targetTransform) lerp->TargetPosition = edgePanOffset;
        return StepZoom();
    }
    // The camera moves so that the tower stays under the player's finger.
    const Vec3 tower = targetTransform->Position();
    // The screen point has to be taken before StepZoom changes the size. Say the size goes from 5
    // to 5.5 with the tower 4 to the right of the centre: its old screen point now shows 4.4, the
    // shift is 0.4, and moving the camera by -0.4 brings the tower back under it. The shifts add
    // up in TargetPosition from frame to frame.
    const Vec3 onScreen = sceneCamera->WorldToScreen(tower);
    StepZoom();
    const Vec2 shift = (sceneCamera->ScreenToWorld(onScreen) - tower).XY();
    lerp->TargetPosition -= CameraFlipSetting::Flip ? shift.WithX(-shift.x) : shift;
    lerp->SnapToTarget();
}

void CameraZoom::StepZoom() {
    // Each frame covers a share of the remaining distance, so the zoom slows as it arrives: from
    // 10 towards 6, at speed 2 and a delta of 0.02, the next size is 9.84. The target is worked
    // out anew each time, so a change of aspect takes effect at once; level 10 means size 5.625 at
    // 16:9 and 7.5 at 4:3.
    sceneCamera->size = Lerp(sceneCamera->size, ZoomTarget(), currentLerpSpeed * Time::Delta());
}

TARNEX_REGISTER(CameraManager);

void CameraManager::Describe(Type<CameraManager>& type) {
    type.Field<&CameraManager::staticBackgroundRenderer>("staticBackgroundRenderer")
        .Field<&CameraManager::spineBackgroundAnimator>("spineBackgroundAnimator")
        .Field<&CameraManager::spineForegroundAnimator>("spineForegroundAnimator")
        .Field<&CameraManager::cam>("cam");
}

void CameraManager::OnCreate() {
    ZBBehaviour::OnCreate();
    ScreenShake = cam->GetComponent<tarnex::ScreenShake>();
    CameraLerp = cam->GetComponent<tarnex::CameraLerp>();
    CameraZoom = cam->GetComponent<tarnex::CameraZoom>();
    // Registered last, so that whoever gets the singleton finds the three component references
    // filled.
    Singletons().Register(this);
}

void CameraManager::SetArt(const Ref<Sprite>& staticBackground, const Ref<SkeletonData>& spineBackground,
                           const std::string& backgroundAnimation, const Ref<SkeletonData>& spineForeground,
                           const std::string& foregroundAnimation) {
    staticBackgroundRenderer->SetSprite(staticBackground);
    Loop(*spineBackgroundAnimator, spineBackground, backgroundAnimation);
    Loop(*spineForegroundAnimator, spineForeground, foregroundAnimation);
}

TARNEX_REGISTER(CameraData);

void CameraData::Describe(Type<CameraData>& type) {
    type.Field<&CameraData::normalZoomLevel>("normalZoomLevel")
        .Field<&CameraData::zoomOutLevel>("zoomOutLevel")
        .Field<&CameraData::entranceSequenceZoomLevel>("entranceSequenceZoomLevel")
        .Field<&CameraData::cameraRootVerticalOffsetAtStart>("cameraRootVerticalOffsetAtStart");
}

}  // namespace tarnex

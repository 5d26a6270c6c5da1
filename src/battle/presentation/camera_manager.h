#pragma once

#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class Camera;
class CameraLerp;
class CameraZoom;
class MapData;
class ScreenShake;
class SkeletonData;
class Sprite;
class SpriteRenderer;
class WorldSkeleton;

/// The zoom of the entrance, the match and the ending, and the zoom and pan while a tower is aimed. Levels are half the
/// visible width, so that every shape of screen shows the same stretch of the field; a screen wider than 16:9 shows the
/// height that 16:9 does, and so a little more at the sides.
class CameraZoom : public ZBBehaviour {
public:
    static constexpr float kWidestAspect = 16.0f / 9;

    static void Describe(Type<CameraZoom>& type);

    /// The camera size that shows this level.
    [[nodiscard]] static float GetAspectModifiedZoom(float zoom);

    /// The size that the camera is heading for.
    [[nodiscard]] float ZoomTarget() const { return GetAspectModifiedZoom(zoomLevel); }
    void SetZoomTarget(float level) { zoomLevel = level; }

    void SetToEntranceZoom();
    void SetToNormalZoom();
    void DoEndGameZoom();

    /// `value` is the aim's power, from 0 to 1. Within one aim the view only widens.
    void SetZoomAroundTransform(float value, const Ref<Object>& origin);
    void EndZooming();

    /// Towards the edge of the screen that `position` is near, as -1, 0 or 1 on each axis.
    [[nodiscard]] Vec2 CalculatePanOffset(Vec2 position) const;

private:
    void OnLateFrame() override;
    void StepZoom();

    float powerZoomModifier = 0.1f;
    float lerpSpeed = 0;
    float endGameLerpSpeed = 0;
    float edgePanModifier = 5;
    float edgeDistance = 5;
    Ref<Camera> sceneCamera;
    Ref<CameraLerp> lerp;
    Ref<MapData> mapData;
    bool isEdgePanning = false;
    /// Kept as a level, not a size, because a window can change its shape in the middle of a match.
    float zoomLevel = 10;
    float currentLerpSpeed = 0;
    Vec2 edgePanOffset;
    Ref<Object> targetTransform;
};

/// The battle's camera rig, and the map's sky.
class CameraManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<CameraManager>& type);

    [[nodiscard]] const Ref<tarnex::Camera>& Camera() const { return cam; }

    /// A skeleton that is none leaves its layer as it is.
    void SetArt(const Ref<Sprite>& staticBackground, const Ref<SkeletonData>& spineBackground,
                const std::string& backgroundAnimation, const Ref<SkeletonData>& spineForeground,
                const std::string& foregroundAnimation);

    Ref<tarnex::ScreenShake> ScreenShake;
    Ref<tarnex::CameraLerp> CameraLerp;
    Ref<tarnex::CameraZoom> CameraZoom;

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }

    Ref<SpriteRenderer> staticBackgroundRenderer;
    Ref<WorldSkeleton> spineBackgroundAnimator;
    Ref<WorldSkeleton> spineForegroundAnimator;
    Ref<tarnex::Camera> cam;
};

/// A set of zoom levels, given as camera sizes. The battle takes its own from the map.
class CameraData : public ZBScriptableObject {
public:
    static void Describe(Type<CameraData>& type);

    [[nodiscard]] float NormalZoomLevel() const { return CameraZoom::GetAspectModifiedZoom(normalZoomLevel); }
    [[nodiscard]] float ZoomOutLevel() const { return CameraZoom::GetAspectModifiedZoom(zoomOutLevel); }
    [[nodiscard]] float EntranceSequenceZoomLevel() const {
        return CameraZoom::GetAspectModifiedZoom(entranceSequenceZoomLevel);
    }

    float cameraRootVerticalOffsetAtStart = 0;

private:
    float normalZoomLevel = 9;
    float zoomOutLevel = 12;
    float entranceSequenceZoomLevel = 13;
};

}  // namespace tarnex

/*
 * Ties backdrops and foreground objects to the camera, with the work done late in the frame.
 * ShaderParallax turns camera position and size into a texture scale and offset for each layer and
 * writes them to its material. ShaderParallaxSticker reads the same Scale and Offset back from the
 * layer and inverts them to stay on one spot of the picture. The foreground classes move or scale
 * their own object instead, and CameraFlipSetting::Flip mirrors part of the results.
 */
#include "battle/presentation/parallax.h"

#include "battle/presentation/camera_flip.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "foundation/extensions.h"

namespace tarnex {
namespace {

float MirrorSign() { return CameraFlipSetting::Flip ? -1 : 1; }

}  // namespace

void ParallaxLayer::Describe(Type<ParallaxLayer>& type) {
    type.Field<&ParallaxLayer::name>("name")
        .Field<&ParallaxLayer::followFactor>("followFactor")
        .Field<&ParallaxLayer::size>("size")
        .Field<&ParallaxLayer::linearSizeFactor>("linearSizeFactor");
}

void ParallaxLayer::Update(Material& mat, Vec2 pos, Vec2 axis, float linearSize) {
    Scale = Vec2::One() * (size + linearSizeFactor * linearSize);
    // Subtracting half the growth keeps the centre fixed. With a Scale of 1.5 and no scroll the
    // Offset is -0.25, and the centre 0.5 maps to 0.5 * 1.5 - 0.25 = 0.5. ShaderParallaxSticker
    // relies on this exact formula, so the two must change together.
    Offset = axis * pos * followFactor - (Scale - Vec2::One()) / 2;
    mat.SetTextureScale(id, Scale);
    mat.SetTextureOffset(id, Offset);
}

TARNEX_REGISTER(ShaderParallax);

void ShaderParallax::Describe(Type<ShaderParallax>& type) {
    type.Field<&ShaderParallax::r>("r")
        .Field<&ShaderParallax::target>("target")
        .Field<&ShaderParallax::offset>("offset")
        .Field<&ShaderParallax::axis>("axis")
        .Field<&ShaderParallax::linearSizeFrom>("linearSizeFrom")
        .Field<&ShaderParallax::linearSizeTo>("linearSizeTo")
        .Field<&ShaderParallax::layers>("layers");
}

void ShaderParallax::OnStart() {
    mat = (r ? r : GetComponent<Renderer>())->OwnMaterial();
    // Names become property ids once here, before the first Update uses them.
    for (ParallaxLayer& layer : layers) layer.Init();
}

void ShaderParallax::OnLateFrame() {
    const Ref<Camera> camera = target ? target : Camera::Main();
    // Without a camera the layers keep their last scale and offset.
    if (!camera) return;
    // The offset is added before the sign, so it is mirrored too: camera x 3 and offset 1 give -4
    // in a flipped view.
    const Vec2 pos = (camera->GetObject().Position().XY() + offset) * Vec2(MirrorSign(), 1);
    const float linearSize = Map(camera->size, linearSizeFrom, linearSizeTo, 0, 1);
    for (ParallaxLayer& layer : layers) layer.Update(*mat, pos, axis, linearSize);
}

TARNEX_REGISTER(ShaderParallaxSticker);

void ShaderParallaxSticker::Describe(Type<ShaderParallaxSticker>& type) {
    type.Field<&ShaderParallaxSticker::parallax>("parallax")
        .Field<&ShaderParallaxSticker::layerID>("layerID")
        .Field<&ShaderParallaxSticker::relativePosition>("relativePosition")
        .Field<&ShaderParallaxSticker::relativeScale>("relativeScale");
}

void ShaderParallaxSticker::OnLateFrame() {
    const ParallaxLayer& layer = (*parallax)[layerID];
    // The last term cancels the centring in ParallaxLayer::Update and leaves relativePosition
    // minus the scroll. For x 0.25, scroll 0.05 and Scale 2 the layer's Offset is -0.45 and the
    // spot 0.2; on a backdrop 10 wide the object lands at 10 * 0.2 / 2 = 1.
    const Vec2 spot = relativePosition.XY() - layer.Offset - (layer.Scale - Vec2::One()) / 2;
    const Vec2 backdropSize = parallax->GetObject().LocalScale().XY();
    // A larger texture scale draws the picture smaller, so the object shrinks by the same factor.
    GetObject().SetLocalScale(DivideOrZero(relativeScale, layer.Scale));
    GetObject().SetLocalPosition({DivideOrZero(backdropSize * spot, layer.Scale), relativePosition.z});
}

TARNEX_REGISTER(ForegroundParallax);

void ForegroundParallax::Describe(Type<ForegroundParallax>& type) {
    type.Field<&ForegroundParallax::followFactor>("followFactor")
        .Field<&ForegroundParallax::yFactor>("yFactor")
        .Field<&ForegroundParallax::offset>("offset");
}

void ForegroundParallax::OnLateFrame() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    // yFactor comes on top of followFactor: with 0.25 and 0.5, a camera at (8, 4) gives (2, 0.5).
    const Vec2 followed = camera->GetObject().Position().XY() * followFactor * Vec2(1, yFactor);
    GetObject().SetPosition({followed + offset.XY(), offset.z * MirrorSign()});
}

TARNEX_REGISTER(ForegroundZoom);

void ForegroundZoom::Describe(Type<ForegroundZoom>& type) {
    type.Field<&ForegroundZoom::scaleOverZoom>("scaleOverZoom")
        .Field<&ForegroundZoom::xOverZoom>("xOverZoom")
        .Field<&ForegroundZoom::yOverZoom>("yOverZoom")
        .Field<&ForegroundZoom::cam>("cam");
}

void ForegroundZoom::OnLateFrame() {
    const Ref<Camera> camera = cam ? cam : Camera::Main();
    if (!camera) return;
    Object& object = GetObject();
    object.SetLocalScale(Vec3::One() * scaleOverZoom.Evaluate(camera->size));
    // The curves give the local x and y themselves, not shifts from a starting place; z is kept.
    object.SetLocalPosition(
        {xOverZoom.Evaluate(camera->size), yOverZoom.Evaluate(camera->size), object.LocalPosition().z});
}

TARNEX_REGISTER(RotateWithCameraFlip);

void RotateWithCameraFlip::Describe(Type<RotateWithCameraFlip>& type) {
    type.Field<&RotateWithCameraFlip::amount>("amount")
        .Field<&RotateWithCameraFlip::x>("x")
        .Field<&RotateWithCameraFlip::y>("y")
        .Field<&RotateWithCameraFlip::z>("z");
}

void RotateWithCameraFlip::Rotate(Object& object) {
    // Each call in a flipped view adds another half turn, so a second call on the same object
    // undoes the first.
    if (CameraFlipSetting::Flip) object.SetLocalRotation(object.LocalRotation() * Quat::Euler(0, 180, 0));
}

void RotateWithCameraFlip::OnEnable() { CameraFlipSetting::OnFlipSet += {this, &RotateWithCameraFlip::Apply}; }

void RotateWithCameraFlip::OnDisable() { CameraFlipSetting::OnFlipSet -= {this, &RotateWithCameraFlip::Apply}; }

void RotateWithCameraFlip::Apply(bool flip) {
    // Flipping back restores nothing; angles set earlier stay.
    if (!flip) return;
    const Vec3 angles = GetObject().EulerAngles();
    // A chosen angle is set to amount, not turned by it: with only y chosen and 180, (10, 30, 0)
    // becomes (10, 180, 0).
    GetObject().SetEulerAngles({x ? amount : angles.x, y ? amount : angles.y, z ? amount : angles.z});
}

}  // namespace tarnex

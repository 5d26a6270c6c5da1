/*
 * Holds the look of images, texts and buttons as data assets, plus the contract between a control
 * and its animation theme. The animation theme knows a control only as IThemeable: it asks for a
 * repaint and for the graphic to scale, so it needs no knowledge of buttons or toggles. UISettings
 * is an asset reached through Instance, which loads it on first use and keeps it for later calls.
 */
#pragma once

#include "foundation/zb_log.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class Font;
class Material;
class Sprite;
class UiGraphic;
class UiImage;

class CustomTheme : public ZBScriptableObject {
protected:
    CustomTheme() = default;
};

class ImageTheme : public CustomTheme {
public:
    static void Describe(Type<ImageTheme>& type);

    Color color = Color::White();
    Ref<Sprite> sprite;
};

class TextTheme : public CustomTheme {
public:
    static void Describe(Type<TextTheme>& type);

    Color color = Color::White();
    Ref<Font> font;
    Ref<Material> fontMaterial;
};

class ButtonTheme : public CustomTheme {
public:
    static void Describe(Type<ButtonTheme>& type);

    void ApplyTo(UiImage& image) const;

    Color color = Color::White();
    Ref<Material> material;
    Ref<Sprite> backgroundSprite;
};

/// A control, as an animation theme sees it.
class IThemeable {
public:
    virtual void UpdateTheme() = 0;
    /// The graphic that is themed and scaled.
    [[nodiscard]] virtual Ref<UiGraphic> AnimationGraphic() = 0;

protected:
    // Protected and not virtual: outside code can't delete a control through this interface, so
    // destroying one stays a matter for its own type.
    ~IThemeable() = default;
};

/// Squeezes a control while it is pressed, and lets it spring back.
class ButtonAnimationTheme : public ZBScriptableObject {
public:
    // Read at each squeeze and release, so an override changes the pace of both.
    [[nodiscard]] virtual float TransitionDuration() const { return 0.25f; }
    virtual void OnStateNormal(IThemeable& control) const;
    // A control let go under a mouse becomes highlighted instead of normal, so this has to end the
    // squeeze too.
    virtual void OnStateHighlighted(IThemeable& control) const { OnStateNormal(control); }
    virtual void OnStatePressed(IThemeable& control) const;
    virtual void OnStateDisabled(IThemeable& control) const { control.UpdateTheme(); }
};

/// The base of an asset of which there is one, in content/assets/Data/Settings.
template <class T>
class SingletonScriptableObject : public ZBScriptableObject {
public:
    // The asset is cached once per T. Later calls skip the search unless the stored reference is
    // null, and when the folder holds several assets of the type, the first in the result wins.
    [[nodiscard]] static Ref<T> Instance() {
        static Ref<T> instance;
        if (instance) return instance;
        const std::vector<Ref<T>> found = Assets::LoadAll<T>("Data/Settings/");
        const std::string name = ShortTypeName(typeid(T));
        ZBLog::Assert(!found.empty(),
                      "Could not get instance of type %. Make sure you have a % asset in "
                      "\"content/assets/Data/Settings\".",
                      name, name);
        return instance = found.front();
    }
};

class UISettings : public SingletonScriptableObject<UISettings> {
public:
    static void Describe(Type<UISettings>& type);

    static constexpr float kFrameDuration = 1.0f / 30;

    // Counts in frames of 1/30 second whatever the real frame rate: 15 frames give 0.5 seconds.
    [[nodiscard]] static constexpr float FramesToSeconds(int frames) {
        return static_cast<float>(frames) * kFrameDuration;
    }
    [[nodiscard]] const Ref<ButtonAnimationTheme>& DefaultButtonAnimationTheme() const {
        return defaultButtonAnimationTheme;
    }
    [[nodiscard]] float DefaultLongPressDelay() const { return defaultLongPressDelay; }
    [[nodiscard]] int LatestThemedButtonVersion() const { return latestThemedButtonVersion; }

private:
    Ref<ButtonAnimationTheme> defaultButtonAnimationTheme;
    float defaultLongPressDelay = 0.5f;
    int latestThemedButtonVersion = 1;
};

/// One step of a staggered entrance.
struct TweenCue {
    static void Describe(Type<TweenCue>& type);

    Ref<Object> transform;
    /// Seconds until the next cue starts.
    float interval = 0;
};

}  // namespace tarnex

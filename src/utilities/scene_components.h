/*
 * Small components that content places on objects to give them simple behaviour. Some act when
 * called, such as those that destroy or toggle their object. Others act at a step of the object's
 * life, such as firing an event at its start or destruction. State belongs to the single
 * component, except for the static `Globals::Graphics`, which has its content only after a Globals
 * has been created.
 */
#pragma once

#include "foundation/zb_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class Sprite;
class UiButton;
class UiImage;
class UiText;

/// Keeps its object across scene loads.
class DontDestroyOnLoad final : public ZBBehaviour {
    using Filters = ComponentFilters<UtilityTag>;
    void OnCreate() override { GetObject().KeepAcrossScenes(); }
};

class DestroyRoot final : public ZBBehaviour {
public:
    static void Describe(Type<DestroyRoot>& type);
    // Takes down the whole hierarchy this object belongs to, not just the object itself.
    void DestroyTheRoot() { Destroy(GetObject().Root()); }
};

class DestroySelf final : public ZBBehaviour {
public:
    static void Describe(Type<DestroySelf>& type);
    void Trigger() { Destroy(GetObject()); }
};

class ToggleActive final : public ZBBehaviour {
public:
    static void Describe(Type<ToggleActive>& type);
    // The state is read from the object rather than kept here, so it stays right when Enable,
    // Disable or other code changes it in between.
    void Toggle() { GetObject().SetActive(!GetObject().ActiveSelf()); }
    void Enable() { GetObject().SetActive(true); }
    void Disable() { GetObject().SetActive(false); }
};

class EngineEventOnStart final : public ZBBehaviour {
public:
    static void Describe(Type<EngineEventOnStart>& type);

    /// "OnStart" in content.
    WiredEvent<> started;

private:
    void OnStart() override { started.Fire(); }
};

class OnDestroyEvent final : public ZBBehaviour {
public:
    /// Calls back when `target` is destroyed.
    static void QuickAdd(const Ref<Object>& target, Callback<> callback);

    OneTimeEvent<> Destroyed;

private:
    void OnDestroy() override { Destroyed.Fire(); }
};

// Shows a selected or unselected state through the colour of its image. It doesn't store which one
// is current, so a caller that needs to know must remember it.
class SelectableButton final : public ZBBehaviour {
public:
    static void Describe(Type<SelectableButton>& type);

    [[nodiscard]] const Ref<UiButton>& Button() const { return button; }
    [[nodiscard]] const Ref<UiText>& Text() const { return text; }
    void Select(bool select);

private:
    void OnCreate() override;

    Color selectedColor = Color::White();
    Color unselectedColor = Color::Grey();
    Ref<UiImage> image;
    Ref<UiText> text;
    Ref<UiButton> button;
};

struct GlobalGraphics {
    static void Describe(Type<GlobalGraphics>& type);

    Ref<Sprite> StatIconDefault;
};

/// Publishes pictures that code without a component of its own falls back on.
class Globals final : public ZBBehaviour {
public:
    static void Describe(Type<Globals>& type);

    // Default-constructed until the first Globals runs OnCreate.
    static inline GlobalGraphics Graphics;

private:
    void OnCreate() override;

    // The values set in content, which OnCreate copies to `Graphics`.
    GlobalGraphics graphics;
};

}  // namespace tarnex

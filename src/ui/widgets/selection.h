#pragma once

#include "events/serializable_event.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class ButtonTheme;
class Collider;
class ThemedButton;

/// A row of buttons, each of which shows its own menu. It starts on the first.
class TabbedMenu : public ZBBehaviour {
public:
    static void Describe(Type<TabbedMenu>& type);

    struct TabEntry {
        static void Describe(Type<TabEntry>& type);

        Ref<ThemedButton> Button;
        Ref<Object> Menu;
    };

    void Select(Ref<Object> menu);

private:
    void OnCreate() override;

    Ref<ButtonTheme> selectedTheme;
    Ref<ButtonTheme> unselectedTheme;
    std::vector<TabEntry> entries;
};

class SelectableElement {
public:
    virtual ~SelectableElement() = default;
    [[nodiscard]] virtual bool Selectable() const = 0;
    virtual void Select(bool selected) = 0;

    /// The user asked to select or deselect it.
    Signal<> OnToggleSelect;
};

/// Keeps at most one of its elements selected.
class SelectionGroup : public ZBBehaviour {
public:
    /// The selected one, or none.
    [[nodiscard]] const Ref<SelectableElement>& Current() const { return current; }
    void AddSelectable(const Ref<SelectableElement>& element);
    /// Toggles it.
    void Use(const Ref<SelectableElement>& element);
    void Select(const Ref<SelectableElement>& element);
    void DeSelect(Ref<SelectableElement> element);

private:
    Ref<SelectableElement> current;
};

/// A button in the world: a click is a press and a release on its collider, with no other first under the pointer.
class ButtonSprite : public ZBBehaviour {
public:
    static void Describe(Type<ButtonSprite>& type);

    EmptyEvent OnClick;

private:
    static constexpr std::size_t NON_ALLOC_SIZE = 10;

    void OnFrame() override;
    [[nodiscard]] bool IsUnder(Vec2 screen);

    LayerMask buttonMask = LayerMask::All();
    bool pressed = false;
    std::array<Ref<Collider>, NON_ALLOC_SIZE> collisionResults;
};

}  // namespace tarnex

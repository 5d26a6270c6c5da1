#pragma once

#include "battle/entities/input/user_input_state.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class CanvasGroup;
class ContentId;
class LocalizedTextSetter;
class PointerEvents;
class SpriteRenderer;
class UserAbilityInput;

/// One action of the tower menu.
class UserMenuItem : public ZBNetworkBehaviour {
public:
    static void Describe(Type<UserMenuItem>& type);

    [[nodiscard]] const Ref<PointerEvents>& Button() const { return button; }
    [[nodiscard]] const Ref<Object>& Root() const { return root; }

    /// The menu opens over `target`. Gives whether this item applies to it.
    virtual bool Select(const Ref<Object>& target) = 0;
    /// `target` may be none.
    virtual void DeSelect(const Ref<Object>& target) {}
    virtual void Activate(const Ref<Object>& target) = 0;

private:
    Ref<PointerEvents> button;
    Ref<Object> root;
};

/// Trades the tower for the refund that the button shows.
class SalvageMenuItem : public UserMenuItem {
public:
    static void Describe(Type<SalvageMenuItem>& type);

    bool Select(const Ref<Object>& target) override;
    void DeSelect(const Ref<Object>& target) override;
    void Activate(const Ref<Object>& target) override { Send<&SalvageMenuItem::CmdSalvage>(target); }

    void CmdSalvage(const Ref<Object>& target);

private:
    void ShowRefund(int refund);

    Ref<LocalizedTextSetter> refundText;
};

/// Fires the tower again, with the aim that it has.
class RefireMenuItem : public UserMenuItem {
public:
    static void Describe(Type<RefireMenuItem>& type);

    /// Its button says what the tower's own offer to fire again says, such as a repairing tower's word for its shot.
    bool Select(const Ref<Object>& target) override;
    void Activate(const Ref<Object>& target) override;

private:
    Ref<UserAbilityInput> abilityInput;
    Ref<LocalizedTextSetter> label;
    /// The label's word for a tower that has no offer of its own.
    Ref<ContentId> usualWord;
};

/// Opens a menu over one of the player's towers when it is tapped. Its items are components of the same object.
class UserMenuInput : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<InputTag, PlayerTag>;

public:
    static void Describe(Type<UserMenuInput>& type);

    /// The tower whose menu is open, or none.
    [[nodiscard]] const Ref<Object>& CurrentSelected() const { return currentSelected; }

private:
    void OnCreate() override;
    void OnFrame() override;
    void TowerPressed(const Ref<Object>& tower);
    void OtherPressed();
    void CursorReleased();
    void OnStateChanged(UserInputState::Mode mode);
    void PointerUp(UserMenuItem& item);
    void OpenMenu(const Ref<Object>& tower);
    void Close();
    void Animate(bool open);

    float starurstRotateSpeed = 0;
    float starburstScale = 1;
    Ref<SpriteRenderer> starburst;
    Vec2 popupOffset;
    Ref<CanvasGroup> menuGroup;
    Ref<UserInputState> state;
    Ref<UserTowerInput> towerInput;
    Ref<UserTowerInputInfo> towerInfo;
    std::vector<Ref<UserMenuItem>> menuItems;
    Ref<Object> currentSelected;
    /// The one that was pressed last.
    Ref<Object> currentTower;
};

}  // namespace tarnex

/*
 * Opens a menu over a tower that is tapped and passes the button pressed in it on as an action for
 * that tower. A press stores the tower in `currentTower`; its release opens the menu if the press
 * counts as a tap, and each item then decides in `Select` whether it applies. `currentSelected` is
 * the tower of the open menu: `OpenMenu` sets it, `Close` takes it away, and a button's release
 * acts on it. A button has to set `PressingUI` before the tower input reports the same press, or
 * that press would close the menu under it.
 */
#include "battle/entities/input/user_menu_input.h"

#include "battle/entities/input/user_aim_input.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/presentation/camera_flip.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/building/salvager.h"
#include "battle/towers/displays/tower_buttons.h"
#include "battle/towers/displays/tower_indicators.h"
#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/net/networked.h"
#include "foundation/zb_behaviour.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "services/audio/audio_manager.h"
#include "ui/pointer/pointer_handlers.h"
#include "utilities/activator.h"

namespace tarnex {
namespace {

constexpr float kMenuSeconds = 0.25f;
/// Between the tower's menu and the edge of the view, some ten pixels of a window 1280 wide.
constexpr float kMenuViewMargin = 1;

/// Keeps the tower's preview on, and its reminder off, while its menu is open.
void NotifyTower(const Object& tower, bool open) {
    // Either part may be missing from a tower, in which case its half of the notice is left out.
    if (const auto aimer = tower.GetComponent<Aimer>()) open ? aimer->HardShowArc() : aimer->HardHideArc();
    if (const auto reminder = tower.GetComponent<InactiveNotification>())
        open ? reminder->OnMenuOpened() : reminder->OnMenuClosed();
}

}  // namespace

TARNEX_REGISTER(UserMenuItem);

void UserMenuItem::Describe(Type<UserMenuItem>& type) {
    type.Field<&UserMenuItem::button>("button").Field<&UserMenuItem::root>("root");
}

TARNEX_REGISTER(SalvageMenuItem);

void SalvageMenuItem::Describe(Type<SalvageMenuItem>& type) {
    type.Field<&SalvageMenuItem::refundText>("refundText");
    Networked(type).Command<&SalvageMenuItem::CmdSalvage>("CmdSalvage");
}

// Fails before it subscribes, so a tower without a `Salvager` leaves nothing to undo. The refund
// is shown once by hand, because the signal only brings later changes.
bool SalvageMenuItem::Select(const Ref<Object>& target) {
    const Ref<Salvager> salvager = target ? target->GetComponent<Salvager>() : nullptr;
    if (!salvager) return false;
    salvager->OnRefundChange += {this, &SalvageMenuItem::ShowRefund};
    ShowRefund(salvager->Refund());
    return true;
}

// `Close` calls this on every item, also on those that didn't apply, and with a tower that may be
// gone. Without a `Salvager` to unsubscribe from there is nothing to do.
void SalvageMenuItem::DeSelect(const Ref<Object>& target) {
    if (const Ref<Salvager> salvager = target ? target->GetComponent<Salvager>() : nullptr)
        salvager->OnRefundChange -= {this, &SalvageMenuItem::ShowRefund};
}

void SalvageMenuItem::ShowRefund(int refund) { refundText->SetValue(PlaceholderId::Dynamic, refund); }

// The sender names the target, so `CommandedPart` gives none for a tower on another side and the
// command then does nothing.
void SalvageMenuItem::CmdSalvage(const Ref<Object>& target) {
    if (const auto salvager = CommandedPart<Salvager>(GetObject(), target)) salvager->Salvage();
}

TARNEX_REGISTER(RefireMenuItem);

void RefireMenuItem::Describe(Type<RefireMenuItem>& type) {
    type.ComponentRef<&RefireMenuItem::abilityInput>("abilityInput").Field<&RefireMenuItem::label>("label");
}

bool RefireMenuItem::Select(const Ref<Object>& target) {
    if (!target || !target->GetComponent<AbilityManager>()) return false;
    if (label) {
        // Kept before the label is first changed. Later the label may still hold the word of the
        // tower selected before, which must not become the usual one.
        if (!usualWord) usualWord = label->GetContentId();
        const Ref<QueueButtonTurret> offer = target->GetComponent<QueueButtonTurret>();
        const Ref<ContentId> word = offer && offer->ContentIdForText() ? offer->ContentIdForText() : usualWord;
        if (label->GetContentId() != word) label->SetContentId(word);
    }
    return true;
}

// `CmdActivate` belongs to `UserAbilityInput`, so it is sent through that component and not
// through this item.
void RefireMenuItem::Activate(const Ref<Object>& target) { abilityInput->Send<&UserAbilityInput::CmdActivate>(target); }

TARNEX_REGISTER(UserMenuInput);

void UserMenuInput::Describe(Type<UserMenuInput>& type) {
    type.Field<&UserMenuInput::starurstRotateSpeed>("starurstRotateSpeed")
        .Field<&UserMenuInput::starburstScale>("starburstScale")
        .Field<&UserMenuInput::starburst>("starburst")
        .Field<&UserMenuInput::popupOffset>("popupOffset")
        .Field<&UserMenuInput::menuGroup>("menuGroup")
        .ComponentRef<&UserMenuInput::state>("state")
        .ComponentRef<&UserMenuInput::towerInput>("towerInput")
        .ComponentRef<&UserMenuInput::towerInfo>("towerInfo");
}

void UserMenuInput::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    towerInput->OnTowerPressed += {this, &UserMenuInput::TowerPressed};
    towerInput->OnTowerReleased += {this, &UserMenuInput::CursorReleased};
    towerInput->OnOtherPressed += {this, &UserMenuInput::OtherPressed};
    // Both releases go to one handler: what counts is the tower that the press stored, not what
    // lies under the pointer when it lets go.
    towerInput->OnOtherReleased += {this, &UserMenuInput::CursorReleased};
    state->OnStateChange += {this, &UserMenuInput::OnStateChanged};
    menuItems = GetObject().GetComponents<UserMenuItem>();
    for (const Ref<UserMenuItem>& item : menuItems) {
        // Marks the press as the menu's own, so that `TowerPressed` and `OtherPressed` leave the
        // menu open until the button is released.
        item->Button()->PointerDown.Add(this, [this] { state->PressingUI = true; });
        item->Button()->PointerUp.Add(this, [this, item] { PointerUp(*item); });
    }
}

void UserMenuInput::OnFrame() {
    // The starburst turns only while the menu is open over a living tower; it stands still while
    // it shrinks away.
    if (!currentSelected) return;
    // Scaled by the frame's length, so the speed is in degrees a second: 90 turns it by 1.8
    // degrees in a frame of 0.02 seconds.
    const float degrees = (CameraFlipSetting::Flip ? -starurstRotateSpeed : starurstRotateSpeed) * Time::Delta();
    starburst->GetObject().SetLocalRotation(starburst->GetObject().LocalRotation() * Quat::Euler(0, 0, degrees));
}

// A press on the tower whose menu is open closes it as well; the release may then open it anew.
void UserMenuInput::TowerPressed(const Ref<Object>& tower) {
    currentTower = tower;
    if (!state->PressingUI) Close();
}

void UserMenuInput::OtherPressed() {
    // Only the release of a press on the tower itself may open its menu.
    currentTower = nullptr;
    // The mark is used up here. Left standing, it would keep the menu open at the next press
    // beside it.
    if (!std::exchange(state->PressingUI, false)) Close();
}

void UserMenuInput::CursorReleased() {
    // A press that lasted too long is no tap, however little it moved.
    if (!currentTower || towerInfo->AllowedToCancel()) return;
    // Staying near by one measure is enough. Only a pointer that went too far both in the world
    // and on the screen has dragged.
    if (!towerInfo->WorldSpaceMoved() || !towerInfo->ScreenSpaceMoved()) OpenMenu(currentTower);
}

void UserMenuInput::OnStateChanged(UserInputState::Mode mode) {
    if (mode == UserInputState::Mode::Aiming) Close();
}

void UserMenuInput::PointerUp(UserMenuItem& item) {
    // `IsSet` still holds for a tower that was destroyed under its open menu, while the plain test
    // below doesn't. The button then clicks and closes the menu without sending anything. Once the
    // menu is closed, a late release does nothing at all.
    if (!currentSelected.IsSet()) return;
    if (currentSelected) item.Activate(currentSelected);
    AudioManager::PostEvent("Play_trx_ui_button_press", GetObject());
    Close();
}

void UserMenuInput::OpenMenu(const Ref<Object>& tower) {
    bool anyApplies = false;
    for (const Ref<UserMenuItem>& item : menuItems) {
        // Not withdrawn on closing, or the buttons that don't apply would show while the menu fades.
        Activator::EndRequest(this, item->Root());
        // `Select` also prepares the item, so each one is asked even after another has applied.
        if (item->Select(tower)) {
            anyApplies = true;
        } else {
            Activator::Request(this, item->Root(), false);
        }
    }
    if (!anyApplies) return;

    currentSelected = tower;
    NotifyTower(*tower, true);
    const Vec2 position = tower->Position().XY();
    // Starts from nothing, also when the last menu was still fading out.
    menuGroup->SetAlpha(0);
    menuGroup->GetObject().SetPosition(position + popupOffset);
    // Over a tower at the edge of the view the menu moves aside, so that none of its buttons runs off the screen.
    if (const Ref<Camera> camera = Camera::Main()) {
        const Rect view = camera->VisibleRect().Expanded(-kMenuViewMargin);
        // Measured after the menu was put in its plain place, as the shift is counted from there.
        const Rect menu = UiRect::Of(menuGroup->GetObject())->WorldRect();
        // A menu wider than the view is centred on it. Otherwise it moves just far enough: in a
        // shrunken view from -9 to 9, a menu from 6 to 11 is shifted by 9 - 11 = -2.
        const float shift = menu.width > view.width     ? view.Center().x - menu.Center().x
                            : menu.XMin() < view.XMin() ? view.XMin() - menu.XMin()
                            : menu.XMax() > view.XMax() ? view.XMax() - menu.XMax()
                                                        : 0;
        menuGroup->GetObject().SetPosition(position + popupOffset + Vec2(shift, 0));
    }
    starburst->GetObject().SetLocalScale(Vec3::Zero());
    // The starburst stays on the tower even when the menu has moved aside.
    starburst->GetObject().SetPosition(position);
    Animate(true);
}

// Taking the tower out first makes a second call do nothing. For a tower that has been destroyed,
// the items are still deselected and the menu still fades; only the notice to the tower is left
// out.
void UserMenuInput::Close() {
    const Ref<Object> tower = std::exchange(currentSelected, nullptr);
    if (!tower.IsSet()) return;
    for (const Ref<UserMenuItem>& item : menuItems) item->DeSelect(tower);
    Animate(false);
    if (tower) NotifyTower(*tower, false);
}

// Input is switched at once and only the looks take time, so a menu that is fading out no longer
// takes clicks. The old tweens are ended first, or one that opens and one that closes would pull
// against each other.
void UserMenuInput::Animate(bool open) {
    menuGroup->SetInteractable(open);
    menuGroup->SetBlocksRaycasts(open);
    Tweens::Kill(menuGroup);
    Tweens::Fade(menuGroup, open ? 1 : 0, kMenuSeconds);
    Tweens::Kill(starburst->GetObject());
    Tweens::Scale(starburst->GetObject(), open ? starburstScale : 0, kMenuSeconds);
}

}  // namespace tarnex

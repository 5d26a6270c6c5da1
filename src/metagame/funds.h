#pragma once

#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class ContentId;

enum class FundingType { Gold, Gems };
TARNEX_ENUM(FundingType, Gold, Gems);

class FundsChecker {
public:
    /// When the player is short and `displayPrompt` is set, missing gold is offered for gems, and missing gems lead to
    /// the shop. `callback` runs once bought gold has reached the backend. Without a `message` there is a default.
    static bool CheckIfHasEnoughFunds(int cost, FundingType fundingType, Callback<> callback = {},
                                      bool displayPrompt = true, Ref<ContentId> message = nullptr);
};

/// Switches to one of the menu's tabs.
class MenuLauncher : public ZBBehaviour {
public:
    static void Describe(Type<MenuLauncher>& type);

    void LaunchMenu();
    void LaunchMenu(Ref<Object> menu);

    /// With the tab's object, and whether another was current before.
    Signal<Ref<Object>, bool> OnMenuLoaded;

private:
    Ref<Object> menuPrefab;
};

/// The two dialogs for missing funds. The MenuLauncher on its object leads to the gem shop.
class FundConverter : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<FundConverter>& type);

    static void ShowGoldModal(int neededGold, Callback<> callback, Ref<ContentId> message = nullptr);
    static void ShowGemModal();
    static void OnClickPurchaseGold(int amountToGrant, int currentCost, Callback<> callback);

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }

    static inline Ref<ContentId> staticDefaultMessage;
    static inline Ref<MenuLauncher> gemShopMenuLauncher;

    Ref<ContentId> defaultMessage;
};

/// True when `key` was released this frame as a back press that is the screen's to answer: not one that closes the
/// keyboard or the console, nor one that closes the offerwall, the topmost popup or a view with a back arrow of its
/// own, which it does here.
bool TakeBackPress(KeyCode key);

/// Asks whether to leave the game when a key is released.
class ExitGamePopup : public ZBBehaviour {
public:
    static void Describe(Type<ExitGamePopup>& type);

private:
    void OnFrame() override;

    int key = static_cast<int>(KeyCode::Escape);
    Ref<ContentId> title;
    Ref<ContentId> message;
};

}  // namespace tarnex

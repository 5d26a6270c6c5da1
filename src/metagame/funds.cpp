/*
 * Decides whether the player can pay a price and, when they can't, leads them to the missing
 * funds: gold is sold for gems in a dialog, and missing gems lead to the gem shop's tab. The check
 * passes the shortfall to FundConverter, whose purchase step looks at the gem balance again and
 * may end in the gem dialog instead. Its dialogs use static references that are set when a
 * FundConverter is created, so one must exist before a dialog is shown. The rest deals with back
 * presses, where only a press that nothing on screen takes leads to the question about quitting.
 */
#include "metagame/funds.h"

#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_system.h"
#include "metagame_rules/actions/shop_actions.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/model/title_data.h"
#include "metagame_ui/cards/stat_bars.h"
#include "metagame_ui/crates/crate_revealer.h"
#include "metagame_ui/leagues/league_viewer.h"
#include "metagame_ui/rewards/player_xp_display.h"
#include "metagame_ui/rewards/rank_up_screen.h"
#include "metagame_ui/rewards/reward_animation_dispatcher.h"
#include "metagame_ui/shell/menu_loader.h"
#include "platform/offerwall.h"
#include "ui/popups/information_modal.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {

using TarnexMetagame::CurrencyConstants;

// The answer covers this moment only: it stays false even if the player then buys the gold, so a
// caller that wants to go on afterwards must do so in `callback`. The gem dialog takes neither
// `callback` nor `message`.
bool FundsChecker::CheckIfHasEnoughFunds(int cost, FundingType fundingType, Callback<> callback, bool displayPrompt,
                                         Ref<ContentId> message) {
    const TarnexMetagame::Player& player = *ClientPlayerLoader::Player();
    const bool gold = fundingType == FundingType::Gold;
    const int balance = (gold ? player.SoftCurrency() : player.PremiumCurrency()).Value();
    if (balance >= cost) return true;
    if (!displayPrompt) return false;
    // Only the gap is offered: with a cost of 500 and a balance of 300, the dialog sells 200 gold.
    gold ? FundConverter::ShowGoldModal(cost - balance, std::move(callback), std::move(message))
         : FundConverter::ShowGemModal();
    return false;
}

TARNEX_REGISTER(MenuLauncher);

void MenuLauncher::Describe(Type<MenuLauncher>& type) {
    type.Method<static_cast<void (MenuLauncher::*)()>(&MenuLauncher::LaunchMenu)>("LaunchMenu")
        .Field<&MenuLauncher::menuPrefab>("menuPrefab");
}

void MenuLauncher::LaunchMenu() { LaunchMenu(menuPrefab); }

void MenuLauncher::LaunchMenu(Ref<Object> menu) {
    Singletons().Depend<MenuLoader>(this, [this, menu](Ref<MenuLoader> loader) {
        // On the tab that it leads to, a launcher's reference was copied along and names the tab itself.
        const MenuLoader::Tab& current = loader->CurrentMenu();
        // Either match counts as being there already: the tab's prefab, or its live instance. The
        // component is only looked up when the prefab differs and there is an instance.
        const bool changed = current.prefab != menu && !(current.menu && current.menu == menu->GetComponent<Menu>());
        if (changed) loader->ShowMenu(menu);
        // Fires even when the tab was current already, with `changed` false. The current tab is
        // asked for after ShowMenu, so listeners get the new one.
        OnMenuLoaded.Fire(&loader->CurrentMenu().menu->GetObject(), changed);
    });
}

TARNEX_REGISTER(FundConverter);

void FundConverter::Describe(Type<FundConverter>& type) {
    type.Field<&FundConverter::defaultMessage>("defaultMessage");
}

void FundConverter::OnCreate() {
    ZBBehaviour::OnCreate();
    // The dialogs are opened by static functions, which have no instance to read these from.
    staticDefaultMessage = defaultMessage;
    gemShopMenuLauncher = GetComponent<MenuLauncher>();
    Singletons().Register(this);
}

void FundConverter::ShowGoldModal(int neededGold, Callback<> callback, Ref<ContentId> message) {
    const int cost = TarnexMetagame::ConversionRate::GetRequiredNumberOfGems(
        *ClientPlayerLoader::Player(), CurrencyConstants::GoldCurrencyCurrencyCode, neededGold);
    // Captured by value, because the press comes after this function has returned.
    const auto buy = Callback<>::Unowned([=] { OnClickPurchaseGold(neededGold, cost, callback); });
    ShowInformationModal(InformationModalType::InsufficientFundsGold, {buy}, {},
                         AmendModal::Unowned([=](InformationModalConfigurer& dialog) {
                             // A static member isn't captured, so the default message is read when
                             // the dialog is configured.
                             dialog.OverrideMessage(message ? message : staticDefaultMessage)
                                 .LocalizeMessage(PlaceholderId::Dynamic, ConstantGetter(neededGold))
                                 .LocalizeButtons(PlaceholderId::Dynamic,
                                                  ConstantGetter(std::to_string(cost) + " <sprite=1>"));
                         }));
}

void FundConverter::ShowGemModal() {
    ShowInformationModal(InformationModalType::InsufficientFundsGems, {Callback<>::Unowned([] {
                             // Popups close first, so that none is left over the shop's tab.
                             tarnex::Singletons::MainInstance().Get<PopupManager>()->HideAllPopUps();
                             gemShopMenuLauncher->LaunchMenu();
                         })});
}

void FundConverter::OnClickPurchaseGold(int amountToGrant, int currentCost, Callback<> callback) {
    // The gold dialog opens without looking at the gems, so this is where a lack of them shows.
    // With a cost of 20 and 15 gems, the gem dialog follows and `callback` is dropped.
    if (ClientPlayerLoader::Player()->PremiumCurrency().Value() < currentCost) return ShowGemModal();
    const auto metagame = tarnex::Singletons::MainInstance().Get<MetagameSystem>();
    // The action gets the amount of gold alone; `currentCost` serves just the check above and the
    // button's label.
    metagame->ExecuteAction(
        std::make_shared<TarnexMetagame::ConversionAction>(CurrencyConstants::GoldCurrencyCurrencyCode, amountToGrant));
    // The dispatcher is optional. Where there is one, its animations stop before the two displays
    // are brought up to date, and both steps follow the action so that the displays read the new
    // balances.
    if (const auto awards = tarnex::Singletons::MainInstance().TryGet<RewardAnimationDispatcher>()) {
        awards->StopAllRewardAnimations();
        awards->GetDisplay(RewardType::Gold)->UpdateImmediate();
        awards->GetDisplay(RewardType::Gems)->UpdateImmediate();
    }
    metagame->SendQueueASAP(std::move(callback));
}

TARNEX_REGISTER(ExitGamePopup);

void ExitGamePopup::Describe(Type<ExitGamePopup>& type) {
    type.Field<&ExitGamePopup::key>("key").Field<&ExitGamePopup::title>("title").Field<&ExitGamePopup::message>(
        "message");
}

/// A view with a back arrow of its own goes back, as its arrow would: a card's window over the planets first, then the
/// planets' view.
bool GoBackInAView() {
    for (const Ref<EntityInfo>& card : Scenes::FindAll<EntityInfo>()) {
        if (!card->IsShown()) continue;
        // Returning after the first hit makes one press close one view.
        card->SetActive(false);
        return true;
    }
    for (const Ref<LeagueViewTransitioner>& planets : Scenes::FindAll<LeagueViewTransitioner>()) {
        if (!planets->Active) continue;
        planets->SetActive(false);
        return true;
    }
    return false;
}

/// A screen that plays out over the menu (a crate being opened, a promotion, a new level) goes on as its own presses
/// take it, so a back press there is no wish to leave.
bool AScreenPlaysOut() {
    for (const Ref<CrateRevealer>& crate : Scenes::FindAll<CrateRevealer>())
        if (crate->IsRevealing) return true;
    for (const Ref<RankUpScreen>& promotion : Scenes::FindAll<RankUpScreen>())
        if (promotion->IsDoingAnimation) return true;
    for (const Ref<PlayerLevelPopUp>& level : Scenes::FindAll<PlayerLevelPopUp>())
        if (level->IsShown()) return true;
    return false;
}

// False means either that there was no press or that it has been used up here. Since a call can
// close something, call it once a frame for a key: a second call would see the same release and
// could close the next thing too.
bool TakeBackPress(KeyCode key) {
    // A back press that closes the keyboard, or a developer's console, isn't one to leave by.
    if (!Input::KeyUp(key) || Input::PressedWhileTyping(key)) return false;
    // The offerwall covers every popup, so a back press means it first.
    if (Offerwall::IsShowing()) {
        Offerwall::Close();
        return false;
    }
    // A back press over a popup is that popup's to answer.
    const Ref<PopupManager> popups = tarnex::Singletons::MainInstance().TryGet<PopupManager>();
    if (popups && popups->IsPopupVisible()) {
        popups->BackAction();
        return false;
    }
    // The press is swallowed before the views are looked at, so nothing beneath the playing screen
    // closes unseen.
    if (AScreenPlaysOut()) return false;
    return !GoBackInAView();
}

void ExitGamePopup::OnFrame() {
    if (TakeBackPress(static_cast<KeyCode>(key))) PopupManager::Confirm(title, message, {this, [] { Engine::Quit(); }});
}

}  // namespace tarnex

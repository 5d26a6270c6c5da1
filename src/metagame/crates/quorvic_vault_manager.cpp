/*
 * Shows the player's vault in the shop and on the main screen, and sells it while its offer lasts.
 * The tile and the main screen button hand themselves to the manager when they start, so the
 * manager must have registered itself in OnCreate by then. Changes to the record redraw the
 * numbers through OnPlayerDataChanged, while OnFrame handles what depends on time. A click on the
 * tile goes through TryUnlock and a confirmation to Unlock, which executes the action and opens
 * the crates.
 */
#include "metagame/crates/quorvic_vault_manager.h"

#include "engine/canvas/ui_image.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame/crates/crate_opener.h"
#include "metagame/funds.h"
#include "metagame/metagame_system.h"
#include "metagame/shop/loot_entry_id.h"
#include "metagame_rules/actions/reward_actions.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/crate_definition.h"
#include "metagame_rules/model/player_records.h"
#include "ui/popups/information_modal.h"
#include "ui/themes/themed_controls.h"
#include "ui/themes/themes.h"
#include "utilities/timers.h"

namespace tarnex {
namespace {

// A reference into the player's own record, not a copy, looked up afresh on each call. A player
// must be loaded.
TarnexMetagame::Piggybank& Vault() { return ClientPlayerLoader::Player()->UserReadOnlyData.PiggybankStatus.Value; }

const std::vector<TarnexMetagame::PiggybankLevel>& VaultLevels() {
    return ClientPlayerLoader::Player()->TitleData->PiggybankConfiguration.Levels;
}

// A deadline being set is what marks the offer, even one already past; OnFrame ends such an offer
// through Expire.
bool VaultIsOnOffer() { return Vault().ExpirationTime.Value() != TarnexMetagame::Piggybank::kNoDeadline; }

// Falls to zero and below once the deadline has come: a deadline of 1000 at time 1005 gives -5.
std::int64_t SecondsOnOffer() { return Vault().ExpirationTime.Value() - TarnexMetagame::TimeUtil::GetTime(); }

void ShowOfferTime(LocalizedTextSetter& text, std::int64_t seconds) {
    const HoursMinutesSeconds left = ZBTimeUtil::GetHMSFromSeconds(seconds);
    text.SetValue(PlaceholderId::Hours, left.Hours);
    text.SetValue(PlaceholderId::Minutes, left.Minutes);
    text.SetValue(PlaceholderId::Seconds, left.Seconds);
}

}  // namespace

TARNEX_REGISTER(QuorvicVaultShopTile);

void QuorvicVaultShopTile::Describe(Type<QuorvicVaultShopTile>& type) {
    type.Method<&QuorvicVaultShopTile::OnClick>("OnClick")
        .Field<&QuorvicVaultShopTile::LevelTextSetter>("LevelTextSetter")
        .Field<&QuorvicVaultShopTile::XOutOfYText>("XOutOfYText")
        .Field<&QuorvicVaultShopTile::PurchaseButtonText>("PurchaseButtonText")
        .Field<&QuorvicVaultShopTile::PurchaseTimerText>("PurchaseTimerText")
        .Field<&QuorvicVaultShopTile::CommonsText>("CommonsText")
        .Field<&QuorvicVaultShopTile::RaresText>("RaresText")
        .Field<&QuorvicVaultShopTile::EpicsText>("EpicsText")
        .Field<&QuorvicVaultShopTile::GoldText>("GoldText")
        .Field<&QuorvicVaultShopTile::GemsText>("GemsText")
        .Field<&QuorvicVaultShopTile::LevelBarFill>("LevelBarFill")
        .Field<&QuorvicVaultShopTile::BarIsFullTextRoot>("BarIsFullTextRoot")
        .Field<&QuorvicVaultShopTile::GlowRoot>("GlowRoot")
        .Field<&QuorvicVaultShopTile::InstructionsRoot>("InstructionsRoot")
        .Field<&QuorvicVaultShopTile::PurchaseButtonRoot>("PurchaseButtonRoot")
        .Field<&QuorvicVaultShopTile::PurchaseTimerRoot>("PurchaseTimerRoot")
        .SingletonRef<&QuorvicVaultShopTile::vault>("vault");
}

// Handing over the tile also fills in its numbers, so it needs no draw of its own.
void QuorvicVaultShopTile::OnStart() { vault->SetTile(this); }

void QuorvicVaultShopTile::OnClick() { vault->TryUnlock(); }

TARNEX_REGISTER(MainScreenVaultButton);

void MainScreenVaultButton::Describe(Type<MainScreenVaultButton>& type) {
    type.Field<&MainScreenVaultButton::button>("button")
        .Field<&MainScreenVaultButton::timerText>("timerText")
        .Field<&MainScreenVaultButton::timerRoot>("timerRoot");
}

void MainScreenVaultButton::OnStart() { Singletons().Get<QuorvicVaultManager>()->SetMainScreenButton(this); }

TARNEX_REGISTER(QuorvicVaultManager);

void QuorvicVaultManager::Describe(Type<QuorvicVaultManager>& type) {
    type.Field<&QuorvicVaultManager::vaultConfirmPurchaseId>("vaultConfirmPurchaseId")
        .Field<&QuorvicVaultManager::soldOutId>("soldOutId")
        .Field<&QuorvicVaultManager::number1Id>("number1Id")
        .Field<&QuorvicVaultManager::number2Id>("number2Id")
        .Field<&QuorvicVaultManager::defaultButtonTheme>("defaultButtonTheme")
        .Field<&QuorvicVaultManager::runningButtonTheme>("runningButtonTheme");
}

void QuorvicVaultManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    // The handler captures this, so the subscription is tied to the lifetime member and not left
    // open-ended.
    Vault().OnChanged.ClientEvt.Add([this] { OnPlayerDataChanged(); }, lifetime);
}

const TarnexMetagame::PiggybankLevel& QuorvicVaultManager::GetCurrentLevel() const {
    // Level counts the levels bought, which makes it the index of the next one. With 5 levels,
    // Level 2 gives index 2, and Level 5, with everything bought, is held at index 4. The list
    // must have at least one entry, or the index would be -1.
    return At(VaultLevels(), std::min<std::int64_t>(Vault().Level.Value(), std::ssize(VaultLevels()) - 1));
}

void QuorvicVaultManager::SetTile(Ref<QuorvicVaultShopTile> tile) {
    shopTile = std::move(tile);
    // Changes that came before there was a tile were dropped by the early return, so the current
    // record is drawn now.
    OnPlayerDataChanged();
}

void QuorvicVaultManager::SetMainScreenButton(Ref<MainScreenVaultButton> button) {
    VaultButton = std::move(button);
    // Forces the next frame of a running offer to write the time. Only positive seconds get as far
    // as the comparison in OnFrame, so 0 never matches, and a new button needn't wait for the next
    // second.
    shownSeconds = 0;
}

void QuorvicVaultManager::OnPlayerDataChanged() {
    if (!shopTile) return;
    const TarnexMetagame::Piggybank& vault = Vault();
    const TarnexMetagame::PiggybankLevel& level = GetCurrentLevel();
    const int cards = vault.GetTotalCardGrants();
    const QuorvicVaultShopTile& tile = *shopTile;
    // 30 cards of 120 fill 0.25. A level without a card limit shows an empty bar instead of
    // dividing by zero.
    tile.LevelBarFill->SetFillAmount(
        level.MaxCards == 0 ? 0 : static_cast<float>(cards) / static_cast<float>(level.MaxCards));
    // Reached when every level is bought. GetCurrentLevel still returns the last level then, so
    // the lines below have numbers to show.
    if (vault.Level.Value() >= std::ssize(VaultLevels())) tile.XOutOfYText->SetContentId(soldOutId);
    tile.XOutOfYText->SetValue(number1Id, cards);
    tile.XOutOfYText->SetValue(number2Id, level.MaxCards);

    const auto show = [](const Ref<LocalizedTextSetter>& text, std::int64_t value) {
        text->SetValue(PlaceholderId::Dynamic, value);
    };
    // The level is a reference into the vector, so the distance from its start is the index, and 1
    // is added for display: the third level gives 2 + 1 = 3. A copied level would break this. With
    // all of 5 levels bought it stays at 5.
    show(tile.LevelTextSetter, &level - VaultLevels().data() + 1);
    show(tile.CommonsText, vault.GetNumCardGrantsFor(LootEntryId::kCommonItems));
    show(tile.RaresText, vault.GetNumCardGrantsFor(LootEntryId::kRareItems));
    show(tile.EpicsText, vault.GetNumCardGrantsFor(LootEntryId::kEpicItems));
    // Gold and gems are set by the level and don't grow as the vault fills, unlike the card counts
    // above, which come from the vault.
    show(tile.GoldText, level.GetCurrencyGrant("SO"));
    show(tile.GemsText, level.GetCurrencyGrant("PR"));
    show(tile.PurchaseButtonText, level.UnlockCost);
}

void QuorvicVaultManager::OnFrame() {
    if (!shopTile) return;
    const QuorvicVaultShopTile& tile = *shopTile;
    // One flag switches everything: timer, purchase button, full-bar text and glow appear
    // together, and the instructions and the card count take their place otherwise.
    const bool running = VaultIsOnOffer();
    for (const auto& part : {tile.PurchaseTimerRoot, tile.PurchaseButtonRoot, tile.BarIsFullTextRoot, tile.GlowRoot}) {
        part->SetActive(running);
    }
    tile.InstructionsRoot->SetActive(!running);
    tile.XOutOfYText->GetObject().SetActive(!running);
    // The main screen button is optional and may arrive after the tile, so it is tested
    // separately.
    if (VaultButton) {
        VaultButton->TimerRoot()->SetActive(running);
        VaultButton->Button()->SetEnabledTheme(running ? runningButtonTheme : defaultButtonTheme);
    }
    if (!running) return;

    const std::int64_t remaining = SecondsOnOffer();
    // The backend does the same when the next crate comes.
    if (remaining <= 0) return Vault().Expire();
    // Lets the texts be written once per second and not every frame. It has to follow the expiry
    // test, so that only positive values are stored.
    if (std::exchange(shownSeconds, remaining) == remaining) return;
    ShowOfferTime(*tile.PurchaseTimerText, remaining);
    if (VaultButton) ShowOfferTime(*VaultButton->TimerText(), remaining);
}

void QuorvicVaultManager::TryUnlock() {
    if (!VaultIsOnOffer()) return;
    const int cost = GetCurrentLevel().UnlockCost;
    // A balance equal to the cost is enough: at a cost of 500, a player with 500 gets the question
    // and one with 499 the gem dialog.
    if (ClientPlayerLoader::Player()->PremiumCurrency().Value() < cost) return FundConverter::ShowGemModal();

    // Takes the cost by value, so the message doesn't depend on a local of this call.
    const auto ask = [this, cost](InformationModalConfigurer& modal) {
        modal.OverrideMessage(vaultConfirmPurchaseId).LocalizeMessage(PlaceholderId::Dynamic, ConstantGetter(cost));
    };
    // Only the first callback is bound; the second answer leaves the vault as it is.
    ShowInformationModal(InformationModalType::AreYouSure, {{this, &QuorvicVaultManager::Unlock}, {}}, {}, {this, ask});
}

void QuorvicVaultManager::Unlock() {
    // The offer may have ended while the question was open.
    if (SecondsOnOffer() <= 0) return;
    Singletons().Get<MetagameSystem>()->ExecuteAction(std::make_shared<TarnexMetagame::UnlockPiggybankAction>());
    // Must follow the action, because it opens what is available by then.
    Singletons().Get<CrateOpener>()->OpenAvailableCrates();
}

}  // namespace tarnex

/*
 * Decides whether a card can be upgraded, shows what that costs, and carries the upgrade out.
 * UpgradeCostDisplay listens to its card's level and the player's soft currency; a level change
 * recomputes the cached costs, and either change refreshes the button. A press goes through the
 * checks for copies, ship level and gold before it raises an event. UpgradeEntityAction runs the
 * metagame action after a short timer, and EntityUpgradeMenuNotification uses the same CanUpgrade
 * test to keep a count on a menu button.
 */
#include "metagame_ui/cards/upgrade_cost_display.h"

#include <utility>

#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_fwd.h"
#include "battle/match/stats/stat.h"
#include "engine/canvas/controls.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "localization/placeholder_map.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/funds.h"
#include "metagame_rules/actions/card_actions.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/model/title_data.h"
#include "metagame_ui/roster/entity_selection.h"
#include "metagame_ui/shell/menu.h"
#include "services/audio/audio_manager.h"
#include "ui/overlays/toaster.h"
#include "ui/tooltips/tooltip_content.h"
#include "ui/tooltips/tooltip_manager.h"
#include "utilities/timers.h"

namespace tarnex {

namespace {

constexpr float kUpgradeDelay = 0.01f;

// One copy is always held back, so 11 remaining uses leave 10 to spend. The entity must have
// player data.
int SpareCopies(const Entity& entity) { return entity.PlayerData()->RemainingUses.Value() - 1; }

}  // namespace

void EntityButtonState::Describe(Type<EntityButtonState>& type) {
    type.Field<&EntityButtonState::buttonColor>("buttonColor")
        .Field<&EntityButtonState::textColor>("textColor")
        .Field<&EntityButtonState::buttonImage>("buttonImage")
        .Field<&EntityButtonState::onPress>("onPress");
}

TARNEX_REGISTER(UpgradeCostDisplay);

void UpgradeCostDisplay::Describe(Type<UpgradeCostDisplay>& type) {
    type.Method<&UpgradeCostDisplay::Press>("Press")
        .Method<&UpgradeCostDisplay::CheckInabilityReason>("CheckInabilityReason")
        .Method<&UpgradeCostDisplay::ShowNotEnoughCardsTooltip>("ShowNotEnoughCardsTooltip")
        .Field<&UpgradeCostDisplay::button>("button")
        .Field<&UpgradeCostDisplay::entry>("entry")
        .Field<&UpgradeCostDisplay::upgradeCostStat>("upgradeCostStat")
        .Field<&UpgradeCostDisplay::upgradeCardCostStat>("upgradeCardCostStat")
        .Field<&UpgradeCostDisplay::costDisplay>("costDisplay")
        .Field<&UpgradeCostDisplay::maxLevelIndicator>("maxLevelIndicator")
        .Field<&UpgradeCostDisplay::upgradeCost>("upgradeCost")
        .Field<&UpgradeCostDisplay::notEnoughCardsTooltipHitzone>("notEnoughCardsTooltipHitzone")
        .Field<&UpgradeCostDisplay::notEnoughGoldMessage>("notEnoughGoldMessage")
        .Field<&UpgradeCostDisplay::notEnoughCardsId>("notEnoughCardsId")
        .Field<&UpgradeCostDisplay::notEnoughCardsSingularId>("notEnoughCardsSingularId")
        .Field<&UpgradeCostDisplay::shipTooLowId>("shipTooLowId")
        .Field<&UpgradeCostDisplay::tooltipTemplate>("tooltipTemplate")
        .Field<&UpgradeCostDisplay::canAfford>("canAfford");
}

// Ship level isn't looked at here, so a card that passes can still be turned down by Press.
bool UpgradeCostDisplay::CanUpgrade(const Entity& entity) {
    if (!entity.PlayerData() || !entity.GlobalStats()) return false;
    const EntityStats& stats = *entity.GlobalStats();
    const int level = LevelOf(entity);
    for (const Ref<Stat>& table : {StatRegistry::UpgradeCost, StatRegistry::UpgradeCardCost, StatRegistry::UpgradeXP}) {
        // The entry at index level belongs to the next level, and all three tables need one, so
        // the shortest table sets the cap. With nine entries, level 8 can still go up and level 9
        // can't.
        if (level >= std::ssize(stats.At(table))) return false;
    }
    return SpareCopies(entity) >= RoundToInt(stats.ByLevel(StatRegistry::UpgradeCardCost, level + 1));
}

void UpgradeCostDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    // The entry may also arrive later through OverrideEntry. Until then the currency callback does
    // nothing, since IsUsable is false without an entry.
    if (entry) UpdateEntry();
    ClientPlayerLoader::Player()->SoftCurrency().OnChanged.ClientEvt.Add(
        Callback<>{this, &UpgradeCostDisplay::RefreshAffordability}, lifetime);
}

void UpgradeCostDisplay::OverrideEntry(Ref<EntitySelectionEntry> card) {
    // The old card has to be let go before it is replaced, or its data changes would go on calling
    // Watch here.
    if (entry) entry->OnPlayerDataSet -= {this, &UpgradeCostDisplay::Watch};
    entry = std::move(card);
    UpdateEntry();
}

// Needs an entry: OnCreate checks for one first, and OverrideEntry expects a card that isn't null.
void UpgradeCostDisplay::UpdateEntry() { entry->OnPlayerDataSet += {this, &UpgradeCostDisplay::Watch}; }

void UpgradeCostDisplay::Watch(EntityItemPtr item) {
    // Replacing the lifetime drops the level subscription of the previous item. It is done before
    // the null check, so that a card which loses its item is no longer followed.
    watchingLevel.emplace();
    if (!item) return;
    item->CustomData.Level.OnChanged.ClientEvt.Add(Callback<>{this, &UpgradeCostDisplay::RefreshCost}, *watchingLevel);
    RefreshCost();
}

// Gates the refreshes and the checks for gold and copies. Changes that come while the button is
// inactive are skipped, and OnEnable makes up for them with RefreshCost.
bool UpgradeCostDisplay::IsUsable() const { return IsActiveAndEnabled() && entry && entry->Owned(); }

// Zero or less means there are enough. With a cost of 10 and 8 remaining uses, 7 are spare and 3
// are missing. The cost is the one RefreshCost stored last.
int UpgradeCostDisplay::MissingCards() const { return currentCardCost - SpareCopies(*entry->Data()); }

void UpgradeCostDisplay::RefreshCost() {
    if (!IsUsable()) return;
    const EntityStats& stats = entry->Data()->GlobalStats().value();
    const int nextLevel = LevelOf(*entry->Data()) + 1;
    currentCost = static_cast<int>(stats.ByLevel(upgradeCostStat, nextLevel));
    currentCardCost = RoundToInt(stats.ByLevel(upgradeCardCostStat, nextLevel));
    costDisplay->SetValue(upgradeCost, currentCost);
    // Comes last because the checks for gold and copies read the two costs stored above.
    RefreshAffordability();
}

void UpgradeCostDisplay::RefreshAffordability() {
    if (!IsUsable()) return;
    const Entity& entity = *entry->Data();
    const bool hasNextLevel = LevelOf(entity) < entity.GlobalStats().value().Get(upgradeCostStat).Length;
    // Gold is left out on purpose of this test, so the button can still be pressed when gold is
    // short and the press can bring up the prompt.
    button->SetInteractable(CanUpgrade(entity));
    // The hitzone is on only when copies are all that is missing out of gold and copies. Passing
    // false asks about the gold without a prompt.
    notEnoughCardsTooltipHitzone->SetActive(hasNextLevel && CheckForFunds(false) && !CheckIfHasCards());
    button->GetObject().SetActive(hasNextLevel);
    maxLevelIndicator->SetActive(!hasNextLevel);
}

// A card that isn't usable fails before the funds checker is asked, so no prompt appears for it.
bool UpgradeCostDisplay::CheckForFunds(bool displayPrompt) {
    return IsUsable() && FundsChecker::CheckIfHasEnoughFunds(currentCost, FundingType::Gold,
                                                             {this, &UpgradeCostDisplay::ReCheckUpgradability},
                                                             displayPrompt, notEnoughGoldMessage);
}

// The rules would refuse the upgrade after the window has celebrated it, and drop the rest of its batch.
bool UpgradeCostDisplay::CheckShipLevel() {
    const TarnexMetagame::Player& player = *ClientPlayerLoader::Player();
    const Entity& entity = *entry->Data();
    // Indexed by the current level, which gives the requirement of the next one: a card at level 4
    // reads entry 4, the fifth.
    const float needed = player.TitleData->EntityStats.At(entity.ID()).ByIndex("MinimumShipLevel", LevelOf(entity));
    if (player.Item(TarnexMetagame::kShipId).CustomData.Level.Value() >= needed) return true;
    PlaceholderMap values;
    values.Add(PlaceholderId::Dynamic, ConstantGetter(RoundToInt(needed)));
    // Failing has a visible effect, so this check belongs to a press and not to a refresh.
    Toaster::Toast(Singletons().Get<LocalizationManager>()->GetLocalizedTextString(shipTooLowId, values));
    return false;
}

// The order matters. The copies check also proves that there is an owned entry, which the ship
// check dereferences. Gold comes last, so nobody is asked to buy it for an upgrade that would be
// refused anyway.
void UpgradeCostDisplay::Press() {
    if (CheckIfHasCards() && CheckShipLevel() && CheckForFunds(true)) canAfford.onPress.Invoke();
}

void UpgradeCostDisplay::ReCheckUpgradability() {
    RefreshAffordability();
    // Goes through all the checks again instead of raising the event directly, since the purchase
    // settles the gold alone.
    Press();
}

void UpgradeCostDisplay::CheckInabilityReason() {
    if (!CheckIfHasCards()) return Print("They did not have enough cards for the upgrade.");
    // Called for its prompt; the result isn't needed.
    CheckForFunds(true);
}

void UpgradeCostDisplay::ShowNotEnoughCardsTooltip() {
    Singletons().Depend<TooltipManager>(this, [this](Ref<TooltipManager> tooltips) {
        // The text and number are written to a clone, so the shared template stays as it was.
        const auto tooltip = TooltipTemplate::Clone(tooltipTemplate);
        // One missing card takes the singular text, two or more the other. The count is read
        // inside the callback, so it is the one that holds when the tooltip is made.
        tooltip->TextContent = MissingCards() >= 2 ? notEnoughCardsId : notEnoughCardsSingularId;
        tooltip->PlaceholderId = PlaceholderId::Dynamic;
        tooltip->placeholderValue = static_cast<float>(MissingCards());
        tooltips->Show(notEnoughCardsTooltipHitzone->Position(), tooltip, TooltipAlignment::TOP);
    });
}

TARNEX_REGISTER(UpgradeEntityAction);

void UpgradeEntityAction::Describe(Type<UpgradeEntityAction>& type) {
    type.Method<&UpgradeEntityAction::UpgradeNextFrame>("UpgradeNextFrame")
        .Method<&UpgradeEntityAction::Upgrade>("Upgrade")
        .SingletonRef<&UpgradeEntityAction::meta>("meta")
        .ComponentRef<&UpgradeEntityAction::costDisplay>("costDisplay");
}

void UpgradeEntityAction::UpgradeNextFrame() {
    AudioManager::PostEvent("Play_trx_ui_card_upgrade", GetObject());
    // Upgrade looks up the entry when the timer fires, so an entry replaced in between would be
    // the one upgraded.
    Singletons().Get<TimerUtility>()->SetTimer(kUpgradeDelay, {this, &UpgradeEntityAction::Upgrade});
}

void UpgradeEntityAction::Upgrade() {
    // Held in a local, so the action and the analytics record concern the same entity even if the
    // entry changes in between.
    const EntityPtr entity = costDisplay->EntityEntry()->Data();
    meta->ExecuteAction(std::make_shared<TarnexMetagame::UpgradeAction>(entity->ID()));
    Singletons().Get<BIManager>()->RecordCardUpgrade(entity);
}

TARNEX_REGISTER(EntityUpgradeMenuNotification);

void EntityUpgradeMenuNotification::Describe(Type<EntityUpgradeMenuNotification>& type) {
    type.SingletonRef<&EntityUpgradeMenuNotification::entityDb>("entityDb")
        .ComponentRef<&EntityUpgradeMenuNotification::buttonRef>("buttonRef");
}

// The tab sleeps while another is shown, which is when the badge matters, so the counting runs on the button.
void EntityUpgradeMenuNotification::OnStart() { buttonRef->Button->StartSequence(KeepCounting(this)); }

// Static and given a reference of its own, because the sequence runs on the button and can outlast
// this component. The loop ends once the reference is empty.
Sequence EntityUpgradeMenuNotification::KeepCounting(Ref<EntityUpgradeMenuNotification> self) {
    while (self) {
        self->Count();
        co_await NextFrame();
    }
}

void EntityUpgradeMenuNotification::Count() {
    int upgradable = 0;
    for (const auto& [id, entity] : entityDb->All()) {
        // Filled in by the roster check below, so it has to be read after that call, and it starts
        // as false again for each card.
        bool owns = false;
        if (EntitySelection::ShouldShowInRosterScreen(*entity, owns) && owns && UpgradeCostDisplay::CanUpgrade(*entity))
            ++upgradable;
    }
    // The button takes a change, not a total. Going from 3 to 5 adds 2, and going from 5 to 1 adds
    // -4. The exchange stores the new count and returns the old one, and an unchanged count sends
    // nothing, as this runs every frame.
    if (upgradable != counted) buttonRef->Button->AddNotifications(upgradable - std::exchange(counted, upgradable));
}

}  // namespace tarnex

/*
 * Small components that each draw one aspect of a card, such as its cost, level, lock or card
 * count, from the entry that they are attached to. Most listen for the entry's player data and
 * redraw when a new item is set; the item may be null, which blanks or hides the part. The level
 * and the card count also follow changes within the item, through a lifetime named watching that
 * is renewed with each item. The empty-card part follows the entity instead, and the quantity is
 * handed in by a caller. Describe gives the engine the fields by name.
 */
#include "metagame_ui/cards/card_parts.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_fwd.h"
#include "battle/entities/entity_id.h"
#include "battle/match/stats/stat.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "localization/placeholder_map.h"
#include "metagame/client_player_loader.h"
#include "metagame/league_definition.h"
#include "metagame/player_entity_decks.h"
#include "metagame/player_league.h"
#include "metagame/rarity_frame_mapping.h"

namespace tarnex {

TARNEX_REGISTER(EntityInDeckMarker);

void EntityInDeckMarker::Describe(Type<EntityInDeckMarker>& type) {
    type.Field<&EntityInDeckMarker::whenInDeck>("whenInDeck")
        .Field<&EntityInDeckMarker::whenOutOfDeck>("whenOutOfDeck")
        .Field<&EntityInDeckMarker::entry>("entry")
        .Field<&EntityInDeckMarker::inDeckColor>("inDeckColor")
        .Field<&EntityInDeckMarker::normalColor>("normalColor")
        .Field<&EntityInDeckMarker::image>("image");
}

void EntityInDeckMarker::OnCreate() {
    ZBBehaviour::OnCreate();
    // The deck service may arrive after the entry's data. Until then IsInDeck answers false, and a
    // later deck change brings the marker up to date.
    Singletons().Depend<PlayerEntityDecks>(this, [this](Ref<PlayerEntityDecks> service) {
        decks = service;
        decks->OnClientDeckChanged() += {this, &EntityInDeckMarker::Refresh};
    });
    entry->OnPlayerDataSet.Add(this, [this](const EntityItemPtr&) { Refresh(); });
}

bool EntityInDeckMarker::IsInDeck() const {
    // Cards that are included automatically don't count as being in the deck, so they get no mark.
    if (!entry || !entry->Data() || entry->Data()->Definition().IncludedAutomatically) return false;
    return decks && decks->ClientDeck() && decks->ClientDeck()->Contains(entry->Data()->ID());
}

void EntityInDeckMarker::Refresh() {
    // An inactive marker keeps its former InDeck value, so that value is current just while the
    // marker is shown.
    if (!IsActiveAndEnabled()) return;
    InDeck = IsInDeck();
    // A locked card gets the same colour as one in the deck, yet it still invokes whenOutOfDeck:
    // the colour and the events follow different conditions.
    image->SetColor(InDeck || entry->Locked() ? inDeckColor : normalColor);
    (InDeck ? whenInDeck : whenOutOfDeck).Invoke();
}

TARNEX_REGISTER(EntityEnergyCostDisplay);

void EntityEnergyCostDisplay::Describe(Type<EntityEnergyCostDisplay>& type) {
    type.Field<&EntityEnergyCostDisplay::cost>("cost")
        .Field<&EntityEnergyCostDisplay::costRoot>("costRoot")
        .Field<&EntityEnergyCostDisplay::costStat>("costStat")
        .ComponentRef<&EntityEnergyCostDisplay::entry>("entry");
}

void EntityEnergyCostDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    // Show uses the label without testing it, so nothing is subscribed when there is none.
    if (cost) entry->OnPlayerDataSet += {this, &EntityEnergyCostDisplay::Show};
}

void EntityEnergyCostDisplay::Show(EntityItemPtr item) {
    (costRoot ? *costRoot : cost->GetObject()).SetActive(item != nullptr);
    if (!item || !entry->Data()->GlobalStats()) return;
    const auto costs = entry->Data()->GlobalStats()->Get(costStat);
    // A first entry of 0 or less, like an empty table, means that there is no cost to write.
    if (costs.Length == 0 || costs.ByIndex(0) <= 0) return;
    // The cast drops a fraction, so 3.7 shows as 3.
    cost->SetValue(PlaceholderId::Dynamic, static_cast<int>(costs.ByLevel(item->CustomData.Level.Value())));
}

TARNEX_REGISTER(EntityLevelDisplay);

void EntityLevelDisplay::Describe(Type<EntityLevelDisplay>& type) {
    type.Field<&EntityLevelDisplay::label>("label")
        .Field<&EntityLevelDisplay::labelId>("labelId")
        .Field<&EntityLevelDisplay::setColor>("setColor")
        .Field<&EntityLevelDisplay::rarityMapping>("rarityMapping")
        .ComponentRef<&EntityLevelDisplay::entry>("entry");
}

void EntityLevelDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    if (label) entry->OnPlayerDataSet += {this, &EntityLevelDisplay::Show};
}

void EntityLevelDisplay::Show(EntityItemPtr item) {
    // Ends the listener on the former item's level. It must come before the return for null, or a
    // cleared card would still react to its old item.
    watching.emplace();
    label->SetContentId(item ? labelId : ContentId::Empty);
    if (!item) return;
    item->CustomData.Level.OnChanged.ClientEvt.Add(
        [this] {
            if (label) label->DoUpdateLocalization();
        },
        *watching);
    // The level is given as a function and not as a number, so the listener above just has to
    // rebuild the text to show the new level.
    label->AddReplacementAndUpdate(PlaceholderId::Dynamic, {this, [item] { return item->CustomData.Level.Value(); }});
    if (setColor)
        label->GetComponent<UiText>()->SetColor(rarityMapping->GetLevelColor(entry->Data()->Definition().Rarity));
}

TARNEX_REGISTER(EntityLockedDisplay);

void EntityLockedDisplay::Describe(Type<EntityLockedDisplay>& type) {
    type.Field<&EntityLockedDisplay::text>("text")
        .Field<&EntityLockedDisplay::unlocksAtId>("unlocksAtId")
        .Field<&EntityLockedDisplay::comingSoonId>("comingSoonId")
        .Field<&EntityLockedDisplay::onlyShowIfComingSoon>("onlyShowIfComingSoon")
        .ComponentRef<&EntityLockedDisplay::entry>("entry");
}

void EntityLockedDisplay::OnStart() {
    // The entry is listened to once the league service is there, because Refresh needs it to tell
    // which cards are within reach.
    Singletons().Depend<PlayerLeague>(this, [this](Ref<PlayerLeague> service) {
        playerLeague = service;
        entry->OnPlayerDataSet.Add(this, [this](const EntityItemPtr&) { Refresh(); });
    });
}

void EntityLockedDisplay::Refresh() {
    const EntityPtr& entity = entry->Data();
    if (!entity) return;
    // A card in a popup outlives the menu that it first saw.
    if (!playerLeague) playerLeague = Singletons().Get<PlayerLeague>();
    // Coming soon wins over the league text. The league text needs a locked card that the player
    // can't find yet; with onlyShowIfComingSoon it is left out. A locked card that can already be
    // found shows neither.
    const bool comingSoon = entity->Definition().ComingSoon;
    const bool outOfReach = !comingSoon && !onlyShowIfComingSoon && entry->Locked() &&
                            !entity->CanPlayerFind(*ClientPlayerLoader::Player(), *playerLeague);
    text->GetObject().SetActive(comingSoon || outOfReach);
    if (comingSoon) text->SetContentId(comingSoonId);
    if (!outOfReach) return;
    text->SetContentId(unlocksAtId);
    text->SetValue(PlaceholderId::Dynamic, UnlockingLeagueName(*entity));
}

std::string EntityLockedDisplay::UnlockingLeagueName(const Entity& entity) const {
    // Without a league the text still appears, with an empty name, and the log tells which card it
    // was.
    const LeagueUserData* league = playerLeague->GetFirstLeagueForUnit(entity);
    if (league) return Singletons().Get<LocalizationManager>()->GetLocalizedTextString(league->Definition->Name);
    LogError("Unable to determine league for %", entity.ToString());
    return {};
}

TARNEX_REGISTER(CardCountDisplay);

void CardCountDisplay::Describe(Type<CardCountDisplay>& type) {
    type.Method<&CardCountDisplay::SetBarSprite>("SetBarSprite")
        .Field<&CardCountDisplay::cardCountText>("cardCountText")
        .Field<&CardCountDisplay::_cardCountBar>("_cardCountBar")
        .Field<&CardCountDisplay::_cardCountBarFillOverride>("_cardCountBarFillOverride")
        .Field<&CardCountDisplay::arrow>("arrow")
        .Field<&CardCountDisplay::track>("track")
        .Field<&CardCountDisplay::updateCardCost>("updateCardCost")
        .Field<&CardCountDisplay::ownedCards>("ownedCards")
        .Field<&CardCountDisplay::neededCards>("neededCards")
        .Field<&CardCountDisplay::upgradableArrow>("upgradableArrow")
        .Field<&CardCountDisplay::nonUpgradableArrow>("nonUpgradableArrow")
        .Field<&CardCountDisplay::upgradableBar>("upgradableBar")
        .Field<&CardCountDisplay::nonUpgradableBar>("nonUpgradableBar")
        .ComponentRef<&CardCountDisplay::entry>("entry");
}

void CardCountDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    entry->OnPlayerDataSet += {this, &CardCountDisplay::Watch};
}

void CardCountDisplay::SetBarSprite(Ref<Sprite> sprite) {
    if (_cardCountBar) _cardCountBar->SetSprite(std::move(sprite));
}

void CardCountDisplay::Watch(EntityItemPtr item) {
    // Drops the former item's listeners, so that a reused entry isn't redrawn by a card it no
    // longer shows.
    watching.emplace();
    if (item) {
        const Callback<> refresh{this, &CardCountDisplay::Refresh};
        item->RemainingUses.OnChanged.ClientEvt.Add(refresh, *watching);
        item->CustomData.Level.OnChanged.ClientEvt.Add(refresh, *watching);
    }
    // Runs for null too, which hides the display.
    Refresh();
}

void CardCountDisplay::Refresh() {
    // Owned is tested first, since the lines below read the player's data and the definition.
    const bool shown = entry->Owned() && !entry->Data()->Definition().ComingSoon;
    SetShown(shown);
    if (!shown) return;

    const Entity& entity = *entry->Data();
    // One use is left out of the count: 8 remaining uses show as 7.
    const int owned = entity.PlayerData()->RemainingUses.Value() - 1;
    const int nextLevel = LevelOf(entity) + 1;
    const auto costs = entity.GlobalStats().value().Get(updateCardCost);
    // These values stand when there is no further level: a dash for the needed cards, a full bar
    // and no upgrade mark.
    PlaceholderValue needed = "-";
    float fill = 1;
    bool upgradable = false;
    // With 10 entries, a card at level 8 reads the cost for level 9. At level 9 the next would be
    // 10, which is past the table, so the dash stays.
    if (nextLevel < costs.Length) {
        float total = costs.ByLevel(nextLevel);
        if (total == 0) {
            LogWarning("Card cost total was 0 for % level %", entity.ID(), nextLevel);
            // Keeps the division below from dividing by 0; the card then shows 1 as needed.
            total = 1;
        }
        needed = RoundToInt(total);
        // 7 cards of 20 fill the bar to 0.35. With 25 the value is 1.25, which still counts as
        // upgradable.
        fill = static_cast<float>(owned) / total;
        upgradable = fill >= 1;
    }
    cardCountText->SetValue(ownedCards, owned);
    cardCountText->SetValue(neededCards, needed);
    arrow->SetSprite(upgradable ? upgradableArrow : nonUpgradableArrow);
    SetBarSprite(upgradable ? upgradableBar : nonUpgradableBar);
    // The override takes over the filling alone; the sprite above still goes to _cardCountBar.
    if (const auto& bar = _cardCountBarFillOverride ? _cardCountBarFillOverride : _cardCountBar)
        bar->SetFillAmount(fill);
}

void CardCountDisplay::SetShown(bool shown) const {
    cardCountText->GetObject().SetActive(shown);
    for (const Ref<UiImage>& image : {arrow, _cardCountBar, _cardCountBarFillOverride}) {
        // A layout may leave out these images and the track, but it must have the count text.
        if (image) image->GetObject().SetActive(shown);
    }
    if (track) track->SetActive(shown);
}

TARNEX_REGISTER(CardRarityDisplay);

void CardRarityDisplay::Describe(Type<CardRarityDisplay>& type) {
    type.Field<&CardRarityDisplay::frameImage>("frameImage")
        .Field<&CardRarityDisplay::frameMapping>("frameMapping")
        .Field<&CardRarityDisplay::frameType>("frameType")
        .Field<&CardRarityDisplay::frameTypeWhenLocked>("frameTypeWhenLocked")
        .Field<&CardRarityDisplay::lockedBacking>("lockedBacking")
        .ComponentRef<&CardRarityDisplay::entry>("entry");
}

void CardRarityDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    // With no entity set, the frame stays as it was, since FrameOf needs one for the rarity.
    entry->OnPlayerDataSet.Add(this, [this](const EntityItemPtr&) {
        if (entry->Data()) frameImage->SetSprite(FrameOf(entry->Locked() ? frameTypeWhenLocked : frameType));
    });
}

Ref<Sprite> CardRarityDisplay::FrameOf(FrameType type) const {
    const auto rarity = entry->Data()->Definition().Rarity;
    switch (type) {
        case FrameType::Normal: return frameMapping->GetFrame(rarity);
        case FrameType::NoCost: return frameMapping->GetFrameNoCost(rarity);
        case FrameType::Pure: return frameMapping->GetPureFrame(rarity);
        // This frame is the component's own and the same for each rarity, so a card that uses it
        // must have lockedBacking set.
        case FrameType::Locked: Assert(lockedBacking, "% has no locked backing.", ObjectName()); return lockedBacking;
    }
    Fail("The frame type is out of range.");
}

TARNEX_REGISTER(EmptyCardDisplay);

void EmptyCardDisplay::Describe(Type<EmptyCardDisplay>& type) {
    type.Field<&EmptyCardDisplay::face>("face").ComponentRef<&EmptyCardDisplay::entry>("entry");
}

void EmptyCardDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    // Follows the entity and not the player's item, so the face depends on whether a card is set
    // and not on whether it is owned.
    entry->OnSet.Add(this, [this](const EntityPtr& entity) { face->SetActive(entity != nullptr); });
}

TARNEX_REGISTER(EntityQuantityDisplay);

void EntityQuantityDisplay::Describe(Type<EntityQuantityDisplay>& type) {
    type.Field<&EntityQuantityDisplay::quantityText>("quantityText");
}

// Listens to nothing, so the caller must call it again when the number changes.
void EntityQuantityDisplay::SetQuantity(int quantity) {
    quantityText->SetValue(PlaceholderId::Dynamic, std::to_string(quantity));
}

}  // namespace tarnex

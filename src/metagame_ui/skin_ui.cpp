/*
 * Builds a card for each skin the player may choose and previews the selected one on the ship.
 * Each time the screen is enabled, SkinUI replaces its cards and selects the player's current
 * skin. A click goes through the same SelectSkin, and then also sends the change as a metagame
 * action.
 */
#include "metagame_ui/skin_ui.h"

#include "battle/entities/entity_db.h"
#include "engine/animation/ui_skeleton.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_system.h"
#include "metagame/rarity_frame_mapping.h"
#include "metagame_rules/actions/card_actions.h"

namespace tarnex {

TARNEX_REGISTER(SkinEntry);

void SkinEntry::Describe(Type<SkinEntry>& type) {
    type.Field<&SkinEntry::Image>("Image")
        .Field<&SkinEntry::Frame>("Frame")
        .Field<&SkinEntry::Button>("Button")
        .Field<&SkinEntry::SelectedRoot>("SelectedRoot")
        .Field<&SkinEntry::FrameMappings>("FrameMappings");
}

void SkinEntry::Setup(const Ref<tarnex::SkinDefinition>& skin) {
    using Rarity = RarityFrameMapping::Rarity;
    // SkinUI compares this reference to decide which card is marked as selected.
    SkinDefinition = skin;
    Image->SetSprite(skin->ActionShot);
    Frame->SetSprite(FrameMappings->GetPureFrame(skin->IsDefaultSkin ? Rarity::Undefined : Rarity::Skin));
}

TARNEX_REGISTER(SkinUI);

void SkinUI::Describe(Type<SkinUI>& type) {
    type.Field<&SkinUI::shipSpine>("shipSpine")
        .Field<&SkinUI::skinCardPrefab>("skinCardPrefab")
        .Field<&SkinUI::cardParent>("cardParent")
        .Field<&SkinUI::defaultSkin>("defaultSkin")
        .Field<&SkinUI::skins>("skins");
}

void SkinUI::OnEnable() {
    // Needed before SelectSkin runs, which loads the preview through it.
    skinManager = Singletons().Get<SkinManager>();
    for (const Ref<SkinEntry>& entry : std::exchange(skinEntries, {})) Destroy(entry->GetObject());

    const auto& player = ClientPlayerLoader::Player();
    Assert(player, "The skins can't be listed before the player is loaded.");
    // The default skin comes first and skips the ownership test that the others must pass.
    SpawnEntry(defaultSkin);
    for (const Ref<SkinDefinition>& skin : skins->Skins) {
        if (SkinManager::PlayerHasSkin(*player, skin)) SpawnEntry(skin);
    }
    // Comes after the cards are spawned, because it sets their markers; it sends no action, so
    // opening the screen changes nothing for the player.
    SelectSkin(skinManager->GetSkinDefinitionForPlayer(*player));
}

void SkinUI::SpawnEntry(const Ref<SkinDefinition>& skin) {
    const Ref<SkinEntry> entry = Instantiate(skinCardPrefab, cardParent);
    entry->Setup(skin);
    skinEntries.push_back(entry);
    entry->Button->onClick.Add(this, [this, skin] {
        SelectSkin(skin);
        Singletons().Get<Metagame::MetagameSystem>()->ExecuteAction(
            std::make_shared<TarnexMetagame::ChangeSkinAction>(skin->Id()));
    });
}

void SkinUI::SelectSkin(const Ref<SkinDefinition>& skin) {
    // A skin without a card leaves every marker off, but is still previewed.
    for (const Ref<SkinEntry>& entry : skinEntries) entry->SelectedRoot->SetActive(entry->SkinDefinition == skin);
    // The preview takes the blue variant whichever skin is chosen; Initialize follows so that the
    // skeleton is set up from the new data.
    shipSpine->skeletonData = skinManager->GetLoadedSkin(EntityDB::ShipId(), skin->Id(), SkinColor::Blue)->Head;
    shipSpine->Initialize(true);
}

}  // namespace tarnex

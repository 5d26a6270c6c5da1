#include "metagame_ui/crates/crate_card.h"
#include "battle/entities/entity_db.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/model/player_records.h"
#include "metagame_ui/crates/crate_card_tween.h"
#include "support/player_test.h"

namespace tarnex {
namespace {

class CrateCardTest : public PlayerTest {
protected:
    CrateCardTest() {
        Spawn(R"({"components": {"StatRegistry": {}, "EntityDB": {}, "PlayerEntityDecks": {}}})");
        screen = Spawn(R"({"components": {"Canvas": {}}, "children": {"Card": {"extends": "Crates/RevealCard"}}})");
        card = screen->FindChild("Card")->GetComponent<CrateCard>();
    }

    [[nodiscard]] float ScaleOf(const std::string& part) const {
        return screen->FindChild("Card/Floating/" + part)->LocalScale().x;
    }

    Ref<Object> screen;
    Ref<CrateCard> card;
};

// As the card turns over, its name and the line of its rarity come up with its amount, and are up by the time the bar
// of its copies stands beside them: a bar that counts under no name reads as a card of nothing.
TEST_F(CrateCardTest, ATurnedCardsNameAndRarityAreUpByTheTimeItsBarStands) {
    const std::string cannon = "basic-turret-building";
    player->Item(cannon).RemainingUses.Set(3);
    const EntityPtr entity = Singletons::MainInstance().Get<EntityDB>()->All().At(cannon);
    card->Tweener()->AnimateCardOut(0, 0, false);
    card->ActivateTurretAttributes(entity, 1, 0);
    RunFrames(36);
    card->Tweener()->DoCardFlip();
    RunFrames(36);
    card->Tweener()->TweenTexts();
    card->ShowUpgrade();
    for (int frame = 0; frame < 120 && ScaleOf("Bar") < 1; ++frame) RunFrames();
    ASSERT_GE(ScaleOf("Bar"), 1);
    EXPECT_GT(ScaleOf("Title"), 0.9f);
    EXPECT_GT(ScaleOf("Description"), 0.5f);
}

}  // namespace
}  // namespace tarnex

#include "metagame_ui/crates/crate_card.h"
#include "battle/entities/entity_db.h"
#include "engine/canvas/ui_image.h"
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

// "Upgrade!" comes up as the bar's count reaches the copies that the next level needs, for a card that had fewer
// before the crate and one that already had enough, never over a bar still short of them.
TEST_F(CrateCardTest, UpgradeTagComesUpOnlyOnceTheBarIsFull) {
    const std::string cannon = "basic-turret-building";
    const EntityPtr entity = Singletons::MainInstance().Get<EntityDB>()->All().At(cannon);
    const Ref<UiImage> fill = screen->FindChild("Card/Floating/Bar/Fill")->GetComponent<UiImage>();
    const Ref<UpgradeBarLerper> lerper = screen->FindChild("Card")->GetComponent<UpgradeBarLerper>();
    for (const int owned : {1, 3}) {
        SCOPED_TRACE(owned);
        player->Item(cannon).RemainingUses.Set(owned + 2);  // The crate gave one copy.
        card->Tweener()->AnimateCardOut(0, 0, false);
        card->ActivateTurretAttributes(entity, 1, 0);
        RunFrames(36);
        card->Tweener()->DoCardFlip();
        RunFrames(36);
        card->Tweener()->TweenTexts();
        // The reveal holds its button to collect on this, so it must not end before the count does.
        const SequenceHandle upgrade = card->ShowUpgrade();
        bool tagged = false;
        for (int frame = 0; frame < 240 && upgrade.IsRunning(); ++frame) {
            RunFrames();
            if (ScaleOf("Upgrade") > 0) {
                tagged = true;
                ASSERT_GE(fill->FillAmount(), 1) << "at frame " << frame;
            }
        }
        EXPECT_FALSE(upgrade.IsRunning());
        EXPECT_TRUE(lerper->Finished());
        RunFrames(60);
        EXPECT_TRUE(tagged || ScaleOf("Upgrade") > 0);
    }
}

}  // namespace
}  // namespace tarnex

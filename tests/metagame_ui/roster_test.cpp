#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/ui_image.h"
#include "metagame/funds.h"
#include "metagame/leaderboards/leaderboard.h"
#include "metagame_ui/cards/entity_selection_entry.h"
#include "metagame_ui/cards/stat_bars.h"
#include "metagame_ui/cards/upgrade_cost_display.h"
#include "metagame_ui/profile/player_profile.h"
#include "metagame_ui/roster/entity_decks.h"
#include "metagame_ui/roster/entity_drag.h"
#include "support/player_test.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const std::string kCannon = "basic-turret-building";

class RosterTest : public PlayerTest {
protected:
    RosterTest() {
        StartMetagame();
        screen = Spawn(R"({"components": {"Canvas": {}}})");
    }

    void OpenEditor() {
        editor = Instantiate(Templates::Load("Roster/Editor"), screen);
        RunFrames(3);
    }

    Ref<Object> Slot(int position) const { return editor->FindChild("Deck/Slots")->Child(position); }
    Ref<Object> Collected(const std::string& path) const {
        return editor->FindChild("Collection/List/Viewport/Cards/" + path);
    }
    TarnexMetagame::EntityDeck& Deck(int index) const { return player->UserReadOnlyData.Decks.Value.Get(index); }

    void SetCannon(int level, int copies) const {
        player->Item(kCannon).CustomData.Level.Set(level);
        player->Item(kCannon).RemainingUses.Set(copies);
    }

    Ref<Object> OpenWindow(const Ref<Object>& card) const {
        TapOn(card);
        RunFor(1);
        return Object::Find("CardWindow");
    }

    Ref<Object> screen;
    Ref<Object> editor;
};

TEST_F(RosterTest, TheCountBarAndTheUpgradeFollowCopiesAndLevel) {
    struct Case {
        int level, copies;
        std::string count;
        float fill;
        bool upgradable;
    };
    OpenEditor();
    for (const Case& row : {Case{1, 2, "1/2", 0.5f, false},
                            {1, 3, "2/2", 1, true},
                            {9, 501, "500/500", 1, true},
                            {10, 900, "899/-", 1, false}}) {
        SetCannon(row.level, row.copies);
        RunFrames();
        EXPECT_EQ(TextIn(Slot(0)->FindChild("Face/Count")), row.count);
        EXPECT_EQ(TextIn(Slot(0)->FindChild("Face/Level")), "Level " + std::to_string(row.level));
        EXPECT_EQ(Slot(0)->FindChild("Face/Count/Fill")->GetComponent<UiImage>()->FillAmount(), row.fill);
        EXPECT_EQ(UpgradeCostDisplay::CanUpgrade(*Service<EntityDB>()->All().At(kCannon)), row.upgradable) << row.count;
    }
    const Ref<Object> window = OpenWindow(Slot(0));
    EXPECT_TRUE(window->FindChild("Body/MaxLevel")->ActiveSelf());
    EXPECT_FALSE(window->FindChild("Body/Upgrade")->ActiveSelf());
}

TEST_F(RosterTest, AnUpgradeThatTheShipIsTooLowForIsNotStarted) {
    SetCannon(3, 100);
    player->SoftCurrency().Set(5000, "Test");
    OpenEditor();
    TapOn(OpenWindow(Slot(0))->FindChild("Body/Upgrade"));
    RunFor(1);
    EXPECT_EQ(player->Item(kCannon).CustomData.Level.Value(), 3);
    EXPECT_FALSE(Object::Find("UpgradeInfo"));
    EXPECT_THAT(TextIn(overlayRoot->FindChild("Toasts")), HasSubstr("level 2"));
}

TEST_F(RosterTest, TheUpgradeWindowsCaptionsComeInWithItsStatRows) {
    SetCannon(1, 3);
    player->SoftCurrency().Set(5000, "Test");
    OpenEditor();
    TapOn(OpenWindow(Slot(0))->FindChild("Body/Upgrade"));
    RunFrames();
    const Ref<Object> window = Object::Find("UpgradeInfo");
    ASSERT_TRUE(window);
    const Ref<Object> captions = window->FindChild("Gains/Columns");
    const Ref<Object> firstIcon = window->FindChild("Gains/Stats")->Child(0)->FindChild("Icon");
    bool rowsCame = false;
    for (int frame = 0; frame < 300 && !rowsCame; ++frame) {
        rowsCame = firstIcon->LocalScale().x > 0;
        EXPECT_EQ(captions->LocalScale().x > 0, rowsCame) << "frame " << frame;
        RunFrames();
    }
    EXPECT_TRUE(rowsCame);
    RunFor(1);
    EXPECT_EQ(captions->LocalScale(), Vec3::One());
}

// The screen after an upgrade tells what the card has become: each improved stat at its new value, with the gain.
TEST_F(RosterTest, TheUpgradesScreenShowsTheNewValuesAndTheirGains) {
    SetCannon(1, 3);
    player->SoftCurrency().Set(5000, "Test");
    OpenEditor();
    TapOn(OpenWindow(Slot(0))->FindChild("Body/Upgrade"));
    RunFor(4);
    ASSERT_EQ(player->Item(kCannon).CustomData.Level.Value(), 2);
    const Ref<Object> window = Object::Find("UpgradeInfo");
    ASSERT_TRUE(window);
    std::vector<std::string> rows;
    for (const Ref<Object>& row : window->FindChild("Gains/Stats")->CopyOfChildren()) {
        if (!row->ActiveSelf()) continue;
        rows.push_back(TextIn(row->FindChild("Name")) + " " + TextIn(row->FindChild("Value")) + " " +
                       TextIn(row->FindChild("Gain")));
    }
    EXPECT_THAT(rows, testing::UnorderedElementsAre("Health 216 +16", "Damage 76 +6"));
    EXPECT_EQ(TextIn(window->FindChild("Gains/Columns/Now")), "Now");
}

// A player who lets the upgrade's screen go and presses another card as the screen lifts gets that card's window.
TEST_F(RosterTest, ACardPressedAsTheUpgradesScreenLiftsOpensItsWindow) {
    SetCannon(1, 3);
    player->SoftCurrency().Set(5000, "Test");
    OpenEditor();
    TapOn(OpenWindow(Slot(0))->FindChild("Body/Upgrade"));
    RunFor(4);
    const Ref<Object> upgraded = Object::Find("UpgradeInfo");
    ASSERT_TRUE(upgraded && upgraded->ActiveInHierarchy());
    TapOn(upgraded->FindChild("Continue"));
    RunFor(0.6);
    TapOn(Slot(1));
    RunFor(1);
    const Ref<Object> window = Object::Find("CardWindow");
    ASSERT_TRUE(window && window->ActiveInHierarchy());
    EXPECT_EQ(TextIn(window->FindChild("Header/Title")), "Machine Gun");
}

TEST_F(RosterTest, ANewCardMovesToTheFoundOnesAndCanBeDragged) {
    OpenEditor();
    const Ref<Object> card = Collected("Locked/flame-tower-building");
    EXPECT_THAT(TextIn(card->FindChild("Face/Locked")), HasSubstr("Cinder"));
    EXPECT_FALSE(card->GetComponent<DragHandler>()->Enabled());

    editor->SetActive(false);
    player->GrantItem("flame-tower-building", 1, "Test");
    editor->SetActive(true);
    EXPECT_EQ(card->Parent(), Collected("Owned"));
    EXPECT_FALSE(card->FindChild("Face/Locked")->ActiveSelf());
    EXPECT_TRUE(card->GetComponent<DragHandler>()->Enabled());
    EXPECT_FALSE(Collected("Owned/lantern-building")->GetComponent<DragHandler>()->Enabled());
}

TEST_F(RosterTest, AnEmptySlotTakesOnlyCollectedCardsAndIsNoChoiceWhenSwapping) {
    Deck(0).Entities.Get(0).Set(std::nullopt);
    OpenEditor();
    EXPECT_FALSE(Slot(0)->FindChild("Face")->ActiveSelf());
    EXPECT_TRUE(Slot(0)->GetComponent<EntitySnapTarget>()->AcceptsSnap(Collected("Owned/" + kCannon)));
    EXPECT_FALSE(Slot(0)->GetComponent<EntitySnapTarget>()->AcceptsSnap(Slot(1)));

    std::vector<int> freed;
    Service<EntityEntryRemover>()->StartRemover(
        Callback<int>::Unowned([&](int position) { freed.push_back(position); }),
        Service<EntityDB>()->All().At(kCannon));
    TapOn(Slot(0));
    TapOn(Slot(2));
    EXPECT_THAT(freed, ElementsAre(2));
    EXPECT_TRUE(Deck(0).Entities.Get(2).IsNull());
}

TEST_F(RosterTest, ADeckLongerThanTheFirstShowsWhatFits) {
    Deck(1).Entities.Add(std::make_shared<TarnexMetagame::DString>("lantern-building"));
    OpenEditor();
    editor->FindChild("Deck")->GetComponent<EntityDecks>()->ShowDeck(1);
    EXPECT_EQ(Slot(5)->Name(), "heal-building");
    EXPECT_EQ(Slot(6)->Name(), "Average");
}

TEST_F(RosterTest, AnIdleEditorNeedsNoLayout) {
    OpenEditor();
    const auto rebuilds = Layout::RebuildCount();
    RunFrames(30);
    EXPECT_EQ(Layout::RebuildCount(), rebuilds);
}

TEST_F(RosterTest, OnlyAShortPlayerIsPromptedAndMissingGemsStopAConversion) {
    EXPECT_TRUE(FundsChecker::CheckIfHasEnoughFunds(100, FundingType::Gold));
    EXPECT_FALSE(FundsChecker::CheckIfHasEnoughFunds(51, FundingType::Gems, {}, false));
    EXPECT_FALSE(Service<PopupManager>()->IsPopupVisible());

    FundConverter::OnClickPurchaseGold(100000, 51, Callback<>::Unowned([] { ADD_FAILURE(); }));
    EXPECT_EQ(player->SoftCurrency().Value(), 100);
    EXPECT_TRUE(Object::Find("InformationModalUI (InsufficientFundsGems)"));
}

TEST_F(RosterTest, APlayerBelowTheTopGetsTheLastRow) {
    const Ref<Object> board = Instantiate(Templates::Parse(R"({"extends": "Rankings/Board",
        "components": {"Leaderboard": {"maxResults": 2, "view": {"Stat": "Roster/Wins"}}}})"),
                                          screen);
    RunFrames();
    PlayerLeaderboardEntry first{.PlayFabId = "A"};
    first.Profile.Statistics = {{"Wins", 3, 1}, {"Wins", 8, 2}, {"Wins", 5, 0}};
    board->GetComponent<Leaderboard>()->ShowView({first, {.PlayFabId = "B", .Position = 1}},
                                                 {.PlayFabId = "ADA", .Position = 1});
    RunFrames();

    const Ref<Object> rows = board->FindChild("List/Rows/Viewport/Content");
    EXPECT_EQ(TextIn(rows->Child(0)->FindChild("Wins")), "Wins: 8");
    EXPECT_THAT(TextIn(rows->Child(0)->FindChild("Name")), HasSubstr("Commander"));
    EXPECT_EQ(TextIn(rows->Child(2)->FindChild("Number")), "3.");
}

TEST(StatBarTest, GainsAreWholeFromOneUpAndHundredthsBelow) {
    EXPECT_EQ(StatBar::ShownDifference(10, 12.5f), 2);
    EXPECT_EQ(StatBar::ShownDifference(1.2f, 1.25f), 0.05f);
    EXPECT_EQ(StatBar::ShownDifference(1, 1.333f), 0.34f);
    EXPECT_EQ(StatBar::ShownDifference(5, 3), -2);
}

TEST(PlayerProfileTest, WhatIsMissingHasADefault) {
    PlayerProfileData profile;
    EXPECT_EQ(profile.WinFraction(), 0);
    EXPECT_EQ(profile.LevelOf(kCannon), 1);
    EXPECT_EQ(profile.FavoriteCard(), "");

    profile.PlayerStatistics = {{"Wins", 7}, {"Losses", 3}};
    EXPECT_FLOAT_EQ(profile.WinFraction(), 0.7f);
}

TEST(PlayerProfileTest, TheFavouriteIsPlacedMostOftenAndFirstByName) {
    PlayerProfileData profile{.CardHistory = MatchesCardHistory{}};
    profile.CardHistory->Add({{"B", 3}, {"A", 3}}, 10);
    EXPECT_EQ(profile.FavoriteCard(), "A");
    profile.CardHistory->Add({{"B", 1}}, 10);
    EXPECT_EQ(profile.FavoriteCard(), "B");
}

}  // namespace
}  // namespace tarnex

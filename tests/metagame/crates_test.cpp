/*
 * Tests what the player sees of crates: the countdown, the contents, the planet crate, the row of
 * slots with its unlock window, and the warning before a battle. The tests write to the player's
 * data or hand over ready-made metadata, and then read texts and states from the objects. The slot
 * tests share a fixture that starts the metagame before it shows the slots, and fill them by
 * writing to the data, without a crate action.
 */
#include "engine/canvas/ui_text.h"
#include "engine/graphics/texture.h"
#include "engine/text/font.h"
#include "engine/text/rich_text.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/campaign_progress.h"
#include "metagame/crates/countdown.h"
#include "metagame/crates/crate_slot.h"
#include "metagame/crates/free_crates.h"
#include "metagame/player_league.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/player.h"
#include "metagame_ui/crates/crate_contents.h"
#include "metagame_ui/crates/crate_modals.h"
#include "metagame_ui/crates/crate_stage.h"
#include "startup/connection/matchmaking.h"
#include "support/player_test.h"
#include "ui/popups/information_modal.h"
#include "ui/popups/popup_manager.h"

namespace tarnex {
namespace {

using CratesTest = PlayerTest;

TEST_F(CratesTest, ACountdownReturnsToHoursOnlyAtTwo) {
    const auto hours = Assets::Load<ContentId>("Crate_HoursMinutes");
    const auto minutes = Assets::Load<ContentId>("Crate_MinutesSeconds");
    const auto text = Instantiate(Templates::Load("Kit/Text"))->GetComponent<LocalizedTextSetter>();
    // The order of the rows is the point, since the form at one hour depends on the form already
    // on the text. A fresh text at 1 takes hours, 0 changes it to minutes, 1 keeps minutes, 2
    // brings hours back, and the last 1 keeps hours. This gap stops the text from flipping near a
    // single limit.
    for (const auto& [left, form] : {std::pair{1, hours}, {0, minutes}, {1, minutes}, {2, hours}, {1, hours}}) {
        ShowCountdown(text, {.Hours = left, .Minutes = 30}, hours, minutes);
        EXPECT_EQ(text->GetContentId(), form) << left;
    }
}

TEST_F(CratesTest, ACrateThatAlwaysHoldsTheSameGoldSaysOneAmount) {
    const Ref<Object> contents = Instantiate(Templates::Load("Crates/Contents"));
    // Gold has equal ends, 60 and 60, and so takes the text for one amount, while gems from 1 to 5
    // take the range.
    contents->GetComponent<CrateContentsTooltipContent>()->Initialize(
        CrateDisplayMetadata{.GoldMin = 60, .GoldMax = 60, .GemsMin = 1, .GemsMax = 5});
    const auto textOf = [&](const std::string& row) {
        return contents->FindChild("Currencies/" + row)->GetComponent<LocalizedTextSetter>()->GetContentId();
    };
    EXPECT_EQ(textOf("Gold"), Assets::Load<ContentId>("Crate_GoldExact"));
    EXPECT_EQ(textOf("Gems"), Assets::Load<ContentId>("Crate_GemRange"));
}

// Each line of a crate's cards shows the card icon of its own rarity. The rarities give theirs by place among the
// inline sprites, so a sprite put in before them moves every one.
TEST_F(CratesTest, EachRarityLineOfACrateShowsItsOwnCard) {
    using enum TarnexMetagame::EntityRarityDefinition;
    const Ref<Object> contents = Instantiate(Templates::Load("Crates/Contents"));
    contents->GetComponent<CrateContentsTooltipContent>()->Initialize(
        CrateDisplayMetadata{.MinCounts = {{Common, 18}, {Rare, 4}, {Epic, 1}, {Skin, 1}}});
    // The texts are read as rendered, so they need frames after Initialize.
    RunFrames();
    const Ref<SpriteSheet> sheet = SpriteSheet::Default();
    for (const auto& [row, icon] : {std::pair{"Total", "icons/cards"},
                                    {"Common", "icons/card_common"},
                                    {"Rare", "icons/card_rare"},
                                    {"Epic", "icons/card_epic"},
                                    {"Skin", "icons/card_skin"}}) {
        std::vector<RichCharacter> characters;
        // The icon is looked up in the parsed text and not by searching the string, because a
        // sprite may be given by index or by name. Resolve turns either into a place in the sheet.
        ParseRichText(contents->FindChild(row)->GetComponent<UiText>()->Text(), 32, characters);
        const auto picture = std::ranges::find(characters, RichCharacter::kSprite, &RichCharacter::code);
        ASSERT_NE(picture, characters.end()) << row;
        const int index = sheet->Resolve(picture->spriteIndex, picture->spriteName);
        // Must stop the test here, as the next line uses the index on the sheet's list.
        ASSERT_GE(index, 0) << row;
        EXPECT_EQ(sheet->sprites[index].sprite->Name(), icon) << row;
    }
}

TEST_F(CratesTest, ThePlanetCrateNeedsStarsAndRoomInThePeriod) {
    struct Case {
        int stars, claimed, secondsToReset;
        bool ready;
    };
    auto& status = player->UserReadOnlyData.PlanetCrateStatus.Value;
    // Nine stars are too few, and ten with two claimed are enough. A third claim fills the period,
    // but with the reset time a second in the past the same three no longer count.
    for (const Case& row : {Case{9, 0, 600, false}, {10, 2, 600, true}, {10, 3, 600, false}, {10, 3, -1, true}}) {
        status.PlanetProgress.Set(row.stars);
        status.UnlockCount.Set(row.claimed);
        status.NextResetTime.Set(TarnexMetagame::TimeUtil::GetTime() + row.secondsToReset);
        EXPECT_EQ(PlanetCrate::IsPlanetCrateReady(), row.ready) << row.stars << " " << row.claimed;
    }
}

/// The menu's row of crate slots, for a new account.
class CrateSlotsTest : public PlayerTest {
protected:
    // The metagame has to run before the slots are shown, as the tests tap them and expect a crate
    // to start.
    CrateSlotsTest() {
        StartMetagame();
        Show(R"("Slots": {"extends": "Crates/Slots"})");
    }

    /// Unlocking for that many seconds more, or waiting when none are given.
    void Fill(int index, const std::string& type, std::optional<int> secondsLeft = {}) const {
        auto& slot = player->UserReadOnlyData.CrateSlots.Value.Slots.Get(index);
        slot.CrateType.Set(type);
        slot.CrateVariant.Set("1");
        // A plain -1 marks a crate that hasn't been started. Passing -1 as secondsLeft is
        // something else: it stores the time one second ago, so the unlocking is over.
        slot.UnlockTime.Set(secondsLeft ? TarnexMetagame::TimeUtil::GetTime() + *secondsLeft : -1);
        RunFrames();
    }
    // The index counts from zero as in the player's data, while the objects are named from Slot1
    // on.
    Ref<CrateSlot> Slot(int index) const { return Find<CrateSlot>("Slots/Slot" + std::to_string(index + 1)); }
    // Looks the window up again on each call. It follows the result without a check, so a tap must
    // have opened the window first.
    static Ref<Object> WindowButton() {
        return Service<PopupManager>()
            ->GetComponent<CrateUnlockModal>(Reach::Children)
            ->GetObject()
            .FindChild("Body/Buttons/Confirm");
    }
    int Gems() const { return player->PremiumCurrency().Value(); }
};

// The window's button stands where another window had the free start, and may cost gems: a press that comes while the
// window still slides in was aimed before the player could see what it offers.
TEST_F(CrateSlotsTest, ACrateWindowTakesNoPressMadeBeforeItCameToRest) {
    Fill(1, "ScrapCrate");
    TapOn(Slot(1)->GetObject());
    // A twentieth of a second leaves the window still sliding in. The press must neither start the
    // crate nor close the window; the same press half a second later starts it.
    RunFor(0.05);
    TapOn(WindowButton());
    EXPECT_EQ(Slot(1)->State(), CrateSlotState::Idle);
    EXPECT_TRUE(Service<PopupManager>()->IsPopupVisible());
    RunFor(0.5);
    TapOn(WindowButton());
    EXPECT_EQ(Slot(1)->State(), CrateSlotState::Running);

    RunFor(1);
    Fill(0, "SilverCrate");
    // The other slot is unlocking by now, so this window would sell the opening. The gems are
    // noted before the first tap, to show that the early press spent none.
    const int gems = Gems();
    TapOn(Slot(0)->GetObject());
    RunFor(0.05);
    TapOn(WindowButton());
    EXPECT_EQ(Gems(), gems) << "opened for gems by a press aimed at what stood there before";
    EXPECT_EQ(Slot(0)->State(), CrateSlotState::Idle);
}

// The slot and the window say the same: a crate that waits while another unlocks can't be started, only opened.
TEST_F(CrateSlotsTest, AWaitingCrateSaysSoWhileAnotherUnlocks) {
    Fill(1, "ScrapCrate");
    const auto hint = [&] {
        return Slot(1)->GetObject().FindChild("Face/Filled/Idle/Hint")->GetComponent<LocalizedTextSetter>();
    };
    EXPECT_EQ(hint()->GetContentId(), Assets::Load<ContentId>("Crate_TapToUnlock"));
    // Fifteen minutes to go in the first slot are enough to change the hint in the second, though
    // nothing about the second crate itself has changed.
    Fill(0, "SilverCrate", 900);
    EXPECT_EQ(hint()->GetContentId(), Assets::Load<ContentId>("Crate_WaitsItsTurn"));
    Fill(0, "SilverCrate", -1);
    EXPECT_EQ(hint()->GetContentId(), Assets::Load<ContentId>("Crate_TapToUnlock")) << "the other is done";
}

// A slot that the player's level doesn't open yet takes no crate, so the warning before a battle counts it as taken,
// as the end screen does.
TEST_F(CrateSlotsTest, BattlingWithEveryOpenSlotFullIsWarnedOf) {
    // Four is the whole campaign, so the player is past the training battles, where full slots
    // would be no matter.
    player->UserReadOnlyData.CampaignLevel.Value.Set(4);
    Spawn(R"({"components": {"CampaignTutorialProgress": {"tutorialCollection": "Campaign",
                                                           "forceTutorials": "ForceTutorials"}}})");
    for (int index = 0; index < 3; ++index) Fill(index, "ScrapCrate");
    // Guards the setup: the fourth slot must still be closed to this player, or three filled slots
    // wouldn't be all the open ones and no warning would be due.
    ASSERT_LT(player->Statistic("Level").Value(), At(player->TitleData->CrateSlots, 3).UnlockLevel);
    Spawn(R"({"components": {"JoinBattle": {
        "pvpMode": "GameModes/Versus", "campaignMode": "GameModes/Campaign", "forceTutorials": "ForceTutorials",
        "cratesFullTitleId": "Match_CratesFull_Title", "cratesFullMessageId": "Match_CratesFull_Message"}}})")
        ->GetComponent<JoinBattle>()
        ->Join();
    RunFrames();
    // Looked up only after the frames that follow Join, and checked for being visible as well as
    // present.
    const auto dialog = Service<PopupManager>()->GetComponent<InformationModalUI>(Reach::Children);
    ASSERT_TRUE(dialog && dialog->GetObject().ActiveInHierarchy());
    EXPECT_EQ(dialog->MessageText()->GetContentId(), Assets::Load<ContentId>("Match_CratesFull_Message"));
}

TEST(MonthlyCrate, ChangesItsSkinAtMidnightOfTheFirst) {
    // Unix seconds of midnight UTC on 1 January 2027. One second earlier is still December, so the
    // pair pins down the month, the year's turn and the time zone.
    constexpr std::int64_t kNewYear2027 = 1798761600;
    EXPECT_EQ(MonthlyCrateSkin(kNewYear2027 - 1), "12DEC");
    EXPECT_EQ(MonthlyCrateSkin(kNewYear2027), "1JAN");
}

}  // namespace
}  // namespace tarnex

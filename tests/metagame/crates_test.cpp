#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/crates/countdown.h"
#include "metagame/crates/free_crates.h"
#include "metagame/player_league.h"
#include "metagame_rules/host.h"
#include "metagame_ui/crates/crate_contents.h"
#include "metagame_ui/crates/crate_stage.h"
#include "support/player_test.h"

namespace tarnex {
namespace {

using CratesTest = PlayerTest;

TEST_F(CratesTest, ACountdownReturnsToHoursOnlyAtTwo) {
    const auto hours = Assets::Load<ContentId>("Crate_HoursMinutes");
    const auto minutes = Assets::Load<ContentId>("Crate_MinutesSeconds");
    const auto text = Instantiate(Templates::Load("Kit/Text"))->GetComponent<LocalizedTextSetter>();
    for (const auto& [left, form] : {std::pair{1, hours}, {0, minutes}, {1, minutes}, {2, hours}, {1, hours}}) {
        ShowCountdown(text, {.Hours = left, .Minutes = 30}, hours, minutes);
        EXPECT_EQ(text->GetContentId(), form) << left;
    }
}

TEST_F(CratesTest, ACrateThatAlwaysHoldsTheSameGoldSaysOneAmount) {
    const Ref<Object> contents = Instantiate(Templates::Load("Crates/Contents"));
    contents->GetComponent<CrateContentsTooltipContent>()->Initialize(
        CrateDisplayMetadata{.GoldMin = 60, .GoldMax = 60, .GemsMin = 1, .GemsMax = 5});
    const auto textOf = [&](const std::string& row) {
        return contents->FindChild("Currencies/" + row)->GetComponent<LocalizedTextSetter>()->GetContentId();
    };
    EXPECT_EQ(textOf("Gold"), Assets::Load<ContentId>("Crate_GoldExact"));
    EXPECT_EQ(textOf("Gems"), Assets::Load<ContentId>("Crate_GemRange"));
}

TEST_F(CratesTest, ThePlanetCrateNeedsStarsAndRoomInThePeriod) {
    struct Case {
        int stars, claimed, secondsToReset;
        bool ready;
    };
    auto& status = player->UserReadOnlyData.PlanetCrateStatus.Value;
    for (const Case& row : {Case{9, 0, 600, false}, {10, 2, 600, true}, {10, 3, 600, false}, {10, 3, -1, true}}) {
        status.PlanetProgress.Set(row.stars);
        status.UnlockCount.Set(row.claimed);
        status.NextResetTime.Set(TarnexMetagame::TimeUtil::GetTime() + row.secondsToReset);
        EXPECT_EQ(PlanetCrate::IsPlanetCrateReady(), row.ready) << row.stars << " " << row.claimed;
    }
}

TEST(MonthlyCrate, ChangesItsSkinAtMidnightOfTheFirst) {
    constexpr std::int64_t kNewYear2027 = 1798761600;
    EXPECT_EQ(MonthlyCrateSkin(kNewYear2027 - 1), "12DEC");
    EXPECT_EQ(MonthlyCrateSkin(kNewYear2027), "1JAN");
}

}  // namespace
}  // namespace tarnex

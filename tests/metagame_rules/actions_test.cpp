/*
 * Runs player actions against the rules and checks what they change or why they are refused. The
 * fixture supplies the player, the title's configuration, the clock and a manager; Do returns an
 * empty text on success, and ExpectRefusal looks for a part of the refusal. Some broken input
 * throws Failure instead, which the tests keep apart from a refusal. Tests change the
 * configuration and the clock between actions, so the steps within one build on each other and
 * can't be reordered freely.
 */
#include "metagame_rules/systems.h"
#include "rules_fixture.h"

namespace tarnex::TarnexMetagame {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using ActionsTest = RulesTest;

constexpr const char* kTurret = "basic-turret-building";
constexpr int kLargest = std::numeric_limits<int>::max();

// Sets the stamp by hand, for the tests that give actions straight to the manager's queue.
std::shared_ptr<MetagameAction> SelectDeck(int deck, int timeStamp) {
    auto action = std::make_shared<SelectDeckAction>(deck);
    action->TimeStamp = timeStamp;
    return action;
}

TEST_F(ActionsTest, OnlyStampsNearTheClockPass) {
    title->Config.ActionSendInterval = 10;
    // This stamp is 2^31 seconds from the clock, one more than the largest int. A distance taken
    // in int would overflow and could pass for a small one.
    const int halfAWorldAway = now + std::numeric_limits<int>::min();
    // With a send interval of 10 the stamp must be less than 40 seconds from the clock, on either
    // side. Zero counts as no stamp at all.
    for (const auto& [stamp, passes] :
         {std::pair(now - 39, 1), {now + 39, 1}, {now - 40, 0}, {now + 40, 0}, {0, 0}, {halfAWorldAway, 0}}) {
        // The queue returns how many of its actions went through.
        EXPECT_EQ(manager->ExecuteActionQueue({SelectDeck(1, stamp)}), passes) << stamp;
    }
    // Client time lets the old stamp pass and leaves it as it is. Server time, switched on as
    // well, wins and writes the clock's time into the action.
    data.DevOptions.Value.UseClientTime = true;
    const auto action = SelectDeck(1, 5);
    EXPECT_EQ(manager->ExecuteActionQueue({action}), 1);
    EXPECT_EQ(action->TimeStamp, 5);
    data.DevOptions.Value.UseServerTime = true;
    EXPECT_EQ(manager->ExecuteActionQueue({action}), 1);
    EXPECT_EQ(action->TimeStamp, now);
}

TEST_F(ActionsTest, ARefusalEndsTheBatchButAnExceptionOnlyItsAction) {
    // The first action has no stamp and fails alone, so the second still selects deck 1. Deck 9 is
    // then refused, which ends the batch before deck 2 gets its turn.
    manager->ExecuteActionQueue({SelectDeck(0, 0), SelectDeck(1, now), SelectDeck(9, now), SelectDeck(2, now)});
    EXPECT_EQ(data.SelectedDeck.Value.Value(), 1);
    EXPECT_THAT(errors, ElementsAre(HasSubstr("(SelectDeckAction) Timestamp was zero!"),
                                    "SelectDeckAction Failed! - Deck selection invalid! 9"));
}

TEST_F(ActionsTest, OnlyWellFormedClientActionsAreRead) {
    const Json sent =
        Json::Parse(R"({"TimeStamp": 5, "Type": "OpenCrateSlotAction", "SlotID": 2, "PayWithPremium": true,
                                      "OpenEarly": false, "ExpectedPremium": 7})");
    // PayWithPremium isn't among the arguments: giving an expected price is what makes it true.
    // The stamp is added by hand so that the two can be compared whole.
    EXPECT_EQ(OpenCrateSlotAction(2, 7, false).ToJson().Set("TimeStamp", 5), sent);
    EXPECT_EQ(ActionQueue(3, {MetagameAction::FromJson(sent)}).ToJson()["Actions"], Json::Array({sent}));
    // The first two types exist but may not come from a client. The number 4294967297 is 2^32 + 1
    // and would turn into deck 1 if it were cut to 32 bits.
    for (const char* bad :
         {R"({"Type": "MatchRewardAction"})", R"({"Type": "GrantRewardsAction"})", R"({"Type": "Other"})",
          R"({"Type": "SelectDeckAction", "deck": "1"})", R"({"Type": "SelectDeckAction", "deck": 4294967297})",
          R"({"Type": "UpgradeAction", "entityID": []})", "[]"}) {
        EXPECT_THROW(MetagameAction::FromJson(Json::Parse(bad)), Failure) << bad;
    }
    Json report = MatchRewardAction(true, false, 2, {1, 2, 3}, {4, 5, 6}, "GoldCrate", "1", true).ToJson();
    // The match report has a reader of its own, which the general one above doesn't lead to. It
    // still checks ranges, so four stars are thrown out.
    EXPECT_EQ(MatchRewardAction::FromJson(report)->ToJson(), report);
    EXPECT_THROW(MatchRewardAction::FromJson(report.Set("NumStars", 4)), Failure);
}

TEST_F(ActionsTest, AnUpgradeCostsCopiesAndGoldAndGrantsXp) {
    // The tables are indexed by level, and the turret's first upgrade reads index 1 of each: 20
    // gold, 2.5 copies, 4.5 XP.
    auto& stats = title->EntityStats[kTurret];
    stats["UpgradeCost"] = {0, 20, 5000};
    stats["UpgradeCardCost"] = {0, 2.5, 0};
    stats["UpgradeXP"] = {0, 4.5};
    stats["MinimumShipLevel"] = {0, 1, 2};
    int rewarded = 0;
    // Subscribed to the running system, to check that the event carries the same XP as the
    // statistic.
    XpRewardSystem::Instance->OnXpRewarded.Add([&](const std::string&, int xp) { rewarded = xp; }, this);
    const int gold = Gold();
    DInt& copies = player->Item(kTurret).RemainingUses;

    // Three copies don't suffice. With four the upgrade takes two and leaves two, as the 2.5 is
    // cut to a whole number when spent; the 4.5 XP likewise gives 4.
    copies.Set(3);
    ExpectRefusal(UpgradeAction(kTurret), "enough cards");
    copies.Set(4);
    EXPECT_EQ(Do(UpgradeAction(kTurret)), "");
    EXPECT_EQ(std::tuple(copies.Value(), gold - Gold(), Stat("XP"), rewarded), std::tuple(2, 20, 4, 4));

    // Each change below removes the obstacle just named, so that the next check answers. An absent
    // row means no requirement for the ship's level, but for the cost it means that the card is at
    // its highest level.
    ExpectRefusal(UpgradeAction(kTurret), "minimum ship level");
    stats["MinimumShipLevel"] = {0};
    ExpectRefusal(UpgradeAction(kTurret), "enough money");
    stats["UpgradeCost"] = {0, 20};
    ExpectRefusal(UpgradeAction(kTurret), "max level");
    ExpectRefusal(UpgradeAction("ship-building"), "player level requirement");
}

TEST_F(ActionsTest, XpRaisesThePlayerAndTheShipUpToTheLastRowButOne) {
    // At 260 XP the player has passed 100 and 250 and is at level 3, with 10 of the 250 that
    // separate 250 from 500. At 2000 the level stays 3 and the relative XP simply runs on, 2000 -
    // 250 = 1750.
    title->PlayerLevels = {{100}, {250}, {500}, {1000}};
    const auto progress = [&] {
        const auto& system = *PlayerLevelingSystem::Instance;
        return std::tuple(Stat("Level"), player->Item(kShipId).CustomData.Level.Value(),
                          system.RelativeCurrentXP().Value(), system.RelativeNextXP().Value());
    };
    player->Statistic("XP").Set(260);
    EXPECT_EQ(progress(), std::tuple(3, 3, 10, 250));
    player->Statistic("XP").Set(2000);
    EXPECT_EQ(progress(), std::tuple(3, 3, 1750, 250));
}

TEST_F(ActionsTest, TheShipsOwnXpGrantsNoUnearnedLevel) {
    title->PlayerLevels = {{100}, {250}, {500}, {1000}, {2000}, {4000}};
    title->EntityStats[kShipId]["UpgradeXP"] = {0, 1};
    // The ship rises along with the player and earns 2 XP by it. The sum, 262, is still short of
    // 500, so the level must stay at 3 and not be pushed on by the ship's own gain.
    player->Statistic("XP").Set(260);
    EXPECT_EQ(std::pair(Stat("Level"), Stat("XP")), std::pair(3, 262));
}

TEST_F(ActionsTest, ANewCardEarnsXpOnceAfterTheManagerWasReplaced) {
    // The new manager is built before the assignment destroys the old one, so for a moment both
    // exist for the same player. The old one must take its listeners with it, or the upgrade below
    // would pay 6 XP, and must leave the new one's in place.
    manager = std::make_unique<MetagameManager>(player);
    player->GrantItem("wind-tower-building", 5, "Test");
    // Five copies make six uses, since the new card itself counts as one.
    EXPECT_EQ(NewestItem().RemainingUses.Value(), 6);
    title->EntityStats["wind-tower-building"]["UpgradeXP"] = {0, 3};
    EXPECT_EQ(Do(UpgradeAction("wind-tower-building")), "");
    EXPECT_EQ(Stat("XP"), 3);
}

// Positions and deck numbers past the end are refused with a message, while a negative position
// throws. The turret is refused for deck 0 here, yet goes into deck 1 further down once it has
// been taken out of it.
TEST_F(ActionsTest, DecksAndSkinsTakeOnlyWhatThePlayerMayUse) {
    player->GrantItem("SkinEmber", 1, "Test");
    ExpectRefusal(RosterChangeAction("Remove", 0, "gate-building", 0), "don't own");
    ExpectRefusal(RosterChangeAction("Add", 3, kTurret, 0), "access deck 3!");
    ExpectRefusal(RosterChangeAction("Add", 0, kTurret, 6), "deck position 6!");
    ExpectRefusal(RosterChangeAction("Swap", 0, kTurret, 0), "Command was out of range: Swap");
    for (const char* id : {kTurret, "lantern-building", "SkinEmber"})
        ExpectRefusal(RosterChangeAction("Add", 0, id, 1), "Not allowed");
    EXPECT_THROW(Do(RosterChangeAction("Remove", 0, kTurret, -1)), Failure);
    Do(RosterChangeAction("Remove", 1, kTurret, 0));
    Do(RosterChangeAction("Add", 1, kTurret, 3));
    // Removing a card leaves a gap at its position and doesn't move the others up, so the card can
    // return to position 3 with position 0 still empty.
    EXPECT_TRUE(data.Decks.Value.Get(1).All()[0]->IsNull());
    EXPECT_EQ(data.Decks.Value.Get(1).All()[3]->Value(), kTurret);

    // The skin exists for the refusal's sake only by name: the player was granted SkinEmber and
    // not this one.
    ExpectRefusal(ChangeSkinAction("SkinRegal"), "Couldn't find skin");
    Do(ChangeSkinAction("SkinEmber"));
    EXPECT_EQ(data.ShipSkin.Value.Value(), "SkinEmber");
    Do(ChangeSkinAction(""));
    EXPECT_EQ(data.ShipSkin.Value.Value(), "SkinDefault");
}

TEST_F(ActionsTest, MatchesKeepTheStatistics) {
    Do(Win(30, 3));
    Do(Win(60, 2));
    // Neither won nor lost, so it takes the third number of each list, 61 for the rating and 7 for
    // the MMR. It counts as a game played and leaves the streak of two alone.
    Do(MatchRewardAction(false, false, 2, {90, 40, 61}, {9, 8, 7}));
    EXPECT_EQ(std::pair(Stat("Win Streak"), Stat("MMR")), std::pair(2, 7));
    Do(Loss(41));
    // Only the loss ends the streak, and its record stays at 2. The rating ends at 41 while its
    // record keeps the 61 from the match before.
    for (const auto& [name, value] : {std::pair("Games Played", 4),
                                      {"Wins", 2},
                                      {"Losses", 1},
                                      {"Skill Rating", 41},
                                      {"Weekly Skill Delta", 41},
                                      {"Skill Record High", 61},
                                      {"3 Star Victories", 1},
                                      {"Win Streak", 0},
                                      {"Record Win Streak", 2}}) {
        EXPECT_EQ(Stat(name), value) << name;
    }
    // The stars given above add up, 3 + 2 + 2.
    EXPECT_EQ(data.PlanetCrateStatus.Value.PlanetProgress.Value(), 7);
}

TEST_F(ActionsTest, LeaguesFollowTheRatingWithSomeSlack) {
    title->Config.PlanetInfo = {{0, 400, 800, 1200}, 50};
    // The slack of 50 works downwards only. From league 2, which needs 800, a rating of 780 holds
    // and 740 falls to 1, while 400 is enough to rise from 0. A match can move the player several
    // leagues at once, and a negative rating ends at league 0.
    for (const auto& [from, rating, to] :
         {std::tuple(2, 780, 2), {2, 740, 1}, {0, 400, 1}, {0, 1500, 3}, {3, 100, 0}, {0, -80, 0}}) {
        player->Statistic("Planet").Set(from);
        Do(Loss(rating));
        EXPECT_EQ(Stat("Planet"), to) << rating;
    }
}

TEST_F(ActionsTest, WinsFillOnlyTheFirstEmptySlot) {
    // The cycle stands at 3, and 3 modulo 2 entries picks the second, GoldCrate. League 2 counts
    // from zero, which makes the variant 3.
    title->CrateCycle = {"ScrapCrate", "GoldCrate"};
    title->CrateSlots = {{0, 1}, {1, 5}, {2, 1}, {3, 1}};
    title->Config.MaxCrateSlots = 2;
    data.CrateCycle.Value.Set(3);
    player->Statistic("Planet").Set(2);
    Do(Win());
    EXPECT_EQ(Slot(0).Key(), "GoldCrate_3");
    Do(Win());
    // Slot 1 asks for level 5 and slot 2 lies beyond the maximum of two, so this win brings no
    // crate. The cycle then stays at 4, and no crate in it is skipped.
    EXPECT_TRUE(Slot(1).IsEmpty() && Slot(2).IsEmpty());
    EXPECT_EQ(data.CrateCycle.Value.Value(), 4);

    title->CrateSlots[1].UnlockLevel = 1;
    // This crate names its own type and variant, so neither the cycle nor the league decides them.
    Do(MatchRewardAction(true, false, 1, {}, {}, "TutorialCrate", "1", true));
    EXPECT_EQ(std::pair(Slot(1).Key(), Slot(1).UnlockTime.Value()), std::pair(std::string("TutorialCrate_1"), 420));
    Do(Win());
    EXPECT_TRUE(Slot(2).IsEmpty());
    // A membership opens one slot more than the configured maximum, and so the third can be
    // filled.
    player->PlayerProfile.Memberships = {{"vip"}};
    Do(Win());
    EXPECT_EQ(Slot(2).Key(), "GoldCrate_1");
}

TEST_F(ActionsTest, ASlotOpensAfterItsTimerOrForTheExactPrice) {
    title->Config.TimeBuyInterval = 10;
    title->Config.TimeBuyPremiumPerInterval = 1;
    title->CrateCycle = {"GoldCrate"};
    // The price is 1 gem for 10 minutes begun. 3601 seconds are one second over six such
    // intervals, so the price is 7 and shows the rounding up.
    title->Crates["GoldCrate_1"].UnlockTime = 3601;
    ExpectRefusal(UseCrateSlotAction(0), "Slot 0 was empty!");
    ExpectRefusal(OpenCrateSlotAction(4), "Slot 4 out of range! Max slots: 4");
    Do(Win());
    Do(Win());
    ExpectRefusal(OpenCrateSlotAction(0), "hasn't been started");
    EXPECT_EQ(Do(UseCrateSlotAction(0)), "");
    ExpectRefusal(UseCrateSlotAction(1), "already in progress on slot 0!");
    ExpectRefusal(OpenCrateSlotAction(0), "has not passed");
    // Opening early is meant for a crate that hasn't been started, so it is refused here even at
    // the right price.
    ExpectRefusal(OpenCrateSlotAction(0, 7, true), "already started");
    // The price that the client expected has to match exactly. Being shown 6 when the crate costs
    // 7 is a refusal, not a charge of 7.
    ExpectRefusal(OpenCrateSlotAction(0, 6, false), "Expected premium was 6 but we calculated 7!");
    SetGems(6);
    ExpectRefusal(OpenCrateSlotAction(0, 7, false), "They had 6 but needed 7");
    SetGems(7);
    // Noted before the opening, because the fills of the vault come from the crate's own contents.
    const int vaulted = data.PiggybankStatus.Value.GetTotalCardGrants();
    EXPECT_EQ(Do(OpenCrateSlotAction(0, 7, false)), "");
    EXPECT_EQ(Gems(), 0);
    EXPECT_GT(data.PiggybankStatus.Value.GetTotalCardGrants(), vaulted) << "the vault takes a share of the crate";
    EXPECT_TRUE(Slot(0).CrateType.IsNull());

    // A member waits half as long, a speed-up counts once, and a retired variant falls back on the first.
    player->PlayerProfile.Memberships = {{"vip"}};
    title->Config.CrateTimeReduction = 800;
    Slot(1).CrateVariant.Set("77");
    Do(UseCrateSlotAction(1));
    Do(ChestSpeedupAction(1));
    Do(ChestSpeedupAction(1));
    // Half of 3601 is 1800 in whole seconds, and one reduction of 800 leaves 1000. A second
    // reduction would have left 200.
    EXPECT_EQ(Slot(1).UnlockTime.Value(), now + 1000);
    now += 1000;
    // Opening works at the very second the timer ends. The item keeps the retired variant's name,
    // 77, although its time came from the first.
    EXPECT_EQ(Do(OpenCrateSlotAction(1)), "");
    EXPECT_EQ(NewestItem().ItemId + NewestItem().CustomData.Variant.Value(), "GoldCrate77");
    // Cleared with the slot, so that the next crate in it can be sped up again.
    EXPECT_FALSE(Slot(1).Expedited.Value());
}

TEST_F(ActionsTest, TheVaultFillsExpiresAndIsBought) {
    // One vault that lasts 100 seconds, needs 10 cards, costs 40 gems and holds 500 gold.
    title->PiggybankConfiguration = {100, {{10, {{"SO", 500}}, 40}}};
    const CrateDefinition crate{.Contents = {{LootType::LootTable, "CommonItems", 4, 4},
                                             {LootType::Currency, "SO", 9, 9},
                                             {LootType::LootTable, "RareItems", 2, 2}}};
    Piggybank& vault = data.PiggybankStatus.Value;
    // A crate adds 4 + 2 = 6 cards. Its gold isn't counted, and a vault may go past its goal, as
    // the 12 below shows.
    const auto feed = [&] {
        Piggybank::AddToPiggybank(*player, crate, now);
        return vault.GetTotalCardGrants();
    };
    EXPECT_EQ(feed(), 6);
    ExpectRefusal(UnlockPiggybankAction(), "Current contents 6 / 10");
    EXPECT_EQ(feed(), 12);
    // At exactly 100 seconds the vault is expired: it takes no more cards and can't be bought, but
    // still shows its 12. One second later the next crate begins a new one at 6.
    now += 100;
    EXPECT_EQ(feed(), 12);
    ExpectRefusal(UnlockPiggybankAction(), "already expired");
    now += 1;
    EXPECT_EQ(feed(), 6);
    feed();
    SetGems(39);
    ExpectRefusal(UnlockPiggybankAction(), "only has 39");
    SetGems(40);

    EXPECT_EQ(Do(UnlockPiggybankAction()), "");
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(NewestItem().CustomData.Variant.Value(), "Overriden");
    // The new vault was fed twice, which gives 8 common and 4 rare cards. The gold is the
    // configured 500 and not the 18 from the two crates.
    EXPECT_EQ(data.CurrentCrateOverride.Value.AsSerializable(), Json::Parse(R"({
        "OverridenCurrencies": [{"ID": "SO", "Count": 500}],
        "OverridenItems": [{"ID": "CommonItems", "Count": 8}, {"ID": "RareItems", "Count": 4}]})"));
    EXPECT_EQ(feed(), 0) << "the last vault has been bought";
    ExpectRefusal(UnlockPiggybankAction(), "level out of range");
}

TEST_F(ActionsTest, LeagueCratesAreLimitedPerInterval) {
    title->Config.MaximumPlanetCratesPerInterval = 2;
    DInt& stars = data.PlanetCrateStatus.Value.PlanetProgress;
    stars.Set(title->Config.PlanetCrateWinRequirement - 1);
    ExpectRefusal(PlanetCrateAction(), "enough wins");
    for (int i = 0; i < 2; ++i) {
        stars.Set(99);
        EXPECT_EQ(Do(PlanetCrateAction()), "");
        EXPECT_EQ(stars.Value(), 0);
        // The two claims lie one second apart, so the tests below can tell whether the interval
        // runs from the first or the last.
        ++now;
    }
    stars.Set(99);
    // The loop has moved the clock by 2, so this lands exactly one interval after the first claim.
    // That is still too early; one second more is enough.
    now += title->Config.PlanetCratesInterval - 2;
    ExpectRefusal(PlanetCrateAction(), "max number");
    ++now;
    EXPECT_EQ(Do(PlanetCrateAction()), "");
}

TEST_F(ActionsTest, PeriodicCratesComeOncePerPeriod) {
    EXPECT_EQ(Do(ConsumeDailyCrateAction()), "");
    ExpectRefusal(ConsumeDailyCrateAction(), "already consumed");
    // The daily crate puts nothing into the vault, unlike the supply crate below.
    EXPECT_EQ(data.PiggybankStatus.Value.GetTotalCardGrants(), 0);

    title->Config.SupplyCrateIntervalHours = 2;
    EXPECT_EQ(Do(SupplyCrateAction()), "");
    EXPECT_GT(data.PiggybankStatus.Value.GetTotalCardGrants(), 0);
    now += 7168;  // Two hours, on a multiple of 128.
    ExpectRefusal(SupplyCrateAction(), "not been passed");
    // Reaching the stored time isn't enough, the clock has to be past it.
    ++now;
    EXPECT_EQ(Do(SupplyCrateAction()), "");

    ExpectRefusal(RedeemRankCrateAction(), "No rank provided!");
    // Takes the waiting time out of play, so that the Failure below is due to the missing
    // membership alone.
    data.RankStatus.Value.NextCrateRedeem.Set(0);
    EXPECT_THROW(Do(RedeemRankCrateAction("vip")), Failure);
    // The rank must be found even when it isn't the first membership.
    player->PlayerProfile.Memberships = {{"other"}, {"vip"}};
    EXPECT_EQ(Do(RedeemRankCrateAction("vip")), "");
    EXPECT_EQ(NewestItem().ItemId, "VipCrate");
    ExpectRefusal(RedeemRankCrateAction("vip"), "isn't allowed");
}

TEST_F(ActionsTest, LootIsMirroredAndOneRewardOfItCanBeDoubled) {
    LootGrants loot;
    // Given as two grants of the same currency, and sent through JSON and back, so the 15 gold
    // below also shows that neither is lost on the way.
    loot.AddCurrency("SO", 10);
    loot.AddCurrency("SO", 5);
    loot.AddItem(kTurret, 7);
    loot = LootGrants::FromJson(loot.ToJson());
    const int gold = Gold();
    Do(GrantRewardsAction(loot.ItemGrants, loot.CurrencyGrants, "Crate", "Test"));
    EXPECT_EQ(Gold(), gold + 15);

    // The latest crate is filled in by hand here, with the amounts just granted.
    data.LatestCrate.Value.CurrencyGrants.Add(std::make_shared<CrateRewardGrant>("SO", 15));
    data.LatestCrate.Value.ItemGrants.Add(std::make_shared<CrateRewardGrant>(kTurret, 7));
    ExpectRefusal(CrateRewardBonusAction(0, "Skin"), "Invalid reward type");
    EXPECT_EQ(Do(CrateRewardBonusAction(0, "Item")), "");
    // One card to begin with, 7 from the grant and 7 from the doubling make 15.
    EXPECT_EQ(player->Item(kTurret).RemainingUses.Value(), 15);
    // Doubling the item used up the whole crate, so its currency can't be doubled afterwards.
    ExpectRefusal(CrateRewardBonusAction(0, "Currency"), "Reward id Currency-0 out of range!");
}

TEST_F(ActionsTest, ATournamentRunPaysBackWhatItCost) {
    // Entry needs level 3 and at least 100 seconds before the end, and costs 10 gems. Recovering
    // costs 30 and is possible for 60 seconds; a finished run gives 25 points.
    title->TournamentConfiguration = {3, 100, 60, {{"Comet Cup", 25, 10, {{"", 0}, {"ScrapCrate", 30}, {"", 0}}}}};
    title->TournamentStatus.TournamentEnd = now + 99;
    // Cups are numbered from 1, so cup-0 finds nothing although there is a tournament.
    ExpectRefusal(JoinTournamentAction("cup-0"), "No tournament event");
    ExpectRefusal(JoinTournamentAction("cup-1"), "too close");
    title->TournamentStatus.TournamentEnd = now + 100;
    ExpectRefusal(JoinTournamentAction("cup-1"), "minimum level");
    player->Statistic("Level").Set(3);
    SetGems(9);
    ExpectRefusal(JoinTournamentAction("cup-1"), "couldn't afford");
    SetGems(50);
    Do(JoinTournamentAction("cup-1"));
    // Quitting returns no gems: of the 50, this run and the next take 10 each, and the recovery
    // takes the last 30.
    EXPECT_EQ(Do(TournamentQuitAction()), "");
    ExpectRefusal(TournamentQuitAction(), "no active tournament");

    EXPECT_EQ(Do(JoinTournamentAction("cup-1")), "");
    Do(Loss());
    // A loss before any win breaks no streak, so there is nothing to recover yet.
    ExpectRefusal(WinStreakRecoverAction(), "wasn't broken");
    Do(Win());
    EXPECT_EQ(NewestItem().CustomData.GrantReason.Value(), "TournamentWin");
    Do(Loss());
    Do(Win());
    // At 61 seconds the offer is gone. The clock then steps back to 60, which is still within the
    // limit.
    now += 61;
    ExpectRefusal(WinStreakRecoverAction(), "timeout exceeded");
    now -= 1;
    EXPECT_EQ(Do(WinStreakRecoverAction()), "");
    EXPECT_EQ(Gems(), 0);

    int gemsBack = 0;
    MatchRewardAction last = Win();
    last.TournamentGemsBackCallback = [&](int gems) { gemsBack = gems; };
    Do(std::move(last));
    // The 40 gems are this run's entry and recovery, 10 + 30. The entry of the run that was quit
    // isn't paid back.
    EXPECT_EQ(std::tuple(Gems(), gemsBack, Stat("TournamentPoints")), std::tuple(40, 40, 25));
    EXPECT_EQ(player->GetActiveTournament(), nullptr);
}

TEST_F(ActionsTest, ConversionsArePricedByTierAndMintNothing) {
    title->Config.ConversionRate["SO"] = {{{100, 10}, {1000, 20}, {5000, 25}}};
    title->Config.ConversionRate["AS"] = {{{100, 10}}};
    // The amount chooses the rate and the price is rounded up: 95 at 10 per gem gives 10, 101
    // falls under 20 per gem and gives 6, and 8000, past the last tier, keeps 25 per gem and gives
    // 320.
    for (const auto& [amount, price] : {std::pair(95, 10), {100, 10}, {101, 6}, {8000, 320}}) {
        EXPECT_EQ(ConversionRate::GetRequiredNumberOfGems(*player, "SO", amount), price);
    }
    SetGems(10);
    const int gold = Gold();
    ExpectRefusal(ConversionAction("so", 1), "invalid currency");
    // AS has a rate in the configuration, so it is refused as a currency and not for lack of a
    // price.
    ExpectRefusal(ConversionAction("AS", 1), "invalid currency");
    ExpectRefusal(ConversionAction("SO", -1000), "out of range");
    ExpectRefusal(ConversionAction("SO", kLargest), "out of range");
    // 201 at 20 per gem is 10.05, so 11 gems are needed and the player has 10.
    ExpectRefusal(ConversionAction("SO", 201), "enough gems");
    EXPECT_EQ(Do(ConversionAction("SO", 101)), "");
    // At this rate the price would be about three billion gems, more than an int holds. It must
    // throw and not wrap round to something cheap.
    title->Config.ConversionRate["SO"] = {{{100, 0.001f}}};
    EXPECT_THROW(Do(ConversionAction("SO", 3'000'000)), Failure);
    // Only the conversion of 101 went through: 6 gems gone, 101 gold gained.
    EXPECT_EQ(std::pair(Gems(), Gold()), std::pair(4, gold + 101));
}

TEST_F(ActionsTest, DealsSellOncePerRotationAndSocialRewardsPayOnce) {
    EXPECT_EQ(Do(PurchaseDailyDealAction("A", 2)), "");
    ExpectRefusal(PurchaseDailyDealAction("A", 2), "already bought");
    // Another deal of the same rotation can still be bought; only the repeat of a deal is refused.
    EXPECT_EQ(Do(PurchaseDailyDealAction("B", 2)), "");

    title->SocialMediaRewards = {{"news", 7}};
    // Starting from nothing, the 7 at the end shows that the reward was paid once.
    SetGems(0);
    Do(PurchaseSocialMedia("news"));
    ExpectRefusal(PurchaseSocialMedia("news"), "Reward not given");
    ExpectRefusal(PurchaseSocialMedia("other"), "Reward not found");
    EXPECT_EQ(Gems(), 7);
}

TEST_F(ActionsTest, CheatsAreForDevelopersOnly) {
    // Set above zero so that the reset has something to undo.
    data.CampaignLevel.Value.Set(3);
    ExpectRefusal(CurrencyChangeAction("SO", 9), "Non-developer");
    ExpectRefusal(StatisticsChangeAction("Wins", 9), "Non-developer");
    ExpectRefusal(ResetCampaignAction(), "Non-developer");
    data.DevOptions.Value.IsDev = true;
    Do(CurrencyChangeAction("SO", 9));
    Do(StatisticsChangeAction("Wins", 8));
    Do(ResetCampaignAction());
    // The cheats set a value and don't add to it, so the gold is 9 whatever the player had.
    EXPECT_EQ(std::tuple(Gold(), Stat("Wins"), data.CampaignLevel.Value.Value()), std::tuple(9, 8, 0));
    // Statistic names must match exactly, down to a trailing space; an unknown one throws and
    // creates nothing.
    EXPECT_THROW(Do(StatisticsChangeAction("Wins ", 1)), Failure);
}

}  // namespace
}  // namespace tarnex::TarnexMetagame

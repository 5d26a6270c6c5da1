/*
 * Pins down the numbers of a match: stats inherited from level to level, their copies and network
 * mirrors, earners that raise or drain a value, the score table and a rolling average. Both ends
 * of the network run in one process. A server started offline gives up its outgoing packets, which
 * a test either counts or, after resetting the engine, plays into an offline client. Stat keys
 * resolve through the assets that StatsTest writes in its constructor, before a test body runs.
 */
#include "battle/match/info_stats.h"
#include "battle/match/stats/stat_effects.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/match/stats/stat_scaler.h"
#include "battle/match/sync_earners.h"
#include "battle/match/telemetry/rolling_average.h"
#include "support/scene_test.h"
#include "support/sent_mail.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class StatsTest : public SceneTest {
protected:
    StatsTest() {
        WriteContent("assets/TestStats.json", R"({"type": "Stat", "assets": {
            "A": {}, "B": {}, "Secret": {}, "Fixed": {"type": "HardCodedStat", "value": 7}}})");
        WriteContent("templates/Thing.json",
                     R"({"components": {"NetObject": {}, "StatLoader": {"synchronizedStats": ["A", "B"]}}})");
    }

    static Ref<Stat> Key(const std::string& name) { return Assets::Load<Stat>("TestStats/" + name); }
    static StatCollectionPtr Level(const StatNumbers& numbers, StatCollectionPtr parent = nullptr) {
        return std::make_shared<StatCollection>(numbers, std::move(parent));
    }
    static Ref<StatLoader> Thing() { return Instantiate(Templates::Load("Thing"))->GetComponent<StatLoader>(); }
};

TEST_F(StatsTest, ChildValuesMultiplyAndOverridingOnesAdd) {
    // The card's 20 replaces the game's 10, yet the modifications of both levels still add up on
    // it: 20 * (1 + 0.2 + 0.1) = 26. The last level has no number of its own, so its 0.5
    // multiplies what it inherits: 26 * 1.5 = 39.
    const auto game = Level({{Key("A"), 10}});
    const auto card = Level({{Key("A"), 20}}, game);
    const StatValuePtr own = Level({}, card)->Get(Key("A"));
    const StatModificationPtr top = game->Get(Key("A"))->AddModification(0.2F);
    card->Get(Key("A"))->AddModification(0.1F);
    own->AddModification(0.5F);
    EXPECT_FLOAT_EQ(card->Get(Key("A"))->Value(), 26);
    EXPECT_FLOAT_EQ(own->Value(), 39);

    // The removal has to reach two levels down: 20 * 1.1 = 22 for the card, then 22 * 1.5 = 33.
    game->Get(Key("A"))->RemoveModification(top);
    EXPECT_FLOAT_EQ(own->Value(), 33);
    EXPECT_EQ(card->Get(Key("B")), nullptr);
}

TEST_F(StatsTest, AValueReportsEveryModificationAndRefusesAllOnceDestroyed) {
    const StatValuePtr value = StatValue::Root(Key("A"), 10);
    std::vector<float> heard;
    value->OnChange += Callback<float>::Unowned([&](float number) { heard.push_back(number); });
    value->OnModify.Add(value.get(), [&](const StatModificationPtr&, float change) { heard.push_back(change); });
    const StatModificationPtr nothing = value->AddModification(0);
    value->ReplaceModification(nothing, std::make_shared<StatModification>(-1.5F));
    // Subscribing to OnChange reports the current 10 at once. Adding 0 leaves the value as it is,
    // so only OnModify speaks. The swap gives 10 * (1 - 1.5) = -5, heard first as the new value
    // and then as a change of -15.
    EXPECT_THAT(heard, ElementsAre(10, 0, -5, -15));

    EXPECT_THROW(value->SetClientValue(1, false), Failure);
    value->Destroy();
    EXPECT_THROW(value->AddModification(1), Failure);
    EXPECT_EQ(value->Value(), -5);
}

TEST_F(StatsTest, LevelsOutsideATableReadItsNearestEnd) {
    const std::vector<float> table{5, 7, 9};
    // Levels count from 1, and those outside the table are clamped to its ends.
    for (const auto& [level, expected] : {std::pair{0, 5}, {1, 5}, {2, 7}, {3, 9}, {10, 9}}) {
        EXPECT_EQ(ScalingStatFactory::GetScaledValue(table, level), expected);
    }
    EXPECT_EQ(QuadraticScaler({{"c0", 1}, {"c1", 2}, {"c2", 0.5F}}).Evaluate(4), 17);
    EXPECT_THROW(ConstantScaler(StatScaler::Arguments{}), Failure);
}

TEST_F(StatsTest, AShotKeepsItsTowersNumbersAfterTheTowerIsGone) {
    NetServer::StartOffline();
    const auto card = Level({{Key("A"), 10}, {Key("B"), 1}, {Key("Secret"), 3}});
    const Ref<StatLoader> tower = Thing();
    tower->Load(card);
    const Ref<StatLoader> shot = Thing();
    shot->Copy(tower);

    // Made after the copy, this doubles what the tower reads, 10 * (1 + 1) = 20, while the shot
    // stays at 10. Secret shows that a copy also carries stats outside the synchronized list.
    card->Get(Key("A"))->AddModification(1);
    EXPECT_EQ(tower->GetValue(Key("A")), 20);
    DestroyNow(&tower->GetObject());
    RunFrames();
    EXPECT_EQ(shot->GetValue(Key("A")), 10);
    EXPECT_EQ(shot->GetValue(Key("Secret")), 3);
}

TEST_F(StatsTest, ASynchronisedStatWithoutANumberIsReportedOnceAndItsListenersGoOnWaiting) {
    NetServer::StartOffline();
    const Ref<StatLoader> tower = Thing();
    tower->Load(Level({{Key("A"), 10}}));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("doesn't have a stat defined for 'B'")));

    const Ref<StatLoader> shot = Thing();
    // Copying from a loader that lacks B must not count as B arriving, so this listener fails the
    // test if it runs.
    shot->Depend(Key("B"), {shot, [] { ADD_FAILURE(); }});
    shot->Copy(tower);
    EXPECT_THROW((void)shot->GetValue(Key("B")), StatNotFoundException);
}

TEST_F(StatsTest, AClientMirrorsOnlyTheListedStatsAndWaitsOnlyForTheMissingOnes) {
    NetServer::StartOffline();
    const ConnectionPtr connection = NetServer::ConnectOffline();
    const Ref<StatLoader> served = Thing();
    NetServer::Spawn(&served->GetObject());
    // One entry for each step, the spawn first, so that the client can be stopped between them.
    // The index is the stat's place in synchronizedStats: 0 is A and 1 is B.
    std::vector<std::vector<Mailbox::Packet>> steps{connection->Mail().TakeOutgoing()};
    for (const auto& [index, number] : {std::pair{0, 10.0F}, {1, 2.0F}, {1, 4.0F}}) {
        served->ChangeStat(index, number);
        steps.push_back(connection->Mail().TakeOutgoing());
    }

    Engine::Reset();
    Mailbox& inbox = NetClient::StartOffline();
    auto playNext = [&, next = steps.begin()]() mutable {
        for (const Mailbox::Packet& packet : *next++) inbox.Accept(packet.bytes);
        RunFrames();
    };
    playNext();
    playNext();
    const Ref<StatLoader> mirror = Scenes::FindFirst<StatLoader>();
    int ready = 0;
    // By now A has arrived and Fixed needs no packet, so B alone holds the callback back. It must
    // run once, and not again when B goes from 2 to 4.
    mirror->MultiDepend({mirror, [&] { ++ready; }}, {Key("A"), Key("Fixed"), Key("B")});
    const StatValuePtr first = mirror->DependDefaulted(Key("B"), 3);
    const StatValuePtr second = mirror->DependDefaulted(Key("B"), 3);
    EXPECT_EQ(first->Value(), 3);
    // The default that both holders read does not count as the stat itself.
    EXPECT_EQ(mirror->Get(Key("B"), true), nullptr);
    EXPECT_EQ(ready, 0);

    playNext();
    playNext();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(first->Value(), 4);
    EXPECT_EQ(second->Value(), 4);
    EXPECT_EQ(mirror->GetValue(Key("Fixed")), 7);
    EXPECT_THROW((void)mirror->Get(Key("Secret")), Failure);
}

TEST_F(StatsTest, OnlyWhatStartsInsideABuffZoneIsBuffed) {
    NetServer::StartOffline();
    Spawn(R"({"layer": "BuffZone", "components": {"CircleCollider": {"radius": 2}, "BuffZone": {"multiplier": 2}}})");
    // The zone's multiplier scales the buff: 10 * (1 + 0.1 * 2) = 12. At x = 9 the check radius of
    // 1 does not reach the zone's radius of 2.
    for (const auto& [x, expected] : {std::pair{1.0F, 12.0F}, {9.0F, 10.0F}}) {
        const Ref<Object> tower = Spawn(R"({"components": {"StatLoader": {}, "SetScaleToStat": {"scalingStat": "B"},
            "BuffZoneUser": {"checkRadius": 1, "layerMask": ["BuffZone"], "buffs": [{"stat": "A", "change": 0.1}]}}})");
        tower->SetPosition({x, 0, 0});
        tower->GetComponent<StatLoader>()->Load(Level({{Key("A"), 10}, {Key("B"), 3}}));
        RunFrames();
        EXPECT_FLOAT_EQ(tower->GetComponent<StatLoader>()->GetValue(Key("A")), expected);
        EXPECT_EQ(tower->LocalScale().y, 3);
    }
}

class SyncEarnersTest : public SceneTest {
protected:
    Ref<SyncEarners> Serve(const std::string& method) {
        NetServer::StartOffline();
        connection = NetServer::ConnectOffline();
        const Ref<Object> object =
            Spawn(R"({"components": {"NetObject": {}, "SyncEarners": {"updateMethod": ")" + method + R"("}}})");
        NetServer::Spawn(object);
        return object->GetComponent<SyncEarners>();
    }

    ConnectionPtr connection;
};

TEST_F(SyncEarnersTest, WhatOverflowsIsWastedAndOnlyPermanentEarnersSurviveAPurge) {
    const Ref<SyncEarners> energy = Serve("OverTime");
    energy->SetRange(0, 10);
    energy->SetValue(9.75F);
    energy->Register(2, true);
    std::vector<float> changes;
    energy->ValueDeltaUpdate.Add(energy, [&](float change) { changes.push_back(change); });
    // Each frame earns 2 * 0.25 = 0.5. The first fills the last 0.25 and wastes as much, the
    // second wastes all of it, and a frame without a change reports no delta.
    RunFrames(2, 0.25);
    EXPECT_EQ(energy->Value(), 10);
    EXPECT_EQ(energy->Wasted(), 0.75F);
    EXPECT_THAT(changes, ElementsAre(0.25F));

    // The -3 expires after one second, which leaves 2 - 100 = -98 and a value held at the lower
    // bound. The purge spares the 2 because it was registered as permanent.
    energy->DestroyEarnerAfterTime(energy->Register(-3), 1);
    energy->Register(-100);
    RunFor(2);
    EXPECT_EQ(energy->Value(), 0);
    EXPECT_EQ(energy->Increment(), -98);
    energy->PurgeEarners();
    EXPECT_EQ(energy->Increment(), 2);
}

TEST_F(SyncEarnersTest, ItNeverSendsPerFrame) {
    // At 0.5 a second the value goes from 0.7 to 6.7 and passes the whole numbers 1 to 6, hence
    // six calls for PerIntUpdate.
    for (const auto& [method, expected] : {std::pair{"OverTime", 2U}, {"PerIntUpdate", 6U}}) {
        Engine::Reset();
        const Ref<SyncEarners> energy = Serve(method);
        energy->SetValue(0.7F, true);
        energy->Register(0.5F);
        (void)SentMail(connection);
        RunFor(12);
        EXPECT_EQ(SentMail(connection).Calls().size(), expected) << method;
    }
}

TEST_F(SyncEarnersTest, AWildValueCountsAsTheNearestWholeNumberThatThereIs) {
    const Ref<SyncEarners> energy = Serve("OverTime");
    std::vector<int> whole;
    energy->IntValueUpdate.Add(energy, [&](int value) { whole.push_back(value); });
    // Converting a NaN or a float beyond the range of int is undefined in C++, so the limits have
    // to be applied before the cast.
    for (const float wild : {-1.1e34F, 3e9F, NAN, 2.5F}) energy->ForceUpdate(wild, 0);
    EXPECT_THAT(whole, ElementsAre(INT_MIN, INT_MAX, 0, 2));
}

TEST_F(SceneTest, InfoStatsCountOnlyOnTheServerAndKeepTheirRowsInOrder) {
    const auto stats = Instantiate(Templates::Load("Battle/InfoStats/Table"))->GetComponent<InfoStats>();
    stats->Increment("Ada", "Earned Gold", 5);
    EXPECT_EQ(stats->GetObject().ChildCount(), 0);

    NetServer::StartOffline();
    stats->Increment("Ada", "Earned Gold", 5);
    stats->Decrement("Ada", "Earned Gold", 2);
    stats->Set("Ada", "Current Gold", 12.9F);
    EXPECT_EQ(stats->Get("Ada", "Earned Gold").Value, 3);
    ASSERT_EQ(stats->GetObject().ChildCount(), 1);
    EXPECT_EQ(stats->GetObject().Child(0)->Child(0)->Name(), "Current Gold");
}

TEST(RollingAverage, TheStartValueCountsAsOneMoreSample) {
    RollingAverage average(3, 0.1F);
    // The three slots start at 0.1 and the start value counts as a fourth: (3 * 0.1 + 0.3) / 4 =
    // 0.15. Once every slot holds 0.3 it still counts: (0.1 + 3 * 0.3) / 4 = 0.25.
    average.AddSample(0.3F);
    EXPECT_FLOAT_EQ(average.Average(), 0.15F);
    for (int i = 0; i < 3; ++i) average.AddSample(0.3F);
    EXPECT_FLOAT_EQ(average.Average(), 0.25F);
    EXPECT_THROW(RollingAverage(0, 0), std::out_of_range);
}

}  // namespace
}  // namespace tarnex

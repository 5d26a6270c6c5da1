/*
 * Pins down what the model promises beneath the game's actions: who hears a change and in which
 * order, how numbers track their stored value, and what survives the trip between store, wire and
 * client. Some tests build events and collections on the spot, others use the fixture's player,
 * where a changed field is reported up to the player. The fixture starts each test on the backend,
 * so the tests that switch Host::Platform halfway depend on the order of those lines.
 */
#include "rules_fixture.h"

namespace tarnex::TarnexMetagame {
namespace {

using testing::ElementsAre;
using ModelTest = RulesTest;

// The listeners are ended in four ways: a predicate turning false, a Lifetime being destroyed,
// removal by owner address and removal by id. Each way silences one letter, so only e is left,
// although it shares its owner with d.
TEST_F(ModelTest, ListenersEndWithTheirOwners) {
    Event1<int> event;
    std::string heard;
    const auto say = [&](char letter) { return [&heard, letter](int) { heard += letter; }; };
    bool alive = true;
    auto lifetime = std::make_unique<Lifetime>();
    event.Add(say('a'), {this, [&] { return alive; }});
    event.Add(say('b'), *lifetime);
    event.Add(say('c'), &heard);
    const int id = event.Add(say('d'), this);
    event.Add(say('e'), this);
    event.Invoke(0);
    EXPECT_EQ(std::exchange(heard, ""), "abcde");

    alive = false;
    lifetime.reset();
    event.RemoveAll(&heard);
    event.Remove(id);
    event.Invoke(0);
    EXPECT_EQ(heard, "e");
    // Five listeners came before, so ids count from 1 and are not reused after removals: the sixth
    // Add gives 6.
    EXPECT_EQ(event.Add(say('f'), this), 6);
    EXPECT_THROW(event.Add(say('g'), nullptr), Failure);
}

TEST_F(ModelTest, ListenersMayChangeTheEventTheyHear) {
    Event0 event;
    std::string heard;
    event.Add(
        [&] {
            // Clear removes the very listener that is running, and the lambda goes on using its
            // captures, so the event has to keep a callback alive until it returns.
            event.Clear();
            event.Add([&] { heard += "new "; }, this);
            heard += "first ";
        },
        this);
    event.Add([&] { heard += "removed "; }, this);
    event.ClientEvt.Add([&] { heard += "screen"; }, this);
    // The first round yields only "first ": the listener just added waits, the cleared one is
    // skipped and ClientEvt is quiet on the backend. The second yields "new screen", so Clear
    // leaves the ClientEvt listeners in place.
    event.Invoke();
    Host::Platform = Platform::Client;
    event.Invoke();
    EXPECT_EQ(heard, "first new screen");
}

TEST_F(ModelTest, AChangeClimbsToThePlayerBeforeTheValueEventFires) {
    std::vector<std::string> heard;
    DInt& copies = player->Item(kShipId).RemainingUses;
    copies.OnChangedValue.Add([&](int) { heard.push_back("value"); }, this);
    copies.OnChangedDelta.Add([&](int, int delta) { heard.push_back("delta " + std::to_string(delta)); }, this);
    player->OnChanged.Add([&] { heard.push_back("player"); }, this);
    player->UserInventory.OnChangedValue.Add(
        [&](const auto& event) {
            heard.push_back(event.Type == CollectionEvent::Modify && !event.Value ? "modify" : "other");
        },
        this);

    player->Item(kShipId).CustomData.GrantReason.Set("Not wired");
    EXPECT_FALSE(player->Dirty);
    // Adding 0 still counts as a change and runs the whole chain. The value listener comes last,
    // so it can rely on the player and the inventory having been told already. The inventory's
    // Modify carries no element.
    copies.Add(0);
    EXPECT_THAT(heard, ElementsAre("delta 0", "player", "modify", "value"));
    EXPECT_TRUE(player->Dirty);
}

TEST_F(ModelTest, CollectionsAnnounceElementsAndLetGoOfThem) {
    auto array = std::make_unique<DirtyArray<DInt>>();
    std::vector<std::pair<CollectionEvent, int>> heard;
    array->OnChangedValue.Add([&](const auto& event) { heard.emplace_back(event.Type, array->Count()); }, this);
    const auto element = std::make_shared<DInt>();
    array->Add(element).Set(1);
    // The array is already empty when it announces Remove, hence the count of 0. It also lets go
    // of the element, which the test keeps alive, so Set(2) is not heard.
    array->Clear();
    element->Set(2);
    using enum CollectionEvent;
    EXPECT_THAT(heard, ElementsAre(std::pair(Add, 1), std::pair(Modify, 1), std::pair(Remove, 0)));

    array->Add(element);
    heard.clear();
    // Destruction must unhook the array as Clear does, or Set(3) would call into an object that is
    // gone.
    array.reset();
    element->Set(3);

    DirtyDict<DInt> dict;
    dict.Add("a", element);
    EXPECT_THROW(dict.Add("a", std::make_shared<DInt>()), Failure);
    dict.OnChangedValue.Add([&](const auto& event) { heard.emplace_back(event.Type, dict.GetAll().size()); }, this);
    element->Set(4);
    // Unlike the array, the dictionary announces Remove while the entry is still in it, hence the
    // size of 1.
    dict.Clear();
    element->Set(5);
    EXPECT_THAT(heard, ElementsAre(std::pair(Modify, 1), std::pair(Remove, 1)));
}

TEST_F(ModelTest, NumbersRememberTheirStoredValueAndNeverWrap) {
    DInt number;
    // Clone also sets the stored value that Delta measures from: 5 - (-12) = 17. Reading the wire
    // form leaves that base at 0, so 9 gives 9.
    number.Clone("-12");
    number.Set(5);
    EXPECT_EQ(number.Delta(), 17);
    number.Read(Json::Object({{"value", 9}}), Form::Wire);
    EXPECT_EQ(number.Delta(), 9);
    EXPECT_EQ(EntityItem::New("x", "Test")->RemainingUses.Delta(), 1);

    // 9 plus the largest int would overflow, so Add throws. Trailing letters, a fraction, a
    // boolean and 2^40 are refused too, and none of these failures may disturb the 9.
    EXPECT_THROW(number.Add(std::numeric_limits<int>::max()), Failure);
    for (const Json& bad : {Json("12x"), Json(1.5), Json(true), Json(1LL << 40)})
        EXPECT_THROW(number.Clone(bad), Failure);
    EXPECT_EQ(number.Value(), 9);
}

TEST_F(ModelTest, TheBackendDemandsAReasonForEveryChangeOfABalance) {
    DInt& gold = player->SoftCurrency();
    const int before = Gold();
    EXPECT_THROW(gold.Add(5), Failure);
    // Only this call posts an event: the Add before it was refused, and the client's Add needs no
    // reason and posts nothing. Change is the signed difference, 0 - before, and joins the
    // caller's own fields.
    gold.Set(0, "Test", Json::Object({{"Extra", 1}}));
    Host::Platform = Platform::Client;
    gold.Add(5);
    const Json posted = Json::Object({{"Extra", 1}, {"ChangeReason", "Test"}, {"Change", -before}});
    EXPECT_THAT(events, ElementsAre(testing::Pair("CurrencyChange_Soft", posted)));
}

TEST_F(ModelTest, NothingIsLostFromStoreToClientAndBack) {
    Do(Win());
    Do(SupplyCrateAction());
    Do(RosterChangeAction("Remove", 0, "laser-building", 2));
    // The stored text must read 0.1, not the longer decimal that 0.1f turns into as a double, and
    // must keep the order in which the stats were added.
    data.BattleStats.Value.Add("Zeal", std::make_shared<DFloat>(0.1f));
    data.BattleStats.Value.Add("Armour", std::make_shared<DFloat>(2.5f));
    data.Decks.LastUpdated = "yesterday";
    player->AccountInfo = {.PlayFabId = "ABC", .TitleInfo = {.DisplayName = "Ada"}};
    player->PlayerProfile.Memberships = {{"vip"}};
    title->DailyDealRotation = "not JSON";
    const std::string stored = player->AsSerializable().Dump();

    Json record = Json::Parse(stored);
    // Here the title data travels inside the record, so Player::New gets no second argument.
    record.Set("TitleData", title->ToStored());
    const Json wire = Json::Parse(Player::New(record)->Write(Form::Wire).Dump());
    const auto client = Player::FromWire(wire);

    EXPECT_EQ(client->AsSerializable().Dump(), stored);
    EXPECT_EQ(client->TitleData->ToStored().Dump(), title->ToStored().Dump());
    EXPECT_EQ(client->AccountInfo.TitleInfo.DisplayName, "Ada");
    // The card taken from slot 2 of deck 0 travels as an explicit null, which keeps the later
    // cards in their places.
    EXPECT_EQ(wire["UserReadOnlyData"]["Decks"]["Value"]["list"][0]["Entities"]["list"][2].Dump(), R"({"value":null})");
    EXPECT_EQ(wire["UserVirtualCurrency"]["dict"]["SO"]["value"], Json(Gold()));
    EXPECT_EQ(record["UserReadOnlyData"]["BattleStats"]["Value"].AsString(), R"({"Zeal":0.1,"Armour":2.5})");
}

TEST_F(ModelTest, AbsentRecordsTakeTheirDefaults) {
    const auto bare = Player::New(Json::Parse(R"({"UserVirtualCurrency": {"SO": 0, "PR": 0},
        "UserInventory": [{"ItemId": "x", "CustomData": {"Level": "4"}}],
        "PlayerStatistics": [{"StatisticName": "Skill Rating", "Value": 730}]})"),
                                  title);
    EXPECT_EQ(bare->Item("x").CustomData.AsSerializable().Dump(),
              R"({"Level":4,"Variant":"","GrantReason":"Unknown"})");
    EXPECT_EQ(bare->UserReadOnlyData.PiggybankStatus.Value.ExpirationTime.Value(), -1);
    EXPECT_EQ(bare->UserReadOnlyData.DailyDealHistory.Value.Availability.AsSerializable().Dump(),
              "[true,true,true,true,true,true]");
    // The Skill Rating of 730 does not feed GetMMR, which falls back to a default of its own.
    EXPECT_EQ(Player::GetMMR(*bare).Value.Value(), 500);
    EXPECT_THAT(ResetCampaignAction().Execute(*bare), testing::StartsWith("Non-developer"));
    EXPECT_THROW(Player::New(Json::Object(), title), Failure);
}

TEST_F(ModelTest, StatsStopAtTheirLastLevel) {
    StringEntityStats stats;
    stats.Add("Damage", {10, 20, 50});
    stats.Add("Empty", {});
    // Levels count from 1 and indexes from 0, so level 2 and index 1 both mean 20. Level 7 lies
    // past the end and takes the last entry, 50, but level 0 is refused instead of clamped.
    EXPECT_EQ(stats.ByLevel("Damage", 1), 10);
    EXPECT_EQ(stats.ByLevel("Damage", 7), 50);
    EXPECT_EQ(stats.ByIndex("Damage", 1), 20);
    EXPECT_THROW((void)stats.ByLevel("Damage", 0), Failure);
    EXPECT_THROW((void)stats.Get("Empty"), Failure);
    EXPECT_THROW((void)stats.Get("Range"), Failure);
}

TEST_F(ModelTest, TheClockFollowsTheServerAndHalvesRoundToEven) {
    TimeUtil::SetServerTime(1000);
    // Only the device clock moves here; GetTime must add the 7 seconds passed since the server
    // said 1000.
    now += 7;
    EXPECT_EQ(TimeUtil::GetTime(), 1007);
    for (const auto& [x, rounded] : {std::pair(0.5, 0), {1.5, 2}, {-2.5, -2}, {2.4, 2}, {-2.6, -3}}) {
        EXPECT_EQ(MathI::Round(x), rounded) << x;
    }
}

}  // namespace
}  // namespace tarnex::TarnexMetagame

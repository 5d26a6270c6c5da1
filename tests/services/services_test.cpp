/*
 * The app's services are exercised without a battle server: the battle clock, object pools, sound
 * settings, music and analytics. Tests of the whole set call Launch, which builds the services
 * from their template, and reach them through Service; the clock and pool tests set up just the
 * component they need. Singletons, preferences and recorded analytics are shared by the whole
 * process, so tests clear or close them around their own checks.
 */
#include "base/preferences.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame_rules/model/crate_definition.h"
#include "metagame_rules/protocol/backend_records.h"
#include "platform/analytics.h"
#include "services/audio/audio_manager.h"
#include "services/framerate_manager.h"
#include "services/pools.h"
#include "support/allocations.h"
#include "support/scene_test.h"
#include "support/temp_dir.h"

namespace tarnex {
namespace {

using testing::ElementsAre;

class ServicesTest : public SceneTest {
protected:
    // Runs after a failed test as well, so no service or open preferences file is carried into the
    // next one.
    ~ServicesTest() override {
        Singletons::MainInstance().Clear();
        Preferences::Close();
    }

    // Calling this twice in one test acts as a relaunch: engine and singletons start afresh, while
    // the preferences are left as they are. The frames let the new services start.
    static void Launch() {
        Engine::Reset();
        Singletons::MainInstance().Clear();
        const Ref<Object> services = Templates::Load("Services/AppServices");
        Instantiate(services);
        RunFrames();
    }
    template <class T>
    static Ref<T> Service() {
        return Singletons::MainInstance().Get<T>();
    }
};

TEST_F(ServicesTest, TheBattleClockCarriesItsRemainderAndAllocatesNothing) {
    const auto clock = Object::Create("Clock")->AddComponent<FramerateManager>();
    std::vector<float> steps;
    // Room is reserved beforehand so that recording a step does not count as an allocation of the
    // clock.
    steps.reserve(100);
    clock->OnPhysicsStep.Add(clock, [&](float step) { steps.push_back(step); });

    // 0.625 seconds hold two steps of 0.25 and leave 0.125. These fractions are exact in binary,
    // so rounding plays no part.
    EXPECT_EQ(CountAllocations([&] { clock->Advance(0.25f, 0.625f); }), 0);
    EXPECT_THAT(steps, ElementsAre(0.25f, 0.25f));
    Time::SetScale(0);
    // At a time scale of zero the frames add no step and must not drop the remainder either. The
    // next 0.125 completes it to a third step.
    RunFrames(5);
    EXPECT_EQ(steps.size(), 2);
    clock->Advance(0.25f, 0.125f);
    EXPECT_EQ(steps.size(), 3);

    steps.clear();
    Time::SetScale(0.5f);
    // Half of 0.05 seconds is 0.025, which gives two steps of 0.01 and leaves 0.005.
    RunFrames(1, 0.05);
    EXPECT_THAT(steps, ElementsAre(0.01f, 0.01f));
}

TEST_F(ServicesTest, APoolHandsOutInactiveCopiesWithoutAllocatingAndGrowsWhenDry) {
    WriteContent("templates/Spark.json", "{}");
    WriteContent("assets/TestPool.json", R"({"type": "PoolId"})");
    Spawn(R"({"components": {
        "ObjectPoolQueue": {"poolId": "TestPool", "prefab": "@Spark", "queueSize": 2}, "PoolManager": {}}})");
    const auto pool = Service<PoolManager>()->GetPool(Assets::Load<PoolId>("TestPool"));

    Ref<Object> first;
    EXPECT_EQ(CountAllocations([&] { first = pool->DequeueGameObject(); }), 0);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(pool->DequeueGameObject()->Name(), "Spark 2");
    // The pool was filled with two copies and both are out, so this one is made on demand.
    EXPECT_EQ(pool->DequeueGameObject()->Name(), "Spark 3");
    pool->EnqueueGameObject(first);
    // The queue was empty until the first copy came back, so that same object must be next.
    EXPECT_EQ(pool->DequeueGameObject(), first);
}

TEST_F(ServicesTest, TheSoundSwitchesSurviveARelaunchAndAVanishedOptionFallsBack) {
    const TempDir profile;
    Preferences::Open(profile.Path() / "preferences.json");
    Launch();
    Service<GameConfiguration>()->SetConfiguration(Assets::Load<Setting>("Music"),
                                                   Assets::Load<SettingChoice>("MusicOff"));
    // No choice goes by this name, so the next launch has to fall back to effects being on, while
    // the stored music choice still applies.
    Preferences::SetString("Effects", "EffectsOfAnOlderVersion");
    Preferences::Close();

    Preferences::Open(profile.Path() / "preferences.json");
    Launch();
    EXPECT_TRUE(SoundEngine::IsMuted("music"));
    EXPECT_TRUE(AudioManager::IsMusicMuted());
    EXPECT_FALSE(SoundEngine::IsMuted("sfx"));
    EXPECT_FALSE(AudioManager::IsSFXMuted());
    // The temporary directory is removed when the test returns, before the fixture's destructor
    // runs, so the file is closed here.
    Preferences::Close();
}

TEST_F(ServicesTest, MusicIntensityOnlyRisesUntilTheNextBattle) {
    Launch();
    AudioManager::PlaySong(AudioManager::kPlayBattleMusic);
    AudioManager::SetBattleMusicIntensity(BattleMusicIntensity::High);
    // A lower intensity is ignored during a battle; only starting the battle music again resets it
    // to low.
    AudioManager::SetBattleMusicIntensity(BattleMusicIntensity::Mid);
    EXPECT_EQ(AudioManager::CurrentBattleMusicIntensity(), BattleMusicIntensity::High);
    AudioManager::PlaySong(AudioManager::kPlayBattleMusic);
    EXPECT_EQ(AudioManager::CurrentBattleMusicIntensity(), BattleMusicIntensity::Low);
}

TEST_F(ServicesTest, ABattlesEndIsRecordedInOrderWithItsDurationCut) {
    Launch();
    Analytics::Clear();
    // The last two numbers of a card appear in its event as level and uses, so A gives "A:3=2". B
    // was used zero times and gets no event, which leaves two different cards and 2 + 1 = 3 uses.
    // The duration is cut, not rounded, or it would read 95.68.
    Service<BIManager>()->RecordBattleEnd(BattleResult::Loss, 95.678f, false, 1,
                                          {{"A", "A", 3, 2}, {"B", "B", 1, 0}, {"C", "C", 2, 1}});
    std::vector<std::string> events;
    for (const AnalyticsEvent& event : Analytics::Events()) events.push_back(event.name + "=" + TextOf(event.value));
    EXPECT_THAT(events, ElementsAre("BattleResult:Loss=1", "BattleInfo:Duration=95.67",
                                    "BattleStatus:Complete=", "BattleCardUsed:A:3=2", "BattleCardUsed:C:2=1",
                                    "BattleInfo:DiffCardsUsed=2", "BattleStatus:Complete=", "BattleSummary="));
    EXPECT_EQ(Analytics::Events().back().details.GetInt("cardsUsed"), 3);
}

TEST_F(ServicesTest, PurchasesAndCratesMoveOnlyTheKnownCurrencies) {
    Launch();
    Analytics::Clear();
    CatalogItem pack;
    pack.ItemId = "GoldPack";
    pack.ItemClass = "currency";
    // Both "so" here and "SO" in the loot are reported as coin, while "AS" is not a known currency
    // and leaves no event.
    pack.Bundle.emplace().BundledVirtualCurrencies = {{"so", 500}, {"AS", 1}};
    Service<BIManager>()->RecordItemPurchased(pack, "pr", 20);
    TarnexMetagame::LootGrants loot;
    loot.AddCurrency("SO", 60);
    // Two crates are opened, but their coins are reported once, under the name of the first.
    Service<BIManager>()->RecordCratesOpened({"First", "Second"}, loot);

    std::vector<std::string> moves;
    for (const AnalyticsEvent& event : Analytics::Events()) {
        // Other events may be recorded alongside, and just the currency moves are compared.
        if (!event.name.starts_with("Currency")) continue;
        moves.push_back(LogFormatter::Format("% % % %", event.name, event.details.GetInt("amount"),
                                             event.details.GetString("currency"), event.details.GetString("item")));
    }
    EXPECT_THAT(moves, ElementsAre("CurrencySpent 20 gems GoldPack", "CurrencyEarned 500 coin GoldPack",
                                   "CurrencyEarned 60 coin First"));
}

}  // namespace
}  // namespace tarnex

/*
 * Gives each test a fresh player, title data and manager, and replaces the host's clock, dice,
 * event sink and loggers with members the test can read or steer. The members are built first,
 * then the constructor installs the hooks, sets the clock and title state, and only then
 * initialises the player and creates the manager. Tests usually act through Do, which bypasses the
 * manager, and read the outcome through the small getters.
 */
#pragma once

#include <gmock/gmock.h>

#include "base/files.h"
#include "base/random.h"
#include "metagame_rules/actions/actions.h"
#include "metagame_rules/metagame_manager.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/title_content.h"

namespace tarnex::TarnexMetagame {

inline const TitleContent& RealContent() {
    // Loaded from disk on first use and shared by all tests in the process, so it is const and
    // tests work on copies.
    static const TitleContent content = LoadTitleContent(Paths::Content() / "title");
    return content;
}

/// A new account on the backend, with a copy of the real title data that a test may change.
class RulesTest : public testing::Test {
protected:
    RulesTest() {
        Host::Platform = Platform::CloudScript;
        Host::DeviceTime = [this] { return now; };
        Host::Random = [this](int min, int max) { return dice.Range(min, max); };
        Host::PostEvent = [this](const std::string& name, const Json& data) { events.emplace_back(name, data); };
        Logger::EvtLogInfo = Logger::EvtLogWarning = [](const std::string&) {};
        Logger::EvtLogError = [this](const std::string& text) { errors.push_back(text); };
        Logger::EvtLogException = [this](const std::string& text, const std::exception& error) {
            errors.push_back(text + " " + error.what());
        };
        TimeUtil::SetServerTime(now);

        title->DayCounter = 1;
        // The tournament closes 100,000 seconds after the start, a little under 28 hours; a test
        // that moves the clock further must extend it.
        title->TournamentStatus = {{{"Comet Cup", "cup-1"}}, true, 0, now + 100'000};
        player->Init();
        manager = std::make_unique<MetagameManager>(player);
    }

    ~RulesTest() override { Host::DeviceTime = nullptr; }

    /// The action's own answer: empty, or its refusal.
    std::string Do(MetagameAction&& action) {
        action.TimeStamp = now;
        return action.Execute(*player);
    }

    void ExpectRefusal(MetagameAction&& action, const std::string& text) {
        // A refused action must leave no partial change behind, so the whole serialised player is
        // compared, not just the answer.
        const Json before = player->AsSerializable();
        EXPECT_THAT(Do(std::move(action)), testing::HasSubstr(text));
        EXPECT_EQ(player->AsSerializable(), before) << text;
    }

    // The rating is the total the match leaves, not a gain: callers pass the current rating plus
    // 30, for example. A win reads the first of the three ratings, a loss the second.
    static MatchRewardAction Win(int rating = 30, int stars = 3) { return {true, false, stars, {rating, 0, 0}, {}}; }
    static MatchRewardAction Loss(int rating = 0) { return {false, true, 0, {0, rating, 0}, {}}; }

    int Stat(std::string_view name) const { return player->Statistic(name).Value(); }
    int Gems() const { return player->PremiumCurrency().Value(); }
    int Gold() const { return player->SoftCurrency().Value(); }
    void SetGems(int gems) { player->PremiumCurrency().Set(gems, "Test"); }
    PlayerCrateSlot& Slot(int id) const { return data.CrateSlots.Value.Slots.Get(id); }
    EntityItem& NewestItem() const { return *player->UserInventory.GetAll().back(); }

    int now = 1'800'000'000;
    RandomSource dice{1};
    std::vector<std::pair<std::string, Json>> events;
    std::vector<std::string> errors;
    std::shared_ptr<TitleData> title = std::make_shared<TitleData>(RealContent().title);
    std::shared_ptr<Player> player = Player::New(RealContent().newAccount, title);
    // Bound once to the first player's record. It does not follow a later assignment to player,
    // and neither does Slot, which reads through it.
    PlayerData& data = player->UserReadOnlyData;
    std::unique_ptr<MetagameManager> manager;
};

}  // namespace tarnex::TarnexMetagame

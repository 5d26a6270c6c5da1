#pragma once

#include <gmock/gmock.h>

#include "backend/admin.h"
#include "backend/service.h"
#include "base/clock.h"
#include "base/files.h"
#include "metagame_rules/actions/match_reward_action.h"
#include "metagame_rules/protocol/server_calls.h"
#include "support/temp_dir.h"

namespace tarnex::backend {

/// Requests are written as JSON, so that a test notices when a name on the wire changes.
inline Json operator""_json(const char* text, std::size_t size) { return Json::Parse({text, size}); }

inline PlayFabErrorCode CodeOf(const Json& answer) { return static_cast<PlayFabErrorCode>(answer.GetInt("errorCode")); }

/// The service with the game's real content, called without a network and on a clock that the test moves.
class BackendTest : public testing::Test {
protected:
    /// Turns the tables of the states back into those of a backend that kept each state in one row, without a state.
    static constexpr const char* kStatesInOneRow =
        "DROP TABLE state_parts; DROP TABLE inventory;"
        "CREATE TABLE states (player TEXT PRIMARY KEY, state TEXT NOT NULL);";

    static constexpr int kHour = 3600;
    static constexpr int kDay = 24 * kHour;

    struct Session {
        std::string id;
        std::string ticket;
    };

    BackendTest() { Start(BackendContent::Load(Paths::Content())); }

    void Start(BackendContent content) {
        world.reset();
        world = std::make_unique<World>(std::move(content), folder.Path());
    }

    /// The whole answer, which is HTTP 200 whether it is a success or a refusal.
    Json Post(const std::string& path, const Json& body, HttpHeaders headers = {}) {
        const ServedReply reply = Serve(*world, {.path = path, .headers = std::move(headers), .body = body.Dump()});
        EXPECT_EQ(reply.status, 200);
        ExpectKeptAsStored();
        return Json::Parse(reply.body);
    }

    /// Every player that the backend keeps between requests is what the database holds, part by part: a change that
    /// saving missed would be gone after a restart.
    void ExpectKeptAsStored() {
        const auto same = [](const Json& kept, const std::string& stored) {
            return Json::Parse(kept.Dump()) == Json::Parse(stored);
        };
        for (const auto& player : world->LivePlayers()) {
            const std::string& id = player->AccountInfo.PlayFabId;
            std::map<std::string, std::string> parts;
            for (Rows rows = world->database.Query("SELECT part, value FROM state_parts WHERE player = ?", id);
                 rows.Next();) {
                parts[rows.Text(0)] = rows.Text(1);
            }
            if (parts.empty()) continue;  // the new player's state, not saved yet

            std::string items = "[";
            for (Rows rows = world->database.Query("SELECT item FROM inventory WHERE player = ? ORDER BY ordinal", id);
                 rows.Next();) {
                items += (items.size() > 1 ? "," : "") + rows.Text(0);
            }
            const Json kept = player->Write(rules::Form::Stored);
            EXPECT_TRUE(same(kept.At("UserInventory"), items + "]")) << id;
            for (const auto& [name, value] : kept.Members()) {
                if (name == "UserReadOnlyData") {
                    for (const auto& [entry, text] : value.Members()) {
                        EXPECT_TRUE(same(text, parts["UserReadOnlyData." + entry])) << id << " " << entry;
                    }
                } else if (name != "AccountInfo" && name != "UserDataVersion" && name != "UserInventory") {
                    EXPECT_TRUE(same(value, parts[name])) << id << " " << name;
                }
            }
        }
    }

    Session Login(const std::string& device = "device") {
        const Json data = Post("/Client/LoginWithAndroidDeviceID",
                               Json::Object({{"AndroidDeviceId", device}, {"CreateAccount", true}}))["data"];
        return {data.GetString("PlayFabId"), data.GetString("SessionTicket")};
    }

    Json Call(const Session& who, const std::string& call, const Json& body, const std::string& requestId = "") {
        return Post("/Client/" + call, body, {{"X-Authorization", who.ticket}, {"X-Request-Id", requestId}});
    }

    Json Function(const Session& who, const std::string& name, Json parameter = {}, const std::string& requestId = "") {
        const Json body = Json::Object({{"FunctionName", name}, {"FunctionParameter", std::move(parameter)}});
        return Call(who, "ExecuteCloudScript", body, requestId).At("data");
    }

    /// Stamps the actions with the time, and gives the batch a new number unless it is given one.
    Json Apply(const Session& who, Json actions, std::optional<int> batch = {}) {
        for (Json& action : actions.Items()) {
            if (!action.Has("TimeStamp")) action.Set("TimeStamp", Clock::UtcSeconds());
        }
        return Function(who, "applyActions", Json::Object({{"ID", batch.value_or(++lastBatch)}, {"Actions", actions}}));
    }

    Json Buy(const Session& who, const Json& item, const std::string& requestId = "") {
        const auto& [currency, price] = At(item["VirtualCurrencyPrices"].Members(), 0);
        const Json body = Json::Object({{"ItemId", item["ItemId"]}, {"Price", price}, {"VirtualCurrency", currency}});
        return Call(who, "PurchaseItem", body, requestId);
    }

    Json AsServer(const std::string& call, const Json& body) {
        const std::string key = ReadFileOrFail(folder.Path() / Keys::kServerKeyFile);
        return Post("/Server/" + call, body, {{kServerKeyHeader, key}});
    }

    static Json Win(const Session& who, const std::string& matchId, int rating = 30) {
        const rules::MatchRewardAction reward(true, false, 3, {rating}, {rating});
        return Json::Object({{"MatchId", matchId}, {"PlayFabId", who.id}, {"Reward", reward.ToJson()}});
    }

    /// As a client gets it.
    Json StateOf(const Session& who) { return Function(who, "getPlayerData").At("FunctionResult"); }
    std::shared_ptr<rules::Player> PlayerOf(const Session& who) {
        auto player = rules::Player::FromWire(StateOf(who));
        player->Init();
        return player;
    }

    void Edit(const Session& who, const std::function<void(rules::Player&)>& change) {
        world->CatchUp();
        Account account = world->Load(who.id);
        change(*account.player);
        world->Save(account);
    }

    void Admin(const std::vector<std::string>& words) { RunAdminCommand(*world, words); }

    // A Tuesday in March, one day into a tournament.
    ManualClock clock{CalendarTime{2027, 3, 9, 12}.ToUtcMilliseconds()};
    TempDir folder;
    std::unique_ptr<World> world;
    int lastBatch = 1000;
};

}  // namespace tarnex::backend

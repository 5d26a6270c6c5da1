#include <benchmark/benchmark.h>

#include "backend/service.h"
#include "base/clock.h"
#include "base/files.h"
#include "base/random.h"
#include "base/strings.h"
#include "support/temp_dir.h"

namespace tarnex::backend {
namespace {

constexpr int kActivePlayers = 100;

Json Post(World& world, const std::string& call, const std::string& ticket, const Json& body) {
    const ServedRequest request{
        .path = "/Client/" + call, .headers = {{"X-Authorization", ticket}}, .body = body.Dump()};
    return Json::Parse(Serve(world, request).body).At("data");
}

std::string Login(World& world, int device) {
    const Json body = Json::Object({{"AndroidDeviceId", std::to_string(device)}, {"CreateAccount", true}});
    return Post(world, "LoginWithAndroidDeviceID", "", body).GetString("SessionTicket");
}

/// Copies of the first account, with a session and ratings each; as many real logins would take minutes.
void AddIdleAccounts(World& world, int count) {
    Database& database = world.database;
    database.RunScript("PRAGMA cache_size = -500000; PRAGMA journal_mode = MEMORY; PRAGMA temp_store = MEMORY");
    Transaction transaction(database);
    const std::string model = database.FindText("SELECT player FROM state_parts LIMIT 1").value();
    for (int i = 0; i < count; ++i) {
        const std::string id = NewSecret(8);
        database.Run("INSERT INTO players (id, device_hash, created, last_login) VALUES (?, ?, 0, 0)", id, NewSecret());
        database.Run("INSERT INTO state_parts SELECT ?, part, value FROM state_parts WHERE player = ?", id, model);
        database.Run("INSERT INTO inventory SELECT ?, ordinal, item FROM inventory WHERE player = ?", id, model);
        database.Run("INSERT INTO rankings SELECT ?, statistic, season, ?, 0 FROM rankings WHERE player = ?", id,
                     Random::Range(0, 2000), model);
        database.Run("INSERT INTO sessions (ticket_hash, player, expires) VALUES (?, ?, ?)", NewSecret(), id,
                     world.Now() + 3600);
    }
    transaction.Commit();
}

/// A data folder with that many accounts, the first `active` of them with a session. It is filled once, as that costs
/// far more than measuring.
struct Population {
    Population(int accounts, int active, int crates) : active(active) {
        World world(BackendContent::Load(Paths::Content()), folder.Path());
        for (int device = 0; device < active; ++device) tickets.push_back(Login(world, device));
        AddIdleAccounts(world, accounts - active);
        if (crates == 0) return;
        world.CatchUp();
        Transaction transaction(world.database);
        for (const std::string& id :
             Split(world.database.FindText("SELECT group_concat(id) FROM players").value(), ',')) {
            Account account = world.Load(id);
            for (int i = 0; i < crates; ++i) account->GrantCrate("SilverCrate", "", "Purchase");
            world.Save(account);
        }
        transaction.Commit();
    }

    TempDir folder;
    std::vector<std::string> tickets;
    int active;
    int batches = 0;
};

/// Every visit to a player selects another deck, so each one writes. Each player is visited once before the timing,
/// as the backend reads a player once and keeps it.
void SelectDecks(benchmark::State& state, Population& population) {
    World world(BackendContent::Load(Paths::Content()), population.folder.Path());
    int& batch = population.batches;
    const auto visit = [&] {
        const Json action = Json::Object({{"Type", "SelectDeckAction"},
                                          {"TimeStamp", Clock::UtcSeconds()},
                                          {"deck", 1 + batch / population.active % 2}});
        const Json parameter = Json::Object({{"ID", batch}, {"Actions", Json::Array({action})}});
        const Json result = Post(world, "ExecuteCloudScript", At(population.tickets, batch++ % population.active),
                                 Json::Object({{"FunctionName", "applyActions"}, {"FunctionParameter", parameter}}));
        Check(result["FunctionResult"]["Applied"] == 1, "The action was refused");
    };
    for (int i = 0; i < population.active; ++i) visit();
    for (auto _ : state) visit();
}

void ApplyActions(benchmark::State& state) {
    static std::map<int, Population> populations;
    const int accounts = static_cast<int>(state.range(0));
    SelectDecks(state, populations.try_emplace(accounts, accounts, kActivePlayers, 0).first->second);
}

/// 32 players of 259 kB each, nearly all of it crates, which don't stack.
void ApplyActionsToLargeStates(benchmark::State& state) {
    static Population population(32, 32, 1050);
    SelectDecks(state, population);
}

/// The least that a durable change of one part of a player's state can cost.
void BareTransaction(benchmark::State& state) {
    const TempDir folder;
    World world(BackendContent::Load(Paths::Content()), folder.Path());
    Login(world, 0);
    const char* const part = "UserReadOnlyData.CampaignLevel";
    const Json entry =
        Json::Parse(world.database.FindText("SELECT value FROM state_parts WHERE part = ?", part).value());
    int changes = 0;
    for (auto _ : state) {
        Json changed = entry;
        changed.Set("LastUpdated", std::to_string(++changes));  // a row left as it was would not be written
        Transaction transaction(world.database);
        world.database.Run("UPDATE state_parts SET value = ? WHERE part = ?", changed.Dump(), part);
        transaction.Commit();
    }
}

BENCHMARK(ApplyActions)->Name("Backend/ApplyActions")->Arg(100)->Arg(100'000);
BENCHMARK(ApplyActionsToLargeStates)->Name("Backend/ApplyActions/32x259kB");
BENCHMARK(BareTransaction)->Name("Backend/BareTransaction");

}  // namespace
}  // namespace tarnex::backend

#pragma once

#include <unordered_map>

#include "backend/calendar.h"
#include "backend/content.h"
#include "backend/database.h"
#include "backend/keys.h"
#include "metagame_rules/metagame_manager.h"
#include "metagame_rules/model/player.h"

namespace tarnex::backend {

/// The caller's fault. It undoes the request and becomes its answer.
class Refusal : public Failure {
public:
    Refusal(PlayFabErrorCode code, const std::string& message) : Failure(message), code(code) {}

    PlayFabErrorCode code;
};

template <class Condition>
void Require(const Condition& condition, PlayFabErrorCode code, std::string_view message) {
    if (!condition) throw Refusal(code, std::string(message));
}

struct LivePlayer;

/// Statements to run later, in order, on the database's own thread: what a saving beside it would write.
class Writes {
public:
    template <class... Values>
    void Run(const char* sql, const Values&... values) {
        statements.push_back({sql, {Hold(values)...}});
    }
    void RunOn(Database& database) const {
        for (const Statement& statement : statements) database.RunHeld(statement.sql, statement.values);
    }

private:
    struct Statement {
        const char* sql;
        std::vector<Database::Held> values;
    };
    static Database::Held Hold(std::int64_t value) { return value; }
    static Database::Held Hold(std::string_view value) { return std::string(value); }

    std::vector<Statement> statements;
};

/// While it lives, what the rules complain of on its thread goes to it rather than to the world's log.
class RulesLogHere {
public:
    RulesLogHere();
    ~RulesLogHere();
    RulesLogHere(const RulesLogHere&) = delete;
    RulesLogHere& operator=(const RulesLogHere&) = delete;

    std::vector<LogStatement> Take() { return std::exchange(log, {}); }

private:
    std::vector<LogStatement> log;
    std::vector<LogStatement>* before;
};

/// A player's state as the rules have it. The backend keeps it between requests, so a request changes it only through
/// `World::Save`, or by refusing.
struct Account {
    struct Ranking {
        std::string statistic;
        int season;
        int value;

        bool operator==(const Ranking&) const = default;
    };

    [[nodiscard]] const std::string& Id() const { return player->AccountInfo.PlayFabId; }
    rules::Player* operator->() const { return player.get(); }
    /// The one that applies actions to this player: it follows the player's events for as long as it is kept.
    [[nodiscard]] rules::MetagameManager& Manager() const;

    std::shared_ptr<rules::Player> player;
    std::shared_ptr<LivePlayer> live;
};

/// A player kept between requests, with what the database holds of it, so that saving writes only what changed.
struct LivePlayer {
    struct Part {
        std::string name;
        rules::DirtyValue* value;
        /// Its changes send no event: its text is compared at each saving.
        bool compared;
    };
    struct Item {
        std::shared_ptr<rules::EntityItem> item;
        std::int64_t ordinal;
    };

    std::shared_ptr<rules::Player> player;
    std::unique_ptr<rules::MetagameManager> manager;
    std::vector<Part> parts;
    /// False until the first saving of a player that the database has no state of.
    bool stored = false;
    std::unordered_map<std::string, std::string> storedParts;
    /// In the order of the inventory as it is stored.
    std::vector<Item> storedItems;
    std::int64_t nextOrdinal = 0;
    std::vector<Account::Ranking> storedRankings;
    std::uint64_t used = 0;
    /// What `World` counts it at among the kept players' stored state.
    std::size_t counted = 0;

    /// About what the player takes in the database.
    [[nodiscard]] std::size_t StoredBytes() const;
};

/// How many players `World` keeps between requests as the rules have them, and how much stored state they may have
/// together. A kept player takes 10 to 20 times its stored state in memory: about 85 kB for a new player's 4.9 kB, and
/// 2.7 MB for a state of 258 kB, so the defaults come to about 700 MB of new players, or 1.7 GB of large states.
struct KeptPlayers {
    std::size_t players = 8192;
    std::size_t storedBytes = std::size_t{160} << 20;
};

/// What every request works on. It binds the rules' process-wide hooks, so keep one at a time, on one thread; only
/// the rules of a player that it has loaded, and the saving of that player into `Writes`, may run on another.
class World final : private UndoListener {
public:
    static constexpr const char* kDatabaseFile = "tarnex.sqlite";

    /// Brings the database up to this version's schema, unless `sharing` says that a running backend holds the folder:
    /// then it refuses a database of another version.
    World(BackendContent content, const std::filesystem::path& dataFolder, bool sharing = false,
          KeptPlayers keeping = {});
    ~World();

    /// Reads the clock and does what has fallen due. Call it before each request, outside the request's transaction.
    void CatchUp();
    [[nodiscard]] int Now() const { return now; }
    [[nodiscard]] const Calendar& Today() const { return today; }
    [[nodiscard]] const rules::TitleData& Title() const { return *title; }

    /// Statistics whose season is over start again from 0, and a player without a state gets the new player's.
    /// Refuses an unknown id. The player is the one kept from an earlier request while the database still holds what
    /// it was stored as; a change that is neither saved nor undone by the end of the request is forgotten.
    [[nodiscard]] Account Load(const std::string& playerId);
    /// Writes the parts of the state that changed, or holds the statements in `held` for the database's thread to run
    /// later. The player's own changes may be saved so on any thread, one thread at a time for each player.
    void Save(Account& account, Writes* held = nullptr);
    /// A player loaded before the savepoint of the request that changes it, so that undoing that request forgets it.
    void Touch(const std::string& playerId);
    /// Reads the player afresh at its next loading.
    void Forget(const std::string& playerId);
    /// The players kept between requests.
    [[nodiscard]] std::vector<std::shared_ptr<const rules::Player>> LivePlayers() const;

    /// What the rules have complained of since the last call.
    std::vector<LogStatement> TakeRulesLog() { return std::exchange(rulesLog, {}); }

    const BackendContent content;
    const Keys keys;
    Database database;

private:
    void BindRules();
    void SettleTournament();
    std::shared_ptr<LivePlayer> Read(const std::string& playerId);
    void Keep(const std::string& playerId, std::shared_ptr<LivePlayer> player);
    void Drop(std::unordered_map<std::string, std::shared_ptr<LivePlayer>>::iterator kept);
    template <class Sink>
    void SaveTo(Account& account, Sink& sink);
    void ForgetAll();

    std::size_t Begun() override { return touched.size(); }
    void Undone(std::size_t mark) override;
    void Kept(std::size_t mark, bool committed) override;

    int now;
    Calendar today;
    std::shared_ptr<const rules::TitleData> title;
    std::vector<LogStatement> rulesLog;
    KeptPlayers keeping;
    std::unordered_map<std::string, std::shared_ptr<LivePlayer>> live;
    /// The sum of the kept players' `counted`.
    std::size_t keptBytes = 0;
    std::uint64_t uses = 0;
    /// The players loaded since the transaction began, in order, as far as it has not ended.
    std::vector<std::string> touched;
    std::optional<std::int64_t> dataVersion;
};

}  // namespace tarnex::backend

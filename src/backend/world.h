#pragma once

#include <unordered_map>

#include "backend/calendar.h"
#include "backend/content.h"
#include "backend/database.h"
#include "backend/keys.h"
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

/// A player's state, loaded for one request.
struct Account {
    struct Ranking {
        std::string statistic;
        int season;
        int value;

        bool operator==(const Ranking&) const = default;
    };

    [[nodiscard]] const std::string& Id() const { return player->AccountInfo.PlayFabId; }
    rules::Player* operator->() const { return player.get(); }

    std::shared_ptr<rules::Player> player;
    // As they are in the database, so that saving writes only what changed.
    std::string storedState;
    std::vector<Ranking> storedRankings;
};

/// The parsed form of the states that were read or written last. An entry serves only while the database holds the
/// very text that it was read from or written as, so that a transaction undone, an admin command from another
/// process or a restart can't leave it stale.
class ParsedStates {
public:
    static constexpr std::size_t kCapacity = 256;

    /// `text` is the state of that player as the database holds it now.
    const Json& Parse(const std::string& playerId, const std::string& text);
    /// `document` must be what `text`, just written, reads back as.
    void Remember(const std::string& playerId, const std::string& text, Json document);

private:
    struct Entry {
        std::string text;
        Json document;
        std::uint64_t used = 0;
    };

    Entry& Place(const std::string& playerId);

    std::unordered_map<std::string, Entry> entries;
    std::uint64_t uses = 0;
};

/// What every request works on. It binds the rules' process-wide hooks, so keep one at a time, on one thread.
class World {
public:
    static constexpr const char* kDatabaseFile = "tarnex.sqlite";

    World(BackendContent content, const std::filesystem::path& dataFolder);
    ~World();

    /// Reads the clock and does what has fallen due. Call it before each request, outside the request's transaction.
    void CatchUp();
    [[nodiscard]] int Now() const { return now; }
    [[nodiscard]] const Calendar& Today() const { return today; }
    [[nodiscard]] const rules::TitleData& Title() const { return *title; }

    /// Statistics whose season is over start again from 0, and a player without a state gets the new player's.
    /// Refuses an unknown id.
    [[nodiscard]] Account Load(const std::string& playerId);
    void Save(Account& account);

    /// What the rules have complained of since the last call.
    std::vector<LogStatement> TakeRulesLog() { return std::exchange(rulesLog, {}); }

    const BackendContent content;
    const Keys keys;
    Database database;

private:
    void BindRules();
    void SettleTournament();

    int now;
    Calendar today;
    std::shared_ptr<const rules::TitleData> title;
    std::vector<LogStatement> rulesLog;
    ParsedStates parsedStates;
};

}  // namespace tarnex::backend

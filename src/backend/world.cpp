#include "backend/world.h"

#include <sys/stat.h>

#include "backend/leaderboards.h"
#include "backend/schema.h"
#include "base/clock.h"
#include "base/random.h"
#include "base/strings.h"
#include "metagame_rules/host.h"

namespace tarnex::backend {
namespace {

constexpr std::size_t kInstanceIdBytes = 8;

/// Everything in the folder becomes its owner's alone, also what an earlier version or another program left there
/// for others to read, and everything made later: by this process, and by the game servers that it starts.
const std::filesystem::path& MakePrivateFolder(const std::filesystem::path& folder) {
    using std::filesystem::perms;
    umask(S_IRWXG | S_IRWXO);
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, perms::owner_all);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_symlink()) continue;
        std::filesystem::permissions(entry.path(), perms::group_all | perms::others_all,
                                     std::filesystem::perm_options::remove);
    }
    return folder;
}

std::vector<Account::Ranking> RankingsOf(const rules::Player& player) {
    std::vector<Account::Ranking> rankings;
    for (const auto& statistic : player.PlayerStatistics.GetAll()) {
        rankings.push_back({statistic->StatisticName, statistic->Version, statistic->Value.Value()});
    }
    return rankings;
}

}  // namespace

const Json& ParsedStates::Parse(const std::string& playerId, const std::string& text) {
    Entry& entry = Place(playerId);
    if (entry.text != text) {
        entry.document = Json::Parse(text);
        entry.text = text;
    }
    return entry.document;
}

void ParsedStates::Remember(const std::string& playerId, const std::string& text, Json document) {
    Entry& entry = Place(playerId);
    entry.text = text;
    entry.document = std::move(document);
}

ParsedStates::Entry& ParsedStates::Place(const std::string& playerId) {
    if (entries.size() >= kCapacity && !entries.contains(playerId)) {
        entries.erase(std::ranges::min_element(entries, {}, [](const auto& entry) { return entry.second.used; }));
    }
    Entry& entry = entries[playerId];
    entry.used = ++uses;
    return entry;
}

World::World(BackendContent loaded, const std::filesystem::path& dataFolder)
    : content(std::move(loaded)),
      keys(MakePrivateFolder(dataFolder)),
      database(dataFolder / kDatabaseFile),
      now(static_cast<int>(Clock::UtcSeconds())),
      today(content.settings, now) {
    Migrate(database);
    BindRules();
}

World::~World() {
    rules::Host::DeviceTime = nullptr;
    rules::Logger::EvtLogWarning = nullptr;
    rules::Logger::EvtLogError = nullptr;
    rules::Logger::EvtLogException = nullptr;
}

void World::BindRules() {
    rules::Host::Platform = rules::Platform::CloudScript;
    rules::Host::DeviceTime = [this] { return now; };
    rules::Host::Random = [](int min, int max) { return Random::Range(min, max); };
    rules::Host::PostEvent = [](const std::string&, const Json&) {};  // the backend keeps no analytics
    rules::Logger::EvtLogInfo = [](const std::string&) {};
    rules::Logger::EvtLogWarning = [this](const std::string& text) { rulesLog.push_back({"Warning", text}); };
    rules::Logger::EvtLogError = [this](const std::string& text) { rulesLog.push_back({"Error", text}); };
    rules::Logger::EvtLogException = [this](const std::string& text, const std::exception& error) {
        rulesLog.push_back({"Error", text + " " + error.what()});
    };
}

void World::CatchUp() {
    now = static_cast<int>(Clock::UtcSeconds());
    rulesLog.clear();
    const Calendar current(content.settings, now);
    if (title && current == today) return;

    today = current;
    title = std::make_shared<const rules::TitleData>(today.Stamp(content.title));
    try {
        SettleTournament();
    } catch (...) {
        title.reset();  // so that the next request tries again
        throw;
    }
}

void World::SettleTournament() {
    Transaction transaction(database);
    // Nobody scores without this running first, so however long we were away, at most one tournament has points.
    const auto unsettled = static_cast<int>(database.FindLong("SELECT unsettled_tournament FROM calendar").value());
    const int firstUnfinished = today.tournament + (today.tournamentRunning ? 0 : 1);
    if (unsettled >= firstUnfinished) return;

    // Read in one go: saving a winner may move them to the new season's board.
    const auto& rewards = title->TournamentConfiguration.EventRewards;
    const int rewarded = rewards.empty() ? 0 : rewards.back().LowestPlacement;
    int place = 0;
    for (const Placing& placing : ReadPlacings(database, kTournamentPoints, unsettled, 0, rewarded)) {
        if (placing.value <= 0) break;
        ++place;
        const auto reward = std::ranges::find_if(rewards, [&](const auto& r) { return place <= r.LowestPlacement; });
        Account account = Load(placing.playerId);
        account->GrantCrate(reward->Reward, "", "TournamentPlacement");
        Save(account);
    }
    database.Run("UPDATE calendar SET unsettled_tournament = ?", firstUnfinished);
    transaction.Commit();
}

Account World::Load(const std::string& playerId) {
    Rows row = database.Query(
        "SELECT state, display_name, created, last_login, data_version"
        " FROM players LEFT JOIN states ON player = id WHERE id = ?",
        playerId);
    Require(row.Next(), PlayFabErrorCode::AccountNotFound, "There is no such player");

    Account account{.storedState = row.Text(0)};
    if (account.storedState.empty()) {
        account.player = rules::Player::New(content.newAccount, title);
    } else {
        account.player = rules::Player::New(parsedStates.Parse(playerId, account.storedState), title);
        account.storedRankings = RankingsOf(*account.player);
    }
    const std::string created = IsoTime(row.Long(2));
    account->AccountInfo = {
        .PlayFabId = playerId,
        .Created = created,
        .TitleInfo = {
            .DisplayName = row.Text(1), .Created = created, .LastLogin = IsoTime(row.Long(3)), .FirstLogin = created}};
    account->UserDataVersion = row.Int(4);
    account->Init();

    for (const auto& statistic : account->PlayerStatistics.GetAll()) {
        if (const int season = today.SeasonOf(statistic->StatisticName).number; statistic->Version < season) {
            statistic->Value.Set(0);
            statistic->Version = season;
        }
    }
    return account;
}

void World::Save(Account& account) {
    // The rules make items and statistics without knowing about ids or seasons.
    for (const auto& item : account->UserInventory.GetAll()) {
        if (item->ItemInstanceId.empty()) item->ItemInstanceId = ToUpper(NewSecret(kInstanceIdBytes));
    }
    for (const auto& statistic : account->PlayerStatistics.GetAll()) {
        statistic->Version = std::max(statistic->Version, today.SeasonOf(statistic->StatisticName).number);
    }

    Json stored = account->Write(rules::Form::Stored);
    stored.Remove("AccountInfo");  // these two live in the player's row
    stored.Remove("UserDataVersion");
    std::optional<std::string> exact = stored.DumpExactly();
    std::string state = exact ? std::move(*exact) : stored.Dump();
    if (state == account.storedState) return;
    database.Run("INSERT INTO states VALUES (?1, ?2) ON CONFLICT DO UPDATE SET state = ?2", account.Id(), state);
    if (exact) parsedStates.Remember(account.Id(), state, std::move(stored));
    account.storedState = std::move(state);

    std::vector<Account::Ranking> rankings = RankingsOf(*account.player);
    for (const Account::Ranking& ranking : rankings) {
        if (std::ranges::find(account.storedRankings, ranking) != account.storedRankings.end()) continue;
        database.Run("INSERT OR REPLACE INTO rankings VALUES (?, ?, ?, ?, ?)", account.Id(), ranking.statistic,
                     ranking.season, ranking.value, now);
    }
    account.storedRankings = std::move(rankings);
}

}  // namespace tarnex::backend

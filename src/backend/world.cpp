/*
 * Loads players from the database into the rules' objects, keeps them between requests, and writes
 * back what changed. A request calls `CatchUp`, then `Load` within a transaction, then `Save`.
 * Each kept player carries a copy of what the database holds of it, and saving compares against
 * that copy. The ids in `touched` tie the kept players to the transaction: when the database
 * reports that a step was undone, the players loaded since that step began are dropped, so that no
 * kept copy disagrees with the tables.
 */
#include "backend/world.h"

#include <sys/stat.h>

#include "backend/leaderboards.h"
#include "backend/schema.h"
#include "base/clock.h"
#include "base/json_record.h"
#include "base/random.h"
#include "base/strings.h"
#include "metagame_rules/host.h"

namespace tarnex::backend {
namespace {

// About what an inventory item takes in the database.
constexpr std::size_t kItemBytes = 256;

constexpr std::size_t kInstanceIdBytes = 8;
// A row named "UserReadOnlyData.X" holds entry X of that object. `Read` cuts the prefix off to
// rebuild the object and puts it back to name the part for saving.
constexpr std::string_view kReadOnlyPrefix = "UserReadOnlyData.";
constexpr std::string_view kProfilePart = "PlayerProfile";

/// Everything in the folder becomes its owner's alone, also what an earlier version or another program left there
/// for others to read, and everything made later: by this process, and by the game servers that it starts.
const std::filesystem::path& MakePrivateFolder(const std::filesystem::path& folder) {
    using std::filesystem::perms;
    // The mask holds for the whole process and is inherited by its children. It comes before the
    // folder is created, so that nothing made from here on is open to others even for a moment.
    umask(S_IRWXG | S_IRWXO);
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, perms::owner_all);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Setting permissions follows a link, so this would change its target, which may lie
        // outside the folder.
        if (entry.is_symlink()) continue;
        // This takes bits away and adds none: 0644 becomes 0600, and 0755 becomes 0700.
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

// Null means that this thread's complaints go to the world's own log.
thread_local std::vector<LogStatement>* rulesLogHere = nullptr;

}  // namespace

// Keeping the previous pointer lets these nest: the inner one receives the messages until it is
// destroyed, then the outer one again. They must end on the thread that made them, in reverse
// order.
RulesLogHere::RulesLogHere() : before(std::exchange(rulesLogHere, &log)) {}

RulesLogHere::~RulesLogHere() { rulesLogHere = before; }

// Made at first use and kept beside the player, so a player that is merely looked at costs no
// manager, and later requests get the same one.
rules::MetagameManager& Account::Manager() const {
    if (!live->manager) live->manager = std::make_unique<rules::MetagameManager>(player);
    return *live->manager;
}

// Items count at a flat rate, and parts at their real length: 10 items and 3000 bytes of parts
// come to 5560.
std::size_t LivePlayer::StoredBytes() const {
    std::size_t bytes = storedItems.size() * kItemBytes;
    for (const auto& [name, text] : storedParts) bytes += name.size() + text.size();
    return bytes;
}

// Members are initialized in the order of the class: the folder is made private before `keys` and
// `database` use it, and `now` is set before `today` is computed from it. `title` stays null, so
// `Title` may not be called before the first `CatchUp`.
World::World(BackendContent loaded, const std::filesystem::path& dataFolder, bool sharing, KeptPlayers keeping)
    : content(std::move(loaded)),
      keys(MakePrivateFolder(dataFolder)),
      database(dataFolder / kDatabaseFile),
      now(static_cast<int>(Clock::UtcSeconds())),
      today(content.settings, now),
      keeping(keeping) {
    if (sharing) {
        ExpectCurrent(database);
    } else {
        Migrate(database);
    }
    BindRules();
    database.SetUndoListener(this);
}

// The hooks reset here capture `this`; the others capture nothing and can stay. The listener goes
// too, because `database` is destroyed after `live` and `touched`, which its calls would use.
World::~World() {
    database.SetUndoListener(nullptr);
    rules::Host::DeviceTime = nullptr;
    rules::Logger::EvtLogWarning = nullptr;
    rules::Logger::EvtLogError = nullptr;
    rules::Logger::EvtLogException = nullptr;
}

void World::BindRules() {
    rules::Host::Platform = rules::Platform::CloudScript;
    // The rules see the time of the last `CatchUp`, so everything within one request happens at
    // the same second.
    rules::Host::DeviceTime = [this] { return now; };
    rules::Host::Random = [](int min, int max) { return Random::Range(min, max); };
    rules::Host::PostEvent = [](const std::string&, const Json&) {};  // the backend keeps no analytics
    rules::Logger::EvtLogInfo = [](const std::string&) {};
    // The choice is made at each message, on the thread that complains, and not once at binding.
    const auto log = [this] { return rulesLogHere ? rulesLogHere : &rulesLog; };
    rules::Logger::EvtLogWarning = [log](const std::string& text) { log()->push_back({"Warning", text}); };
    rules::Logger::EvtLogError = [log](const std::string& text) { log()->push_back({"Error", text}); };
    rules::Logger::EvtLogException = [log](const std::string& text, const std::exception& error) {
        log()->push_back({"Error", text + " " + error.what()});
    };
}

void World::CatchUp() {
    now = static_cast<int>(Clock::UtcSeconds());
    rulesLog.clear();
    const Calendar current(content.settings, now);
    // The title is null at the first call and after a failed settling, and then the rest runs even
    // on an unchanged day.
    if (title && current == today) return;

    today = current;
    // Stamped from the content's own title each time, so one day's changes do not pile up on
    // another's.
    title = std::make_shared<const rules::TitleData>(today.Stamp(content.title));
    ForgetAll();  // each holds the title of its day
    try {
        SettleTournament();
    } catch (...) {
        title.reset();  // so that the next request tries again
        throw;
    }
}

// Rewards the finished tournament that may still have points. The crates and the counter are
// committed together, so a winner cannot be paid without the tournament being marked as settled.
void World::SettleTournament() {
    Transaction transaction(database);
    // Nobody scores without this running first, so however long we were away, at most one tournament has points.
    const auto unsettled = static_cast<int>(database.FindLong("SELECT unsettled_tournament FROM calendar").value());
    // While tournament 7 runs this is 7, so a counter of 7 leaves nothing to do. Once it is over
    // this is 8, and 7 gets settled.
    const int firstUnfinished = today.tournament + (today.tournamentRunning ? 0 : 1);
    if (unsettled >= firstUnfinished) return;

    // Read in one go: saving a winner may move them to the new season's board.
    const auto& rewards = title->TournamentConfiguration.EventRewards;
    // The rewards must be sorted by `LowestPlacement`, because the last one sets how many placings
    // are read.
    const int rewarded = rewards.empty() ? 0 : rewards.back().LowestPlacement;
    int place = 0;
    for (const Placing& placing : ReadPlacings(database, kTournamentPoints, unsettled, 0, rewarded)) {
        if (placing.value <= 0) break;
        ++place;
        // With tiers ending at places 1, 3 and 10, place 2 gets the second. One is found as long
        // as `place` does not exceed `rewarded`.
        const auto reward = std::ranges::find_if(rewards, [&](const auto& r) { return place <= r.LowestPlacement; });
        Account account = Load(placing.playerId);
        account->GrantCrate(reward->Reward, "", "TournamentPlacement");
        Save(account);
    }
    // This jumps over every tournament that passed while we were away, not just one.
    database.Run("UPDATE calendar SET unsettled_tournament = ?", firstUnfinished);
    transaction.Commit();
}

// The row in `players` is read at each loading, even for a kept player; the costly state comes
// from memory if it can.
Account World::Load(const std::string& playerId) {
    Rows row =
        database.Query("SELECT display_name, created, last_login, data_version FROM players WHERE id = ?", playerId);
    Require(row.Next(), PlayFabErrorCode::AccountNotFound, "There is no such player");
    // It moves when another process, such as an admin command, has written to the file.
    if (const auto version = database.FindLong("PRAGMA data_version"); version != dataVersion) {
        // The version does not tell which players were written, so all of them go.
        ForgetAll();
        dataVersion = version;
    }

    std::shared_ptr<LivePlayer> kept;
    if (const auto found = live.find(playerId); found != live.end()) {
        kept = found->second;
        // Its savings since it was counted may have grown it.
        keptBytes -= kept->counted;
        // The sum may now exceed the limit; nothing is dropped for it until the next `Keep`.
        keptBytes += kept->counted = kept->StoredBytes();
    } else {
        kept = Read(playerId);
        Keep(playerId, kept);
    }
    // A counter rather than a time, so two loadings never tie when `Keep` looks for the one unused
    // for longest.
    kept->used = ++uses;
    // An id may be listed twice, which does no harm: forgetting a player that is not kept does
    // nothing.
    if (database.InTransaction()) touched.push_back(playerId);

    Account account{.player = kept->player, .live = kept};
    const std::string created = IsoTime(row.Long(1));
    account->AccountInfo = {
        .PlayFabId = playerId,
        .Created = created,
        .TitleInfo = {
            .DisplayName = row.Text(0), .Created = created, .LastLogin = IsoTime(row.Long(2)), .FirstLogin = created}};
    account->UserDataVersion = row.Int(3);

    // A statistic of season 4 loaded in season 5 becomes 0 with version 5. One already at the
    // current season is left alone.
    for (const auto& statistic : account->PlayerStatistics.GetAll()) {
        if (const int season = today.SeasonOf(statistic->StatisticName).number; statistic->Version < season) {
            statistic->Value.Set(0);
            statistic->Version = season;
        }
    }
    return account;
}

// Builds the player from its rows, or from the new player's state if it has no parts, and records
// beside it what the database holds.
std::shared_ptr<LivePlayer> World::Read(const std::string& playerId) {
    auto kept = std::make_shared<LivePlayer>();
    Json state = Json::Object();
    Json readOnly = Json::Object();
    for (Rows rows = database.Query("SELECT part, value FROM state_parts WHERE player = ?", playerId); rows.Next();) {
        std::string part = rows.Text(0);
        std::string text = rows.Text(1);
        if (part.starts_with(kReadOnlyPrefix)) {
            readOnly.Set(part.substr(kReadOnlyPrefix.size()), Json::Parse(text));
        } else {
            state.Set(part, Json::Parse(text));
        }
        kept->storedParts.emplace(std::move(part), std::move(text));
    }
    // Parts decide this, not items: inventory rows without any part are ignored here and deleted
    // at the first saving.
    kept->stored = !kept->storedParts.empty();

    std::vector<std::int64_t> ordinals;
    if (kept->stored) {
        Json inventory = Json::Array();
        Rows rows = database.Query("SELECT ordinal, item FROM inventory WHERE player = ? ORDER BY ordinal", playerId);
        while (rows.Next()) {
            ordinals.push_back(rows.Long(0));
            inventory.Push(Json::Parse(rows.Text(1)));
        }
        state.Set("UserReadOnlyData", std::move(readOnly)).Set("UserInventory", std::move(inventory));
        kept->player = rules::Player::New(state, title);
    } else {
        kept->player = rules::Player::New(content.newAccount, title);
    }
    rules::Player& player = *kept->player;
    player.Init();

    const auto& items = player.UserInventory.GetAll();
    // Items and ordinals are paired by position below, so one item lost in reading would shift the
    // later ones onto the wrong rows. A new player's starting items have no rows yet.
    Check(!kept->stored || items.size() == ordinals.size(), "An inventory item could not be read");
    for (std::size_t i = 0; i < ordinals.size(); ++i) {
        kept->storedItems.push_back({items[i], ordinals[i]});
        // Each gets an id the next time it is saved.
        if (items[i]->ItemInstanceId.empty()) items[i]->Dirty = player.UserInventory.Dirty = true;
    }
    kept->nextOrdinal = ordinals.empty() ? 0 : ordinals.back() + 1;
    // Taken before `Load` resets old seasons, so that it matches the table. For a player without
    // state it stays empty, and the first saving writes every ranking.
    if (kept->stored) kept->storedRankings = RankingsOf(player);

    // Entries of the read-only data become parts of their own, so changing one rewrites one row.
    // The inventory is left out because it is stored item by item. The pointers lead into the
    // player that `kept` owns.
    for (const rules::DirtyRecord::Node& node : player.Nodes()) {
        if (node.value == &player.UserInventory) continue;
        if (node.value != &player.UserReadOnlyData) {
            kept->parts.push_back({std::string(node.name), node.value, node.silent});
            continue;
        }
        for (const rules::DirtyRecord::Node& entry : player.UserReadOnlyData.Nodes()) {
            kept->parts.push_back({std::string(kReadOnlyPrefix) + std::string(entry.name), entry.value, entry.silent});
        }
    }
    return kept;
}

void World::Keep(const std::string& playerId, std::shared_ptr<LivePlayer> player) {
    // An earlier copy must go first: its bytes leave the sum, and `emplace` would not replace it.
    Forget(playerId);
    player->counted = player->StoredBytes();
    // The newcomer is not in the map yet, so it cannot be chosen. One that exceeds the byte limit
    // by itself empties the map and is kept all the same.
    while (!live.empty() && (live.size() >= keeping.players || keptBytes + player->counted > keeping.storedBytes)) {
        Drop(std::ranges::min_element(live, {}, [](const auto& entry) { return entry.second->used; }));
    }
    keptBytes += player->counted;
    live.emplace(playerId, std::move(player));
}

void World::Drop(std::unordered_map<std::string, std::shared_ptr<LivePlayer>>::iterator kept) {
    // Subtracts what was added, not a fresh count, or the sum would drift. An `Account` still in
    // use shares ownership, so its player outlives this.
    keptBytes -= kept->second->counted;
    live.erase(kept);
}

std::vector<std::shared_ptr<const rules::Player>> World::LivePlayers() const {
    std::vector<std::shared_ptr<const rules::Player>> players;
    for (const auto& [id, player] : live) players.push_back(player->player);
    return players;
}

void World::Forget(const std::string& playerId) {
    if (const auto found = live.find(playerId); found != live.end()) Drop(found);
}

void World::Touch(const std::string& playerId) {
    if (database.InTransaction()) touched.push_back(playerId);
}

void World::ForgetAll() {
    live.clear();
    keptBytes = 0;
}

void World::Undone(std::size_t mark) {
    // `mark` is the length that `Begun` returned. With A, B, C listed and a mark of 2, C is
    // forgotten; A goes too if it was loaded again after the mark.
    for (std::size_t i = mark; i < touched.size(); ++i) Forget(touched[i]);
    touched.resize(std::min(mark, touched.size()));
}

void World::Kept(std::size_t mark, bool committed) {
    // What a request changed without saving is not in the database.
    for (std::size_t i = mark; i < touched.size(); ++i) {
        if (const auto found = live.find(touched[i]); found != live.end() && found->second->player->Dirty) {
            Drop(found);
        }
    }
    // Until the commit the ids stay listed, because an enclosing transaction may still be undone.
    if (committed) touched.clear();
}

namespace {

// `Sink` is the database or a `Writes`. The copy in `storedParts` changes at once in both cases,
// so with a `Writes` it is ahead of the database until the statements have run.
template <class Sink>
void WritePart(Sink& database, LivePlayer& kept, const std::string& playerId, std::string_view name, std::string text) {
    auto stored = kept.storedParts.find(std::string(name));
    if (stored != kept.storedParts.end() && stored->second == text) return;
    database.Run("INSERT INTO state_parts VALUES (?1, ?2, ?3) ON CONFLICT DO UPDATE SET value = ?3", playerId, name,
                 text);
    if (stored == kept.storedParts.end()) {
        kept.storedParts.emplace(std::string(name), std::move(text));
    } else {
        stored->second = std::move(text);
    }
}

/// Items keep their ordinals. One that the inventory holds in another order than before is stored anew, at the end.
template <class Sink>
void WriteInventory(Sink& database, LivePlayer& kept, const std::string& playerId) {
    const auto remove = [&](const LivePlayer::Item& gone) {
        database.Run("DELETE FROM inventory WHERE player = ? AND ordinal = ?", playerId, gone.ordinal);
    };
    std::vector<LivePlayer::Item> next;
    next.reserve(kept.player->UserInventory.GetAll().size());
    std::size_t old = 0;
    // Both lists are walked forwards once, matching by identity. With A, B, C stored at 0, 1, 2
    // and an inventory of A, C, D, A and C keep their ordinals, B's row is deleted, and D gets 3.
    for (const auto& item : kept.player->UserInventory.GetAll()) {
        while (old < kept.storedItems.size() && kept.storedItems[old].item != item) remove(kept.storedItems[old++]);
        // The loop above stops at a match or at the end, so anything left means a match. Past the
        // end, the remaining items all get new, higher ordinals, which keeps the rows in inventory
        // order.
        const bool known = old < kept.storedItems.size();
        const std::int64_t ordinal = known ? kept.storedItems[old++].ordinal : kept.nextOrdinal++;
        if (!known || item->Dirty) {
            // The rules make items without knowing about ids.
            if (item->ItemInstanceId.empty()) item->ItemInstanceId = ToUpper(NewSecret(kInstanceIdBytes));
            item->Dirty = false;
            database.Run("INSERT INTO inventory VALUES (?1, ?2, ?3) ON CONFLICT DO UPDATE SET item = ?3", playerId,
                         ordinal, item->Write(rules::Form::Stored).Dump());
        }
        next.push_back({item, ordinal});
    }
    while (old < kept.storedItems.size()) remove(kept.storedItems[old++]);
    kept.storedItems = std::move(next);
}

}  // namespace

void World::Save(Account& account, Writes* held) {
    if (held) return SaveTo(account, *held);
    SaveTo(account, database);
}

// Clears the dirty flags as it writes. `Kept` relies on that to tell a saved player from one with
// changes that never reached the database.
template <class Sink>
void World::SaveTo(Account& account, Sink& sink) {
    LivePlayer& kept = *account.live;
    rules::Player& player = *account.player;
    const std::string& id = account.Id();
    if (!kept.stored) {
        // Nothing but what this writes may stand for the player.
        sink.Run("DELETE FROM state_parts WHERE player = ?", id);
        sink.Run("DELETE FROM inventory WHERE player = ?", id);
        kept.storedParts.clear();
        kept.storedItems.clear();
        kept.nextOrdinal = 0;
    }

    // The rules make statistics without knowing about seasons.
    bool statistics = !kept.stored || player.PlayerStatistics.Dirty;
    // Unlike in `Load`, the value stays: it was earned just now, and only the version is behind.
    for (const auto& statistic : player.PlayerStatistics.GetAll()) {
        if (const int season = today.SeasonOf(statistic->StatisticName).number; statistic->Version < season) {
            statistic->Version = season;
            statistics = true;
        }
    }

    for (const LivePlayer::Part& part : kept.parts) {
        const bool changed = part.value == &player.PlayerStatistics ? statistics : part.value->Dirty;
        // A part whose changes raise no flag is written out each time, and `WritePart` drops it if
        // the text is the same.
        if (!kept.stored || part.compared || changed) {
            part.value->Dirty = false;
            WritePart(sink, kept, id, part.name, part.value->Write(rules::Form::Stored).Dump());
        }
    }
    WritePart(sink, kept, id, kProfilePart, json_record::Write(player.PlayerProfile).Dump());
    if (!kept.stored || player.UserInventory.Dirty) WriteInventory(sink, kept, id);
    player.UserInventory.Dirty = player.UserReadOnlyData.Dirty = player.Dirty = false;
    kept.stored = true;

    if (!statistics) return;
    std::vector<Account::Ranking> rankings = RankingsOf(player);
    for (const Account::Ranking& ranking : rankings) {
        // An unchanged ranking is skipped so that its row keeps the time at which it was written.
        if (std::ranges::find(kept.storedRankings, ranking) != kept.storedRankings.end()) continue;
        sink.Run("INSERT OR REPLACE INTO rankings VALUES (?, ?, ?, ?, ?)", id, ranking.statistic, ranking.season,
                 ranking.value, now);
    }
    kept.storedRankings = std::move(rankings);
}

}  // namespace tarnex::backend

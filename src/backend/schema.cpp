#include "backend/schema.h"

#include "backend/database.h"
#include "backend/display_names.h"
#include "base/error.h"

namespace tarnex::backend {
namespace {

// Entry i takes the schema from version i to i + 1. Add entries; never change one that has been released.
constexpr std::array kMigrations = {R"sql(
    CREATE TABLE players (
        id TEXT PRIMARY KEY,
        device_hash TEXT NOT NULL UNIQUE,
        display_name TEXT UNIQUE COLLATE NOCASE,
        created INTEGER NOT NULL,
        last_login INTEGER NOT NULL,
        data_version INTEGER NOT NULL DEFAULT 0,
        push_token TEXT
    ) WITHOUT ROWID;

    -- The rules' stored form of a player, as JSON.
    CREATE TABLE states (player TEXT PRIMARY KEY, state TEXT NOT NULL);

    -- A copy of the statistics in the states, for ranking. Among equals, whoever got there first is ahead.
    CREATE TABLE rankings (
        player TEXT, statistic TEXT, season INTEGER NOT NULL, value INTEGER NOT NULL, reached INTEGER NOT NULL,
        PRIMARY KEY (player, statistic)
    ) WITHOUT ROWID;
    CREATE INDEX rankings_in_order ON rankings (statistic, season, value DESC, reached, player);

    CREATE TABLE user_data (
        player TEXT, key TEXT, value TEXT NOT NULL, public INTEGER NOT NULL, updated INTEGER NOT NULL,
        PRIMARY KEY (player, key)
    );

    CREATE TABLE custom_ids (hash TEXT PRIMARY KEY, player TEXT NOT NULL UNIQUE) WITHOUT ROWID;

    CREATE TABLE sessions (
        id INTEGER PRIMARY KEY, ticket_hash TEXT NOT NULL UNIQUE, player TEXT NOT NULL, expires INTEGER NOT NULL
    );
    CREATE INDEX sessions_by_expiry ON sessions (expires);

    -- What a request that must not run twice answered the first time.
    CREATE TABLE answers (
        session INTEGER, request TEXT, answer TEXT NOT NULL, PRIMARY KEY (session, request)
    ) WITHOUT ROWID;
    CREATE TRIGGER forget_answers AFTER DELETE ON sessions BEGIN DELETE FROM answers WHERE session = OLD.id; END;

    CREATE TABLE match_reports (match_id TEXT, player TEXT, PRIMARY KEY (match_id, player)) WITHOUT ROWID;

    -- The last day on which a player bought each position of the deals.
    CREATE TABLE deal_purchases (
        player TEXT, position INTEGER, day INTEGER NOT NULL, PRIMARY KEY (player, position)
    ) WITHOUT ROWID;

    -- One row: the first tournament whose placements haven't been rewarded.
    CREATE TABLE calendar (unsettled_tournament INTEGER NOT NULL);
    INSERT INTO calendar VALUES (0);
)sql",
                                    R"sql(
    -- Names that look alike have one key, which Migrate fills in for the names before it.
    ALTER TABLE players ADD COLUMN name_key TEXT;
    CREATE UNIQUE INDEX players_by_name_key ON players (name_key);
)sql",
                                    R"sql(
    -- Names chosen before name keys may look alike. The oldest player's has the key; each of the others keeps its key
    -- here, where it may be shared, so that its name stays taken until its player changes it.
    ALTER TABLE players ADD COLUMN shared_name_key TEXT;
    CREATE INDEX players_by_shared_name_key ON players (shared_name_key) WHERE shared_name_key IS NOT NULL;
)sql",
                                    R"sql(
    -- A player's state in parts, so that a change writes only the parts that it touched. A part is a member of the
    -- rules' stored form, or one entry of its "UserReadOnlyData" as "UserReadOnlyData.Entry", as JSON. The inventory
    -- has a row for each item; an item keeps its ordinal, which orders the inventory, for as long as it is held.
    CREATE TABLE state_parts (player TEXT, part TEXT, value TEXT NOT NULL, PRIMARY KEY (player, part)) WITHOUT ROWID;
    CREATE TABLE inventory (
        player TEXT, ordinal INTEGER, item TEXT NOT NULL, PRIMARY KEY (player, ordinal)
    ) WITHOUT ROWID;

    INSERT INTO inventory SELECT player, key, value FROM states, json_each(state, '$.UserInventory')
        WHERE key IS NOT NULL;
    INSERT INTO state_parts SELECT player, key, json_quote(value) FROM states, json_each(state)
        WHERE key NOT IN ('UserInventory', 'UserReadOnlyData');
    INSERT INTO state_parts SELECT player, 'UserReadOnlyData.' || key, json_quote(value)
        FROM states, json_each(state, '$.UserReadOnlyData') WHERE key IS NOT NULL;
    DROP TABLE states;
)sql"};

/// The schema version that keys the names with what NameKey gives today.
constexpr std::int64_t kNamesKeyed = 3;

/// Where names look alike, the oldest player's has the key and the others share theirs.
void KeyNames(Database& database) {
    // All names are read out before anything is written, so that the updates below don't change
    // the table while a query is still walking it.
    std::vector<std::pair<std::string, std::string>> names;
    for (Rows rows =
             database.Query("SELECT id, display_name FROM players WHERE display_name IS NOT NULL ORDER BY created, id");
         rows.Next();) {
        names.emplace_back(rows.Text(0), rows.Text(1));
    }
    // Cleared first because name_key has a unique index: a key given to one player could otherwise
    // clash with one that another row still holds from before. The index allows many NULLs, which
    // is also what players without a name are left with.
    database.Run("UPDATE players SET name_key = NULL, shared_name_key = NULL");
    std::set<std::string> keyed;
    for (const auto& [id, name] : names) {
        const std::string key = NameKey(name);
        // The insertion succeeds only for the first name with a key, and names come oldest first,
        // with the id deciding between equal creation times. If players created at 100 and 200
        // have names with the same key, the first gets it in name_key and the second in
        // shared_name_key, whose index isn't unique.
        const char* update = keyed.insert(key).second ? "UPDATE players SET name_key = ? WHERE id = ?"
                                                      : "UPDATE players SET shared_name_key = ? WHERE id = ?";
        database.Run(update, key, id);
    }
}

}  // namespace

void Migrate(Database& database) {
    // One transaction spans every step, so that a throw partway can't leave a file between two
    // versions.
    Transaction transaction(database);
    const std::int64_t found = database.FindLong("PRAGMA user_version").value();
    Check(found <= std::ssize(kMigrations), "The database was written by a newer version of the backend");
    // A file at version 2 runs entry 2, becomes version 3, has its names keyed, then runs entry 3
    // and ends at 4. One at 3 runs entry 3 alone and keeps the keys it has. One at 4 runs nothing.
    for (std::int64_t version = found; version < std::ssize(kMigrations); ++version) {
        database.RunScript(At(kMigrations, version));
        database.RunScript(("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
        // Must follow entry 2, which adds shared_name_key. In a new file the players table is
        // still empty here, so there is nothing to key.
        if (version + 1 == kNamesKeyed) KeyNames(database);
    }
    transaction.Commit();
}

// Only an exact match passes: an older file fails like a newer one, and so does a new file, which
// still reads 0.
void ExpectCurrent(Database& database) {
    Check(database.FindLong("PRAGMA user_version").value() == std::ssize(kMigrations),
          "The database is kept by a backend of another version, which is using it. Stop that backend first.");
}

}  // namespace tarnex::backend

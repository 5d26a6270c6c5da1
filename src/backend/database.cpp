#include "backend/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/log.h"

namespace tarnex::backend {
namespace {

// The admin commands write to the file of a running backend.
constexpr int kBusyTimeoutMs = 10'000;

void Expect(bool succeeded, sqlite3* connection) {
    if (!succeeded) throw DatabaseError(std::string("The database failed: ") + sqlite3_errmsg(connection));
}

}  // namespace

Rows::~Rows() { sqlite3_reset(statement); }

bool Rows::Next() {
    const int state = sqlite3_step(statement);
    Expect(state == SQLITE_ROW || state == SQLITE_DONE, sqlite3_db_handle(statement));
    return state == SQLITE_ROW;
}

std::int64_t Rows::Long(int column) const { return sqlite3_column_int64(statement, column); }

std::string Rows::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

Database::Database(const std::filesystem::path& file) : file(file) {
    // SQLite would create it readable by everyone; its side files copy this mode.
    if (const int created = open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600); created >= 0) {
        close(created);
    }
    try {
        const int opened =
            sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        Expect(opened == SQLITE_OK, connection);
        sqlite3_busy_timeout(connection, kBusyTimeoutMs);
        RunScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
    } catch (const DatabaseError& error) {
        Close();
        throw DatabaseError(file.string() + ": " + error.what());
    }
}

Database::~Database() { Close(); }

void Database::Close() {
    for (const auto& [sql, statement] : statements) sqlite3_finalize(statement);
    sqlite3_close(connection);
}

void Database::RunScript(const char* sql) {
    Expect(sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK, connection);
}

sqlite3_stmt* Database::Prepare(const char* sql) {
    sqlite3_stmt*& statement = statements[sql];
    if (!statement) {
        Expect(sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK,
               connection);
    }
    return statement;
}

void Database::Bind(sqlite3_stmt* statement, int index, std::int64_t value) {
    Expect(sqlite3_bind_int64(statement, index, value) == SQLITE_OK, sqlite3_db_handle(statement));
}

void Database::Bind(sqlite3_stmt* statement, int index, std::string_view value) {
    const char* text = value.empty() ? "" : value.data();  // a null pointer would bind NULL
    Expect(sqlite3_bind_text64(statement, index, text, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK,
           sqlite3_db_handle(statement));
}

int Database::RunHeld(const char* sql, const std::vector<Held>& values) {
    sqlite3_stmt* statement = Prepare(sql);
    int index = 0;
    for (const Held& value : values) std::visit([&](const auto& held) { Bind(statement, ++index, held); }, value);
    for (Rows rows(statement); rows.Next();) {
    }
    return Changes();
}

int Database::Changes() const { return sqlite3_changes(connection); }

std::int64_t Database::TotalChanges() const { return sqlite3_total_changes64(connection); }

bool Database::InTransaction() const { return sqlite3_get_autocommit(connection) == 0; }

LogSync::LogSync(Database& database) : logFile(database.LogFile()) {
    if (database.FindText("PRAGMA journal_mode") != "wal") {
        throw DatabaseError(logFile.string() + ": The database keeps no write-ahead log");
    }
    database.RunScript("PRAGMA synchronous = NORMAL");
}

LogSync::~LogSync() {
    if (descriptor >= 0) close(descriptor);
}

void LogSync::Sync() {
    const auto failed = [this](const char* what, int error) {
        return DatabaseError(logFile.string() + ": " + what + ": " + std::strerror(error));
    };
    if (descriptor < 0) {
        // The log exists from the connection's first read on. A log that was just created needs its name on disk too.
        const int opened = open(logFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (opened < 0) throw failed("The write-ahead log could not be opened", errno);
        const int folder = open(logFile.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int error = folder < 0 || fsync(folder) != 0 ? errno : 0;
        if (folder >= 0) close(folder);
        if (error != 0) {
            close(opened);
            throw failed("The folder of the write-ahead log could not be synced", error);
        }
        descriptor = opened;
    }
    if (fdatasync(descriptor) != 0) throw failed("The write-ahead log could not be synced", errno);
}

Checkpoints::Checkpoints(Database& writer, Settings settings)
    : settings(settings), copier(writer.file), writer(writer), copyAt(settings.copyPages) {
    if (writer.FindText("PRAGMA journal_mode") != "wal") {
        throw DatabaseError(writer.file.string() + ": The database keeps no write-ahead log");
    }
    databaseFile = open(writer.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (databaseFile < 0) {
        throw DatabaseError(writer.file.string() + ": The database file could not be opened: " + std::strerror(errno));
    }
    // In place of SQLite's own hook, which would run a checkpoint inside the commit that fills the log.
    sqlite3_wal_hook(writer.connection, &Committed, this);
    thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
}

Checkpoints::~Checkpoints() {
    thread.request_stop();
    thread.join();
    sqlite3_wal_hook(writer.connection, nullptr, nullptr);
    close(databaseFile);
}

Checkpoints::Writing Checkpoints::Write() {
    std::unique_lock lock(mutex);
    const std::uint64_t run = runs;
    if (logPages >= settings.boundPages) {
        awaited = true;
        changed.notify_all();
    }
    changed.wait(lock, [&] { return !finishing && (logPages < settings.boundPages || runs != run); });
    writing = true;
    return Writing(*this);
}

void Checkpoints::EndWrite() {
    const std::lock_guard lock(mutex);
    writing = false;
    // Only a checkpoint that holds back the writer waits for this; waking the thread after every transaction would
    // cost the writer a system call each time.
    if (finishing) changed.notify_all();
}

int Checkpoints::Committed(void* self, sqlite3*, const char*, int pages) {
    auto& checkpoints = *static_cast<Checkpoints*>(self);
    const std::lock_guard lock(checkpoints.mutex);
    // Brought back to its start by a copy beside the writer that found nothing left to copy.
    if (pages < checkpoints.logPages) checkpoints.copyAt = pages + checkpoints.settings.copyPages;
    checkpoints.logPages = pages;
    ++checkpoints.commits;
    if (pages >= checkpoints.settings.restartPages || pages >= checkpoints.copyAt) checkpoints.changed.notify_all();
    return SQLITE_OK;
}

void Checkpoints::Run(const std::stop_token& stop) {
    std::unique_lock lock(mutex);
    std::uint64_t commitsSeen = commits;
    // After a checkpoint that a reader held up, the next one waits for a commit: by then the reader may be done.
    const auto restartDue = [&] { return awaited || (logPages >= settings.restartPages && commits != commitsSeen); };
    while (changed.wait(lock, stop, [&] { return restartDue() || logPages >= copyAt; })) {
        if (!restartDue()) {
            // SQLite syncs the log before it copies, and leaves the database file to the sync of a complete copy.
            lock.unlock();
            Copy();
            lock.lock();
            copyAt = logPages + settings.copyPages;
            continue;
        }
        commitsSeen = commits;
        lock.unlock();
        // Most of the log, beside the writer. SQLite syncs the database file only after a checkpoint that copied the
        // whole log, the one below, so without this that sync would write every page copied here while the writer
        // waits.
        Copy();
        SyncDatabaseFile();
        lock.lock();
        finishing = true;
        // The writer always ends its transaction, also when asked to stop.
        changed.wait(lock, [this] { return !writing; });
        lock.unlock();
        const auto [pages, copied] = Copy();
        lock.lock();
        finishing = false;
        // The writer's next transaction writes the log over from its start.
        if (pages >= 0 && copied >= pages) logPages = 0;
        copyAt = logPages + settings.copyPages;
        awaited = false;
        ++runs;
        changed.notify_all();
    }
}

std::pair<int, int> Checkpoints::Copy() {
    int pages = -1;
    int copied = -1;
    // With the copier's `synchronous = FULL` SQLite syncs the log before it copies, and the database file before it
    // counts the log as copied.
    const int result =
        sqlite3_wal_checkpoint_v2(copier.connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, &pages, &copied);
    // Busy: a checkpoint of another process's is under way.
    if (result != SQLITE_OK && result != SQLITE_BUSY) {
        EngineLog::Warning(copier.file.string() + ": A checkpoint failed: " + sqlite3_errmsg(copier.connection));
    }
    return result == SQLITE_OK ? std::pair(pages, copied) : std::pair(-1, -1);
}

void Checkpoints::SyncDatabaseFile() {
    // Only sooner than SQLite's own sync, which still follows and whose failure SQLite sees.
    if (fdatasync(databaseFile) != 0) {
        EngineLog::Warning(writer.file.string() + ": The database file could not be synced: " + std::strerror(errno));
    }
}

Transaction::Transaction(Database& database) : database(database) {
    database.Run("BEGIN IMMEDIATE");
    mark = database.Begun();
}

Transaction::~Transaction() {
    if (committed) return;
    if (database.InTransaction()) sqlite3_exec(database.connection, "ROLLBACK", nullptr, nullptr, nullptr);
    database.Undone(mark);
}

void Transaction::Commit() {
    database.Run("COMMIT");
    committed = true;
    database.Kept(mark, true);
}

Savepoint::Savepoint(Database& database) : database(database) {
    database.Run("SAVEPOINT request");
    mark = database.Begun();
}

Savepoint::~Savepoint() {
    if (released) return;
    // After a failure that SQLite answered by undoing the whole transaction there is nothing left to roll back.
    if (database.InTransaction()) {
        sqlite3_exec(database.connection, "ROLLBACK TO request; RELEASE request", nullptr, nullptr, nullptr);
    }
    database.Undone(mark);
}

void Savepoint::Release() {
    database.Run("RELEASE request");
    released = true;
    database.Kept(mark, false);
}

}  // namespace tarnex::backend

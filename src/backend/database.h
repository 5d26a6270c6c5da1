#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tarnex::backend {

/// The rows of one query. Ask `Next` before reading each.
class Rows {
public:
    explicit Rows(sqlite3_stmt* statement) : statement(statement) {}
    ~Rows();
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    [[nodiscard]] bool Next();
    [[nodiscard]] std::int64_t Long(int column) const;
    [[nodiscard]] int Int(int column) const { return static_cast<int>(Long(column)); }
    /// Empty for NULL.
    [[nodiscard]] std::string Text(int column) const;

private:
    sqlite3_stmt* statement;
};

/// Thrown when SQLite fails. That is our trouble, never the caller's fault.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Hears where transactions and savepoints begin and end, so that what it keeps of the rows read or written under one
/// can be forgotten when that is undone.
class UndoListener {
public:
    /// A transaction or a savepoint has begun. The mark comes back when it ends.
    virtual std::size_t Begun() = 0;
    /// Everything since the mark is undone.
    virtual void Undone(std::size_t mark) = 0;
    /// A savepoint was released or, when `committed`, the transaction is on disk.
    virtual void Kept(std::size_t mark, bool committed) = 0;

protected:
    ~UndoListener() = default;
};

/// A SQLite file whose commits are on disk when they return, until a `LogSync` on it lets them return before. For one
/// thread at a time.
class Database {
public:
    /// Creates the file, readable by its owner only, when it is missing.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Several statements without parameters.
    void RunScript(const char* sql);

    /// `sql` must be a literal: it is prepared once and found again by its address.
    template <class... Values>
    Rows Query(const char* sql, const Values&... values) {
        sqlite3_stmt* statement = Prepare(sql);
        [[maybe_unused]] int index = 0;
        (Bind(statement, ++index, values), ...);
        return Rows(statement);
    }

    /// Returns the number of rows changed.
    template <class... Values>
    int Run(const char* sql, const Values&... values) {
        for (Rows rows = Query(sql, values...); rows.Next();) {
        }
        return Changes();
    }

    /// A value of a statement held to run later.
    using Held = std::variant<std::int64_t, std::string>;
    /// Runs a statement whose values were held, and returns the number of rows changed.
    int RunHeld(const char* sql, const std::vector<Held>& values);

    /// The first column of the first row, if there is one.
    template <class... Values>
    std::optional<std::string> FindText(const char* sql, const Values&... values) {
        Rows rows = Query(sql, values...);
        return rows.Next() ? std::optional(rows.Text(0)) : std::nullopt;
    }

    /// False once a transaction has ended, also when SQLite undid it by itself after a failure.
    [[nodiscard]] bool InTransaction() const;

    template <class... Values>
    std::optional<std::int64_t> FindLong(const char* sql, const Values&... values) {
        Rows rows = Query(sql, values...);
        return rows.Next() ? std::optional(rows.Long(0)) : std::nullopt;
    }

    /// The file's write-ahead log, which holds every commit until a checkpoint copies it into the file.
    [[nodiscard]] std::filesystem::path LogFile() const { return file.string() + "-wal"; }

    /// At most one. It must outlive the transactions and savepoints that it hears of.
    void SetUndoListener(UndoListener* listener) { undoListener = listener; }
    /// Rows changed on this connection since it was opened.
    [[nodiscard]] std::int64_t TotalChanges() const;

private:
    friend class Transaction;
    friend class Savepoint;
    friend class Checkpoints;

    sqlite3_stmt* Prepare(const char* sql);
    static void Bind(sqlite3_stmt* statement, int index, std::int64_t value);
    static void Bind(sqlite3_stmt* statement, int index, std::string_view value);
    [[nodiscard]] int Changes() const;
    void Close();

    std::size_t Begun() { return undoListener ? undoListener->Begun() : 0; }
    void Undone(std::size_t mark) {
        if (undoListener) undoListener->Undone(mark);
    }
    void Kept(std::size_t mark, bool committed) {
        if (undoListener) undoListener->Kept(mark, committed);
    }

    std::filesystem::path file;
    sqlite3* connection = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements;
    UndoListener* undoListener = nullptr;
};

/// Lets a database's commits return before they are on disk, and makes them durable from another thread, so that the
/// thread that owns the connection can go on while the disk syncs.
///
/// How that keeps what was committed: in WAL mode a commit appends the pages it changed and a commit mark to the
/// write-ahead log; with `synchronous = NORMAL` it returns once they are written to the system, without waiting for
/// the disk. On opening after a crash SQLite reads the log from its start and keeps every transaction up to the last
/// commit mark whose frames all carry the log's salt and an unbroken chain of checksums. `Sync` runs `fdatasync` on
/// the log, so every frame written before it began, from the log's header on, is on disk when it returns: each
/// transaction committed before the call is found again, whatever came after it. The log is written over from its
/// start only after a checkpoint has copied all of it into the database file, and a checkpoint, which `Checkpoints`
/// runs with syncs (the log before it copies, the database file before it counts the log as copied), has by then made
/// those transactions durable in the database file; frames of the old log that the new one has not
/// yet covered carry the old salt and are not read. A failed commit writes no commit mark. SQLite deletes the log only
/// when its last connection closes, after a checkpoint, and the connection this watches stays open, so the log that
/// this syncs is the one that is written.
class LogSync {
public:
    /// From the thread that owns `database`, before another thread calls `Sync`. Needs WAL mode.
    explicit LogSync(Database& database);
    ~LogSync();
    LogSync(const LogSync&) = delete;
    LogSync& operator=(const LogSync&) = delete;

    /// What the connection committed before this was called is on disk when it returns. Throws a `DatabaseError` when
    /// the disk failed: then nothing committed since the last sync that succeeded can be counted on, not even after a
    /// later sync succeeds, since the system may have dropped the pages that it failed to write. On one thread at a
    /// time; it never touches the connection.
    void Sync();

private:
    std::filesystem::path logFile;
    int descriptor = -1;
};

/// Copies the write-ahead log of a writer's connection into the database file from a connection and a thread of its
/// own, so that no commit waits for a checkpoint, and brings the log back to its start before it grows far.
///
/// SQLite writes the log over from its start at the first write after a checkpoint has copied every frame, as long as
/// no reader still reads an older state through the log. A checkpoint beside a writer that never pauses would always
/// leave the frames of the commits made meanwhile, so the log would only grow: once it holds `restartPages`, a
/// checkpoint copies what it can while the writer goes on, the database file is synced beside the writer too, and then
/// the checkpoint holds the writer between two transactions while it copies the rest, so that the hold copies and syncs
/// only the pages written since. Each hold stops the writer for two syncs, so the log is long and brought back rarely;
/// in between, each `copyPages` more are copied beside the writer, so that the copy before a hold is short and the
/// writer's reads look up only the frames not yet copied. Should the checkpoints' thread fall behind all the same, the
/// writer waits for a checkpoint before each transaction once the log holds `boundPages`. A reader of another process
/// that keeps an old state open holds up the copying: the writer then waits only for each checkpoint to end, and the
/// log grows until the reader lets go.
class Checkpoints {
public:
    struct Settings {
        int restartPages = 40'000;  ///< About 160 MB of log, which SQLite reads again after a crash.
        int boundPages = 80'000;
        int copyPages = 4'096;
    };

    /// Marks the time between a `Write` and its end, one transaction of the writer's.
    class Writing {
    public:
        explicit Writing(Checkpoints& checkpoints) : checkpoints(&checkpoints) {}
        ~Writing() {
            if (checkpoints) checkpoints->EndWrite();
        }
        Writing(Writing&& other) noexcept : checkpoints(std::exchange(other.checkpoints, nullptr)) {}
        Writing(const Writing&) = delete;
        Writing& operator=(const Writing&) = delete;
        Writing& operator=(Writing&&) = delete;

    private:
        Checkpoints* checkpoints;
    };

    /// From the thread that owns `writer`, which must be in WAL mode: SQLite runs no more checkpoints inside its
    /// commits.
    Checkpoints(Database& writer, Settings settings);
    ~Checkpoints();
    Checkpoints(const Checkpoints&) = delete;
    Checkpoints& operator=(const Checkpoints&) = delete;

    /// Before each transaction of the writer: waits while the last frames are being copied, or while the log is past
    /// its bound until a checkpoint has run. Keep it until the transaction has ended.
    [[nodiscard]] Writing Write();

private:
    /// Runs on the writer's thread after each of its commits.
    static int Committed(void* self, sqlite3* connection, const char* database, int pages);
    void EndWrite();
    void Run(const std::stop_token& stop);
    /// Copies what it can of the log, and gives the pages that the log holds and how many of them are copied.
    std::pair<int, int> Copy();
    /// Puts on disk the pages that a checkpoint wrote to the database file, which SQLite syncs only once it has
    /// copied the whole log.
    void SyncDatabaseFile();

    const Settings settings;
    Database copier;
    Database& writer;
    /// The database file, for `SyncDatabaseFile`.
    int databaseFile = -1;
    std::mutex mutex;
    std::condition_variable_any changed;
    /// The log's pages after the writer's last commit, as far as a checkpoint hasn't copied them all since.
    int logPages = 0;
    bool writing = false;
    /// The log's pages at which the next copy beside the writer is due, short of a restart.
    int copyAt = 0;
    /// The checkpoint copies the last frames and holds back the writer.
    bool finishing = false;
    /// The writer waits for a checkpoint.
    bool awaited = false;
    std::uint64_t commits = 0;
    std::uint64_t runs = 0;
    std::jthread thread;
};

/// Undoes everything since its start unless it is committed.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& database;
    std::size_t mark;
    bool committed = false;
};

/// Within an open transaction: undoes what was done since its start unless it is released, and leaves what came
/// before.
class Savepoint {
public:
    explicit Savepoint(Database& database);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void Release();

private:
    Database& database;
    std::size_t mark;
    bool released = false;
};

}  // namespace tarnex::backend

/*
 * Keeps one process-wide set of JSON values in memory and ties it to a file. Getters and setters
 * work on the memory; setters and deletions mark a change, and Save writes the whole object when a
 * change is marked and a file is open. Open and Close both go through Save before the store is
 * reset, so pending changes go to the old file first.
 */
#include "base/preferences.h"

#include "base/files.h"
#include "base/json.h"
#include "base/log.h"

namespace tarnex {
namespace {

struct PreferenceStore {
    std::filesystem::path file;
    Json values = Json::Object();
    bool changed = false;
    /// The last failure logged, so that a save retried every second does not log it again and again.
    std::string failure;

    void Set(std::string_view key, Json value) {
        const Json& old = values.Get(key);
        // The kind is compared too, so an integer replaced by a number of another kind counts as a
        // change, while setting the same value again causes no write.
        if (old.GetKind() == value.GetKind() && old == value) return;
        values.Set(key, std::move(value));
        changed = true;
    }
};

PreferenceStore& Store() {
    static PreferenceStore store;
    return store;
}

}  // namespace

void Preferences::Open(const std::filesystem::path& file) {
    Close();
    Store().file = file;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return;
    // A file that can't be read is taken as empty text.
    if (std::optional<Json> values = Json::TryParse(ReadFile(file).value_or("")); values && values->IsObject()) {
        Store().values = std::move(*values);
        return;
    }
    const std::string aside = file.string() + ".damaged";
    std::filesystem::rename(file, aside, error);
    EngineLog::Warning("The preferences in " + file.string() + " are damaged; " +
                       (error ? "they could not be set aside: " + error.message() : "they are kept as " + aside));
}

void Preferences::Close() {
    Save();
    Store() = {};
}

void Preferences::Save() {
    PreferenceStore& store = Store();
    if (!store.changed || store.file.empty()) return;
    try {
        WriteFileAtomically(store.file, store.values.Dump(2) + "\n");
        // Cleared only once the write has returned: when it throws, the mark stays and the next
        // Save tries again.
        store.changed = false;
        if (!store.failure.empty()) EngineLog::Info("The preferences are saved again in " + store.file.string());
        store.failure.clear();
    } catch (const Failure& failure) {
        if (store.failure != failure.what()) EngineLog::Error(failure.what());
        store.failure = failure.what();
    }
}

bool Preferences::HasKey(std::string_view key) { return Store().values.Has(key); }

int Preferences::GetInt(std::string_view key, int fallback) {
    const Json& value = Store().values.Get(key);
    // The range is checked before narrowing, so a stored 3000000000 gives the fallback.
    return value.IsInt() && std::in_range<int>(value.AsInt64()) ? value.AsInt() : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    const Json& value = Store().values.Get(key);
    return value.IsDouble() ? value.AsFloat() : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    const Json& value = Store().values.Get(key);
    return value.IsString() ? value.AsString() : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value) { Store().Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Store().Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Store().Set(key, value); }
// With |= a key that wasn't there leaves an earlier unsaved change marked.
void Preferences::DeleteKey(std::string_view key) { Store().changed |= Store().values.Remove(key); }

void Preferences::DeleteAll() {
    Store().values = Json::Object();
    Store().changed = true;
}

}  // namespace tarnex

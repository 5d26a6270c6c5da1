#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnex {

class Json;

/// Nothing when the file is missing or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);
std::string ReadFileOrFail(const std::filesystem::path& file);
/// Reads a hand-written JSON file (see Json::ParseAuthored). Errors name the file.
Json ReadJsonFile(const std::filesystem::path& file);

/// Tells one watcher of every file that ReadFile opens, and of those that a library opens for us (NoteFileRead), from
/// any thread, so that a test can check what a program reads. An empty watcher stops it.
void WatchFileReads(std::function<void(const std::filesystem::path&)> watcher);
void NoteFileRead(const std::filesystem::path& file);

enum class FileKind {
    /// A player's data: readable by its owner only, and on the disk before the write returns.
    Private,
    /// Can be made again, such as baked art: readable by all, and not waited for.
    Derived,
};

/// Readers see the old contents or the new, never a part. Makes missing folders. Throws on failure.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view contents,
                         FileKind kind = FileKind::Private);

/// The files in and under `folder` whose names end in `suffix`, sorted. A missing folder has none.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder, std::string_view suffix = {});

/// Where things are, whatever the working directory.
class Paths {
public:
    /// The folder of the running program, and so of its sibling programs.
    static const std::filesystem::path& Programs();
    /// `content` beside that folder.
    static std::filesystem::path Content();
    /// `baked` beside that folder: what the build made from the art and the sound recipes.
    static std::filesystem::path Baked();
    /// "$XDG_DATA_HOME/tarnex". It may not exist yet.
    static std::filesystem::path UserData();
    /// "$XDG_STATE_HOME/tarnex", for logs. It may not exist yet.
    static std::filesystem::path UserState();
    /// "$XDG_CACHE_HOME/tarnex", for what can be made again. It may not exist yet.
    static std::filesystem::path UserCache();
};

}  // namespace tarnex

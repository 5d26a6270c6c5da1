/*
 * Reads and writes whole files, lists folders, and works out where the program's and the user's
 * files live. Reads go through ReadFile, which reports each file it has opened to a single
 * process-wide watcher, and the JSON reader is stacked on top. Writes fill a temporary file beside
 * the target and then rename it over the target. The content and baked folders follow from the
 * place of the running program, the user's folders from the environment.
 */
#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/json.h"

namespace tarnex {
namespace {

namespace fs = std::filesystem;

// One write may take only part of the contents, so the written front is cut off and the rest tried
// again, as is an interrupted call. On false, errno still holds the cause.
bool WriteAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = write(descriptor, contents.data(), contents.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) contents.remove_prefix(written);
    }
    return true;
}

[[noreturn]] void FailFile(std::string_view action, const fs::path& file, int error) {
    Fail("Cannot " + std::string(action) + " " + file.string() + ": " + std::strerror(error));
}

// A variable that is unset, empty or relative is passed over for the home folder: HOME=/home/a
// with ".cache" gives /home/a/.cache/tarnex. Without HOME, the path starts at the working
// directory.
fs::path UserFolder(const char* variable, std::string_view underHome) {
    if (const char* folder = std::getenv(variable); folder && *folder == '/') return fs::path(folder) / "tarnex";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / underHome / "tarnex";
}

struct ReadWatch {
    std::mutex mutex;
    std::function<void(const fs::path&)> watcher;
};

ReadWatch& GetReadWatch() {
    // Never destroyed, so that a read while the program exits still finds a valid mutex.
    static ReadWatch& watch = *new ReadWatch;
    return watch;
}

}  // namespace

void WatchFileReads(std::function<void(const fs::path&)> watcher) {
    const std::scoped_lock lock(GetReadWatch().mutex);
    GetReadWatch().watcher = std::move(watcher);
}

void NoteFileRead(const fs::path& file) {
    ReadWatch& watch = GetReadWatch();
    // Held while the watcher runs, so calls to it never overlap. The mutex isn't recursive: a
    // watcher must not call ReadFile or WatchFileReads itself.
    const std::scoped_lock lock(watch.mutex);
    if (watch.watcher) watch.watcher(file);
}

std::optional<std::string> ReadFile(const fs::path& file) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    NoteFileRead(file);
    std::string contents;
    char block[1 << 16];
    ssize_t count = 0;
    while ((count = read(descriptor, block, sizeof block)) > 0 || (count < 0 && errno == EINTR)) {
        if (count > 0) contents.append(block, count);
    }
    close(descriptor);
    if (count < 0) return std::nullopt;
    return contents;
}

std::string ReadFileOrFail(const fs::path& file) {
    std::optional<std::string> contents = ReadFile(file);
    if (!contents) FailFile("read", file, errno);
    return std::move(*contents);
}

Json ReadJsonFile(const fs::path& file) {
    try {
        return Json::ParseAuthored(ReadFileOrFail(file));
    } catch (const JsonError& error) {
        throw JsonError(file.string() + ": " + error.what());
    }
}

void WriteFileAtomically(const fs::path& file, std::string_view contents, FileKind kind) {
    std::error_code folderError;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), folderError);
    if (folderError) FailFile("write", file, folderError.value());

    // In the target's own folder, because rename can't move a file across file systems.
    std::string temporary = file.string() + ".XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) FailFile("write", file, errno);
    // Each step runs only if the one before it worked, so the rename never exposes partial
    // contents. mkostemp creates the file for its owner only, which Private keeps and Derived
    // widens to 0644.
    const bool done = WriteAll(descriptor, contents) &&
                      (kind == FileKind::Private ? fsync(descriptor) : fchmod(descriptor, 0644)) == 0 &&
                      rename(temporary.c_str(), file.c_str()) == 0;
    // Kept at once, since close and unlink may change errno.
    const int error = errno;
    close(descriptor);
    if (done) return;
    unlink(temporary.c_str());
    FailFile("write", file, error);
}

std::vector<fs::path> ListFiles(const fs::path& folder, std::string_view suffix) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().native().ends_with(suffix)) files.push_back(entry.path());
    }
    // The iterator promises no order.
    std::ranges::sort(files);
    return files;
}

const fs::path& Paths::Programs() {
    // Read once: a program at /opt/a/bin/run gives /opt/a/bin, and Content then gives
    // /opt/a/content.
    static const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    return folder;
}

fs::path Paths::Content() { return Programs().parent_path() / "content"; }
fs::path Paths::Baked() { return Programs().parent_path() / "baked"; }
fs::path Paths::UserData() { return UserFolder("XDG_DATA_HOME", ".local/share"); }
fs::path Paths::UserState() { return UserFolder("XDG_STATE_HOME", ".local/state"); }

fs::path Paths::UserCache() { return UserFolder("XDG_CACHE_HOME", ".cache"); }

}  // namespace tarnex

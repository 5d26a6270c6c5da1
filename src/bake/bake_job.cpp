/*
 * Spreads baking work over threads, collects what fails, hashes bytes for cache names and runs
 * external tools. Threads claim indices from one shared counter, and a std::exception from a task
 * becomes an error line while its thread goes on to the next index. The error list is shared by
 * those threads, so a mutex guards each access. A tool gets memory files as its three standard
 * streams, and its output is read only after it has ended.
 */
#include "bake/bake_job.h"

#include <sodium.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "base/error.h"

namespace tarnex {
namespace {

/// A file in memory. With these for its streams a tool can't block on a full pipe.
class MemoryFile {
public:
    // pwrite leaves the file offset at 0, so a child that takes this as its input reads from the
    // first byte.
    explicit MemoryFile(std::string_view bytes = {}) : descriptor(memfd_create("tarnex-bake", MFD_CLOEXEC)) {
        Check(descriptor >= 0, "could not make a temporary file");
        Check(pwrite(descriptor, bytes.data(), bytes.size(), 0) == std::ssize(bytes),
              "could not write a temporary file");
    }
    // A copy would close the same descriptor a second time.
    MemoryFile(const MemoryFile&) = delete;
    ~MemoryFile() { close(descriptor); }

    std::string Read() const {
        std::string bytes(static_cast<std::size_t>(lseek(descriptor, 0, SEEK_END)), '\0');
        Check(pread(descriptor, bytes.data(), bytes.size(), 0) == std::ssize(bytes), "could not read a temporary file");
        return bytes;
    }

    const int descriptor;
};

}  // namespace

BakeJob::BakeJob(std::filesystem::path content, std::filesystem::path output, std::filesystem::path cache)
    : content(std::move(content)), output(std::move(output)), cache(std::move(cache)) {}

void BakeJob::ForEach(std::size_t count, const std::function<std::string(std::size_t)>& subject,
                      const std::function<void(std::size_t)>& task) {
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        // The atomic increment gives each index to one thread. A thread stops at the first number
        // that is not below the count.
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                task(i);
            } catch (const std::exception& error) {
                AddError(subject(i), error.what());
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // Declared after the counter and the lambda, so it is destroyed first. Its destructor joins
    // the threads, so ForEach returns only when all tasks have ended.
    std::vector<std::jthread> threads;
    while (threads.size() < std::min(cores, count)) threads.emplace_back(work);
}

void BakeJob::AddError(std::string_view subject, std::string_view reason) {
    const std::scoped_lock lock(mutex);
    errors.push_back(std::string(subject) + ": error: " + std::string(reason));
}

std::vector<std::string> BakeJob::Errors() const {
    const std::scoped_lock lock(mutex);
    std::vector<std::string> lines = errors;
    std::ranges::sort(lines);
    // unique drops only equal neighbours, so the sort must come first.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

std::string ContentHash(std::string_view bytes) {
    static const bool ready = sodium_init() >= 0;
    Check(ready, "could not start libsodium");
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr,
                       0);
    char digits[2 * sizeof hash + 1];
    return sodium_bin2hex(digits, sizeof digits, hash, sizeof hash);
}

std::string RunTool(const std::vector<std::string>& command, std::string_view input) {
    const MemoryFile in(input), out, complaints;
    std::vector<char*> arguments;
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    // The copies made by dup2 lose the close-on-exec flag, so the tool keeps these three and not
    // the originals.
    posix_spawn_file_actions_adddup2(&streams, in.descriptor, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&streams, out.descriptor, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&streams, complaints.descriptor, STDERR_FILENO);
    pid_t child = 0;
    const int error = posix_spawnp(&child, arguments[0], &streams, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&streams);
    // posix_spawnp returns its error number instead of setting errno.
    if (error != 0) Fail("could not run " + command[0] + ": " + std::generic_category().message(error));

    int status = 0;
    while (waitpid(child, &status, 0) < 0) Check(errno == EINTR, "lost track of " + command[0]);
    // The raw status is 0 only for a normal exit with code 0, so death by a signal counts as
    // failure too.
    if (status != 0) {
        std::string text = complaints.Read();
        std::ranges::replace(text, '\n', ' ');
        Fail(command[0] + " failed: " + text);
    }
    return out.Read();
}

}  // namespace tarnex

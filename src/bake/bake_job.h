#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tarnex {

/// One run of the baker: its folders, and what went wrong.
class BakeJob {
public:
    BakeJob(std::filesystem::path content, std::filesystem::path output, std::filesystem::path cache);

    /// Runs `task` for 0 to `count` - 1 on all cores. What a task throws is kept as an error about `subject(i)`.
    void ForEach(std::size_t count, const std::function<std::string(std::size_t)>& subject,
                 const std::function<void(std::size_t)>& task);
    void AddError(std::string_view subject, std::string_view reason);
    /// Lines of the form "FILE: error: REASON", sorted, each once.
    std::vector<std::string> Errors() const;

    const std::filesystem::path content;
    const std::filesystem::path output;
    /// Results by the hash of their source, shared by all build folders. It may be deleted at any time.
    const std::filesystem::path cache;

private:
    mutable std::mutex mutex;
    std::vector<std::string> errors;
};

/// 32 hexadecimal digits.
std::string ContentHash(std::string_view bytes);

/// Runs `command` without a shell, feeds it `input` and returns what it printed. Throws with its complaint if it fails.
std::string RunTool(const std::vector<std::string>& command, std::string_view input = {});

}  // namespace tarnex

/*
 * Gives a test a uniquely named folder under the system's temporary directory and deletes it with
 * all its contents afterwards.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/error.h"

namespace tarnex {

/// A new, empty folder that is removed with this object.
class TempDir {
public:
    TempDir() {
        std::string pattern = std::filesystem::temp_directory_path() / "tarnex-XXXXXX";
        // Writes the final name over the X's in place, so path is copied from pattern only
        // afterwards.
        Check(mkdtemp(pattern.data()), "Can't make a temporary folder");
        path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::filesystem::remove_all(path, ignored);
    }
    // Two copies would both remove the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace tarnex

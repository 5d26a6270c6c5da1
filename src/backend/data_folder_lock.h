#pragma once

#include <filesystem>
#include <string>

#include "base/error.h"

namespace tarnex::backend {

/// Another process holds the data folder. The message names the folder and that process.
class DataFolderInUse : public Failure {
public:
    using Failure::Failure;
};

/// Keeps a data folder to one backend. The kernel holds the lock for the open file, so it goes with the process,
/// however that ends, and a lock file left behind by a killed backend stops no one.
class DataFolderLock {
public:
    static constexpr const char* kFile = "backend.lock";

    /// Makes the folder if there is none. `holder` says what this process is ("a backend", "an admin command") to
    /// another that finds the folder taken. Throws DataFolderInUse when another process holds it.
    DataFolderLock(const std::filesystem::path& folder, const std::string& holder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int file = -1;
};

}  // namespace tarnex::backend

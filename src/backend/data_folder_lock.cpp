#include "backend/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/files.h"
#include "base/strings.h"

namespace tarnex::backend {
namespace {

/// "a backend (process 1234)", from what the holder wrote: its process id and what it is.
std::string HolderOf(const std::filesystem::path& path) {
    const std::string line = Trim(ReadFile(path).value_or(""));
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return "another process";
    return line.substr(space + 1) + " (process " + line.substr(0, space) + ")";
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder, const std::string& holder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / kFile;
    // Close-on-exec, so that a game server started by this backend can't keep the folder after the backend is gone.
    file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    Check(file >= 0, "Can't open " + path.string() + ": " + std::strerror(errno));
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(file);
        Check(error == EWOULDBLOCK, "Can't lock " + path.string() + ": " + std::strerror(error));
        throw DataFolderInUse("The data folder " + folder.string() + " is in use by " + HolderOf(path) +
                              ". Stop it first, or give this one a data_dir of its own.");
    }
    const std::string line = std::to_string(getpid()) + " " + holder + "\n";
    if (ftruncate(file, 0) != 0 || pwrite(file, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size())) {
        const int error = errno;
        close(file);
        Fail("Can't write " + path.string() + ": " + std::strerror(error));
    }
}

DataFolderLock::~DataFolderLock() {
    // Closing lets go of the lock. The file stays: removing it could leave two processes each locking a file of its
    // own.
    close(file);
}

}  // namespace tarnex::backend

#include "platform/device.h"

#include "base/files.h"
#include "base/preferences.h"
#include "base/random.h"
#include "base/strings.h"

namespace tarnex {
namespace {

std::string identifier;

}  // namespace

void Device::OpenProfile(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "device-id";
    // A file that is there but unreadable is the key to an account, so it is never replaced.
    if (!std::filesystem::exists(file)) WriteFileAtomically(file, NewUuid() + "\n");
    identifier = Trim(ReadFileOrFail(file));
    Check(!identifier.empty(), file.string() + " is empty; remove it to start a new account");
    Preferences::Open(folder / "preferences.json");
}

const std::string& Device::UniqueIdentifier() {
    if (identifier.empty()) identifier = NewUuid();
    return identifier;
}

}  // namespace tarnex

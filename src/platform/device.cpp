/*
 * Finds the machine's network address and keeps the identifier that stands for one profile folder.
 * OpenProfile reads or creates the stored id and then opens the preferences beside it.
 */
#include "platform/device.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include "base/files.h"
#include "base/preferences.h"
#include "base/random.h"
#include "base/strings.h"

namespace tarnex {
namespace {

std::string identifier;

}  // namespace

std::string Device::NetworkAddress() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return {};
    // Owns the whole list, so it is freed on each way out of the loop.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> list(first, &freeifaddrs);
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // Both flags are masked, and only "running" may remain: a loopback interface fails even
        // when it is up.
        const bool usable = (entry->ifa_flags & (IFF_RUNNING | IFF_LOOPBACK)) == IFF_RUNNING;
        if (usable && entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET) {
            return inet_ntoa(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr);
        }
    }
    return {};
}

void Device::OpenProfile(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "device-id";
    // A file that is there but unreadable is the key to an account, so it is never replaced.
    if (!std::filesystem::exists(file)) WriteFileAtomically(file, NewUuid() + "\n");
    identifier = Trim(ReadFileOrFail(file));
    Check(!identifier.empty(), file.string() + " is empty; remove it to start a new account");
    Preferences::Open(folder / "preferences.json");
}

const std::string& Device::UniqueIdentifier() {
    // An id made here is not written to disk, and a later OpenProfile replaces it.
    if (identifier.empty()) identifier = NewUuid();
    return identifier;
}

}  // namespace tarnex

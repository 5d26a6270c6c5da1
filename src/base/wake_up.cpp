#include "base/wake_up.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tarnex {
namespace {

/// Made before main, so that a signal handler never has to make it.
const int kEvent = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

std::vector<int>& Watched() {
    static std::vector<int> watched;
    return watched;
}

}  // namespace

void WakeUp::Raise() {
    if (kEvent < 0) return;
    const int saved = errno;
    const std::uint64_t one = 1;
    // A full counter already wakes the waiter.
    [[maybe_unused]] const ssize_t written = write(kEvent, &one, sizeof one);
    errno = saved;
}

void WakeUp::Watch(int descriptor) {
    if (descriptor >= 0 && std::ranges::find(Watched(), descriptor) == Watched().end()) Watched().push_back(descriptor);
}

void WakeUp::Unwatch(int descriptor) { std::erase(Watched(), descriptor); }

void WakeUp::Wait(double seconds) {
    if (seconds <= 0) return;
    std::vector<pollfd> waits{{.fd = kEvent, .events = POLLIN, .revents = 0}};
    for (const int descriptor : Watched()) waits.push_back({.fd = descriptor, .events = POLLIN, .revents = 0});
    constexpr double kMillisecondsPerSecond = 1000;
    const int milliseconds = static_cast<int>(std::ceil(std::min(seconds, 3600.0) * kMillisecondsPerSecond));
    // An interrupting signal ends the wait as well: its handler may have asked for something.
    if (poll(waits.data(), waits.size(), milliseconds) > 0 && (waits.front().revents & POLLIN) != 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(kEvent, &count, sizeof count);
    }
}

}  // namespace tarnex

/*
 * Counts the terrain work in progress by kind, and lets a sequence hand a piece of work to a
 * thread while the main thread goes on.
 */
#include "battle/match/terrain/carve_work.h"

#include <array>
#include <bit>
#include <future>

namespace tarnex {
namespace {

// Counts, not flags: a kind's bit stays set until the last of several overlapping holders is gone.
std::array<int, 5> inProgress{};

// Each kind is one bit, and its trailing zeros give the slot: 16 has four, so it lands in the last
// of the five.
int& CountOf(CarveProcess::Kind kind) { return inProgress[std::countr_zero(static_cast<std::uint32_t>(kind))]; }

}  // namespace

CarveProcess::CarveProcess(Kind kind) : kind(kind) { ++CountOf(kind); }

CarveProcess::~CarveProcess() { --CountOf(kind); }

std::uint32_t CarveProcess::Processes() {
    std::uint32_t bits = 0;
    for (std::size_t bit = 0; bit < inProgress.size(); ++bit) bits |= inProgress[bit] > 0 ? 1U << bit : 0;
    return bits;
}

Sequence RunOnWorker(std::function<void()> work) {
    std::future<void> worker = std::async(std::launch::async, std::move(work));
    co_await NextFrame();
    // Blocks here if the work takes longer than the frame.
    worker.get();
}

}  // namespace tarnex

#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/sequence.h"

namespace tarnex {

/// Marks a kind of terrain work as in progress for as long as it lives, however the work ends. Main thread only.
class CarveProcess {
public:
    enum Kind : std::uint32_t {
        StampFunction = 1,
        StampThread = 2,
        EndAlphaModFunction = 4,
        DataModFunction = 8,
        RebuildCellFunction = 16,
    };

    explicit CarveProcess(Kind kind);
    ~CarveProcess();
    CarveProcess(const CarveProcess&) = delete;
    CarveProcess& operator=(const CarveProcess&) = delete;

    /// The bits of all the work that is in progress anywhere.
    [[nodiscard]] static std::uint32_t Processes();

private:
    Kind kind;
};

/// Runs `work` on a thread of its own and ends in the next frame, so that a battle takes the same course on a slow
/// machine. The thread is joined even when the sequence is stopped, and its failure is thrown here. `work` must touch
/// nothing that the main thread can reach meanwhile.
Sequence RunOnWorker(std::function<void()> work);

}  // namespace tarnex

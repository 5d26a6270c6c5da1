#pragma once

#include <cstddef>
#include <functional>

namespace tarnex {

/// How often `work` takes memory from the heap on this thread.
std::size_t CountAllocations(const std::function<void()>& work);

}  // namespace tarnex

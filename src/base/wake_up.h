#pragma once

namespace tarnex {

/// Lets the main thread sleep until there is something to do, and lets anything that brings work end that sleep.
class WakeUp {
public:
    /// Ends the current `Wait`, or the next one if none is under way. Safe from any thread and from a signal handler.
    static void Raise();
    /// Readable data on the descriptor ends a `Wait` too. From the thread that waits.
    static void Watch(int descriptor);
    static void Unwatch(int descriptor);
    /// Sleeps on the real clock until `Raise`, a watched descriptor turns readable, or `seconds` have passed.
    static void Wait(double seconds);
};

}  // namespace tarnex

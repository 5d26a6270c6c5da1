#pragma once

namespace tarnex {

/// Lets `Engine::Run` sleep through the frames in which nothing would happen, instead of stepping at the frame rate:
/// for a server that nobody is connected to. A frame is quiet when it loaded no scene, created, started, resumed and
/// destroyed nothing, and no module kept it awake. After a quiet frame Run sleeps until the first timed wait of a
/// sequence or a delayed destruction is due, or at most `kHeartbeatSeconds`, and `WakeUp::Raise` or a watched socket
/// ends the sleep at once. The frame after a sleep is a late frame: the game clock moves by at most
/// `Time::kMaxFrameTime`, so a wait on it lasts longer while nobody is served, and one on the real clock keeps time.
class IdleSleep {
public:
    /// Of the wall clock. What a component checks in every frame, such as a timeout, is checked at least this often.
    static constexpr double kHeartbeatSeconds = 1;

    /// Off unless asked for, and again after `Engine::Reset`.
    static void Allow(bool allowed);
    [[nodiscard]] static bool Allowed();
    /// Keeps Run at its frame rate after this frame: for work that comes from outside the scene, such as a connection
    /// or a request to serve.
    static void KeepAwake();
    /// The wall seconds that Run may sleep after the frame that has just ended: 0 while not allowed or not quiet.
    [[nodiscard]] static double Seconds();
};

}  // namespace tarnex

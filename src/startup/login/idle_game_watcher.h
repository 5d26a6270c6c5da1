#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class ApplicationLifeCycle;
class ContentId;
class LoadingScreen;

/// Restarts a game that nobody has touched for a while outside a running battle: after a prompt, or at once when it
/// was minimised all that time. It goes by the wall clock.
class IdleGameWatcher : public ZBBehaviour {
public:
    static void Describe(Type<IdleGameWatcher>& type);

private:
    void OnCreate() override;
    void OnFrame() override;
    [[nodiscard]] bool IsPlayerActive() const;
    void MeasureIdleTime(double now);
    void DoReset(bool withModal);
    void DoResetNow();

    float maxIdleSeconds = 300;
    Ref<ContentId> promptTitle;
    Ref<ContentId> promptBody;
    Ref<ContentId> promptButtonMessage;
    Ref<ApplicationLifeCycle> lifeCycle;
    Ref<LoadingScreen> loadingScreen;
    double lastFrameTime = 0;
    double lastActivityTime = 0;
};

}  // namespace tarnex

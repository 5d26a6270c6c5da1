#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

/// The second half of a restart: tears down all that the run has built, then loads the first scene again.
class PanicScene : public ZBBehaviour {
public:
    static void Describe(Type<PanicScene>& type);

private:
    void OnStart() override;
    Sequence AnnihilateTheGameWorld();
    void CleanUpAssets();
    void ClearRegistries();
    void DestroyObjects();
    void StartOver();

    template <class... Values>
    void LogStep(LogValue format, const Values&... arguments) const {
        if (DetailedLogging) LogInfo(format, arguments...);
    }

    bool DetailedLogging = false;
    float RestartPauseTime = 1.5f;
};

}  // namespace tarnex

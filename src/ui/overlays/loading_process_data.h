#pragma once

#include "localization/localization_ids.h"

namespace tarnex {

enum class LoadingScreenContext { Normal, Matchmaking };
TARNEX_ENUM(LoadingScreenContext, Normal, Matchmaking);

/// One step of the loading bar.
class LoadingTaskId : public ZBScriptableObject {
public:
    static void Describe(Type<LoadingTaskId>& type);

    /// Shown while this is the first pending task.
    [[nodiscard]] const Ref<ContentId>& LoadingBarContent() const { return loadingBarContent; }

private:
    Ref<ContentId> loadingBarContent;
};

/// One use of the loading screen.
class LoadingProcessData : public ZBScriptableObject {
public:
    static void Describe(Type<LoadingProcessData>& type);

    [[nodiscard]] bool ShowLoadingBar() const { return showLoadingBar; }
    /// The screen closes when all are complete.
    [[nodiscard]] const std::vector<Ref<LoadingTaskId>>& Tasks() const { return tasks; }
    [[nodiscard]] const Ref<ContentId>& TitleOverride() const { return titleOverride; }

    bool ShowCancelButton = false;
    bool ShowPlanet = false;
    LoadingScreenContext LoadingContext = LoadingScreenContext::Normal;

private:
    bool showLoadingBar = true;
    std::vector<Ref<LoadingTaskId>> tasks;
    Ref<ContentId> titleOverride;
};

}  // namespace tarnex

#pragma once

#include <string>

#include "engine/scene/scene.h"

namespace tarnex {

class UiImage;

enum class AdResult { Failed, Skipped, Finished };

/// Stands in for an ad network's video. It says what it is, and can be watched to its end or closed.
class PlaceholderVideo : public Component {
public:
    static void Describe(Type<PlaceholderVideo>& type);

    void Play(Callback<AdResult> onResult);
    [[nodiscard]] bool IsPlaying() const { return screen->ActiveSelf(); }
    void Close() { End(AdResult::Skipped); }

private:
    void OnCreate() override;
    void OnFrame() override;
    void End(AdResult result);

    Ref<Object> screen;
    Ref<UiImage> progress;
    float seconds = 5;

    float played = 0;
    Callback<AdResult> callback;
};

/// The rewarded-video service. Every placement shows the scene's `PlaceholderVideo`, and fails without one.
class Advertisement {
public:
    static void Initialize(std::string id, bool test);
    [[nodiscard]] static bool IsReady() { return IsInitialized && Screen && !Screen->IsPlaying(); }
    static void Show(const std::string& placementId, Callback<AdResult> onResult);

    static inline std::string GameId;
    static inline bool TestMode = false;
    static inline bool DebugMode = false;
    static inline bool IsInitialized = false;
    static inline Ref<PlaceholderVideo> Screen;
};

}  // namespace tarnex

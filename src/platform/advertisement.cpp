/*
 * Plays a timed placeholder in place of a rewarded video and reports through a callback how it
 * ended. The placeholder registers itself as the shared screen when it is created. Show needs that
 * screen and an earlier Initialize; without them, or while a video is playing, the caller gets
 * Failed at once.
 */
#include "platform/advertisement.h"

#include "engine/canvas/ui_image.h"
#include "engine/graphics/camera.h"

namespace tarnex {

TARNEX_REGISTER(PlaceholderVideo);

void PlaceholderVideo::Describe(Type<PlaceholderVideo>& type) {
    type.Method<&PlaceholderVideo::Close>("Close")
        .Field<&PlaceholderVideo::screen>("screen")
        .Field<&PlaceholderVideo::progress>("progress")
        .Field<&PlaceholderVideo::seconds>("seconds");
}

void PlaceholderVideo::OnCreate() { Advertisement::Screen = this; }

void PlaceholderVideo::Play(Callback<AdResult> onResult) {
    callback = std::move(onResult);
    played = 0;
    progress->SetFillAmount(0);
    screen->SetActive(true);
}

void PlaceholderVideo::OnFrame() {
    if (!IsPlaying()) return;
    played += Time::Delta();
    progress->SetFillAmount(played / seconds);
    if (played >= seconds) End(AdResult::Finished);
}

void PlaceholderVideo::End(AdResult result) {
    screen->SetActive(false);
    // The callback leaves its field before it runs, and the screen is already hidden, so it may
    // start the next video without having that video's callback wiped.
    std::exchange(callback, {})(result);
}

void Advertisement::Initialize(std::string id, bool test) {
    GameId = std::move(id);
    TestMode = test;
    IsInitialized = true;
}

void Advertisement::Show(const std::string& placementId, Callback<AdResult> onResult) {
    if (IsReady()) {
        Screen->Play(std::move(onResult));
    } else {
        onResult(AdResult::Failed);
    }
}

}  // namespace tarnex

#pragma once

#include "base/preferences.h"
#include "engine/canvas/ui_text.h"
#include "engine/text/locale.h"
#include "foundation/singletons.h"
#include "support/canvas_test.h"

namespace tarnex {

/// An English device with the game's overlay: texts, popups, loading screen, toasts and fader.
class UiTest : public CanvasTest {
protected:
    /// Pass false to write content first, and then call `StartOverlay`.
    explicit UiTest(bool startOverlay = true) {
        Locale::SetDevice(Locale("en-US"));
        Preferences::DeleteAll();
        if (startOverlay) StartOverlay();
    }
    ~UiTest() override { Preferences::DeleteAll(); }

    void StartOverlay() { overlayRoot = Instantiate(Templates::Load("Ui/Overlay")); }

    template <class T>
    static Ref<T> Service() {
        return Singletons::MainInstance().Get<T>();
    }

    /// The first label on or below the object.
    static std::string TextIn(const Ref<Object>& object) {
        return object->GetComponent<UiText>(Reach::Children)->Text();
    }

    Vec2 CenterOf(const Ref<Object>& object) const {
        return camera->WorldToScreen(UiRect::Of(*object)->WorldRect().Center()).XY();
    }

    void TapOn(const Ref<Object>& object) const { Tap(CenterOf(object)); }

    Ref<Object> overlayRoot;
};

}  // namespace tarnex

// One-purpose components for developers, which only content refers to.

#include "base/log.h"
#include "devtools/displays/debug_displays.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_text.h"
#include "engine/input/input.h"
#include "foundation/logging/developer_option.h"
#include "localization/localized_text_setter.h"
#include "startup/login/player_login.h"

namespace tarnex {

// Shows the player's account id in every build, and the device id in development builds only.
class DisplayPlayerID final : public ZBBehaviour {
public:
    static void Describe(Type<DisplayPlayerID>& type) {
        type.Field<&DisplayPlayerID::playerNameText>("playerNameText")
            .Field<&DisplayPlayerID::deviceIdText>("deviceIdText");
    }

private:
    void OnStart() override {
        const Ref<PlayerLogin> login = Singletons().Get<PlayerLogin>();
        playerNameText->AddReplacementAndUpdate(PlaceholderId::Dynamic, {login, &PlayerLogin::PlayfabID});
        if (!Engine::Flags().development) return;
        // Activated here, so the label can be inactive in the content and then stays hidden in a
        // release build.
        deviceIdText->GetObject().SetActive(true);
        deviceIdText->AddReplacementAndUpdate(PlaceholderId::Dynamic, {login, &PlayerLogin::DeviceID});
    }

    Ref<LocalizedTextSetter> playerNameText;
    Ref<LocalizedTextSetter> deviceIdText;
};
TARNEX_REGISTER(DisplayPlayerID);

// Replaces the label's whole text with the build's description, where BuildHashDisplay fills in a
// "{0}".
class DisplayGitHash final : public ZBBehaviour {
public:
    static void Describe(Type<DisplayGitHash>& type) { type.ComponentRef<&DisplayGitHash::text>("text"); }

private:
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        text->SetText(BuildDescription());
    }

    Ref<UiText> text;
};
TARNEX_REGISTER(DisplayGitHash);

/// First on its object, it keeps a release build from creating anything on or below that object.
class DisableIfNotDebug final : public ZBBehaviour {
    // Only ever switches off: in a development build the object keeps the state it has.
    void OnCreate() override {
        if (!Engine::Flags().development) GetObject().SetActive(false);
    }
};
TARNEX_REGISTER(DisableIfNotDebug);

// Sets the state in both directions, so unlike DisableIfNotDebug it also switches its object on in
// a development build.
class EnableOnDebug final : public ZBBehaviour {
    void OnCreate() override { GetObject().SetActive(Engine::Flags().development); }
};
TARNEX_REGISTER(EnableOnDebug);

// Presses the button on its own object once after starting, if a developer option is set, so a
// step can be skipped without a click.
class ClickIfDeveloperOptionSet final : public ZBBehaviour {
public:
    static void Describe(Type<ClickIfDeveloperOptionSet>& type) { type.Field<&ClickIfDeveloperOptionSet::obj>("obj"); }

private:
    void OnStart() override { StartSequence(ClickNextFrame()); }
    // Waiting a frame lets components that start in the same frame add their click handlers first.
    // The option is read after the wait, so its value at that point decides.
    Sequence ClickNextFrame() {
        co_await NextFrame();
        if (obj->Value()) GetComponent<UiButton>()->onClick.Fire();
    }

    Ref<DeveloperOption> obj;
};
TARNEX_REGISTER(ClickIfDeveloperOptionSet);

// Fires wired events when a key goes down and when it comes up. If both happen within one frame,
// both fire, the press first.
class ActionOnKey final : public ZBBehaviour {
public:
    static void Describe(Type<ActionOnKey>& type) {
        type.Field<&ActionOnKey::key>("key").Field<&ActionOnKey::onPress>("onPress").Field<&ActionOnKey::onRelease>(
            "onRelease");
    }

private:
    void OnFrame() override {
        if (Input::KeyDown(key)) onPress.Fire();
        if (Input::KeyUp(key)) onRelease.Fire();
    }

    KeyCode key = KeyCode::None;
    WiredEvent<> onPress;
    WiredEvent<> onRelease;
};
TARNEX_REGISTER(ActionOnKey);

/// Logs what lies under each press.
class ClickTracer final : public ZBBehaviour {
    void OnFrame() override {
        if (!Input::PointerDown()) return;
        EngineLog::Info("Mouse Down");
        EngineLog::Info("Hits:");
        std::vector<Ref<Object>> hits;
        EventSystem::RaycastAll(Input::PointerPosition(), hits);
        // The numbers count down to 0 in the order of the hits: three hits are logged as 2, 1 and
        // 0. With no hits, only the two lines above appear.
        for (std::size_t depth = hits.size(); const Ref<Object>& hit : hits) {
            EngineLog::Info(std::to_string(--depth) + ": " + hit->Path());
        }
    }
};
TARNEX_REGISTER(ClickTracer);

// Lets content write to the log through a wired event. The text is passed as an argument to a
// fixed "%" format, so a percent sign in it isn't taken for a placeholder.
class Printer final : public ZBBehaviour {
public:
    static void Describe(Type<Printer>& type) { type.Method<&Printer::Print>("Print"); }

private:
    void Print(const std::string& text) { LogNotice("%", text); }
};
TARNEX_REGISTER(Printer);

// Train can be wired by name, but it starts nothing: each call fails an assertion with the message
// below.
class StartTraining final : public ZBBehaviour {
public:
    static void Describe(Type<StartTraining>& type) { type.Method<&StartTraining::Train>("Train"); }

private:
    static void Train() { Assert(false, "The training button has been disabled."); }
};
TARNEX_REGISTER(StartTraining);

}  // namespace tarnex

#pragma once

#include <map>

#include "battle/match/telemetry/rolling_average.h"
#include "engine/input/key_code.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class DebugObject;
class SyncCurrency;
class UiText;

/// Shows and hides all debug displays together, at a touch with several fingers or at a key.
class DebugManager final : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<DebugManager>& type);

    void Register(const DebugObject& debugObj);
    void UnRegister(const DebugObject& debugObj);
    void Toggle() { Show(!toggle); }
    void ShowDebugObjects() { Show(true); }
    void HideDebugObjects() { Show(false); }
    /// Whether any display is on. The backdrop follows.
    bool CheckOnActiveDebugObjects();

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void OnFrame() override;
    void Show(bool shown);

    int touchCount = 3;
    KeyCode key = KeyCode::None;
    Ref<Object> modalBacking;
    bool toggle = false;
    bool allowTouchToggle = true;
    std::map<KeyCode, Ref<Object>> debugMapping;
};

class DebugObject final : public ZBBehaviour {
public:
    static void Describe(Type<DebugObject>& type);

    [[nodiscard]] const Ref<Object>& RegisteredObject() const { return registeredObject; }
    [[nodiscard]] KeyCode ToggleKey() const { return toggleKey; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    bool registerChild = false;
    Ref<Object> childObject;
    KeyCode toggleKey = KeyCode::None;
    Ref<DebugManager> debugManager;
    Ref<Object> registeredObject;
};

/// Puts a value in place of the "{0}" of its label's first text.
class FormatDisplay : public ZBBehaviour {
public:
    static void Describe(Type<FormatDisplay>& type);
    void SetFormatText(std::string_view value);

protected:
    void OnCreate() override;

private:
    Ref<UiText> text;
    std::string formatText;
};

class IncomeDisplay final : public FormatDisplay {
    void OnEnable() override;
    void OnFrame() override;

    Ref<SyncCurrency> currency;
};

class MapDisplay final : public FormatDisplay {
    void OnEnable() override;
};

/// Shows what the game was built from, so that a report from a tester or a player names the build.
class BuildHashDisplay final : public FormatDisplay {
    void OnCreate() override;
};

/// What this build was made from, as version control describes it: a tag or a commit. "unknown" for a build made
/// outside a repository.
[[nodiscard]] std::string BuildDescription();

class FpsDisplay final : public ZBBehaviour {
public:
    static void Describe(Type<FpsDisplay>& type);

private:
    static constexpr int kSamples = 60;

    void OnStart() override { SetEnabled(Engine::Flags().development); }
    void OnFrame() override;

    Ref<UiText> text;
    RollingAverage average{kSamples, 0};
};

class NetworkAddressDisplay final : public ZBBehaviour {
public:
    enum class NetworkConnection { Client, Server };
    static void Describe(Type<NetworkAddressDisplay>& type);

private:
    void OnEnable() override;

    NetworkConnection displayWho = NetworkConnection::Client;
    Ref<UiText> text;
};
TARNEX_ENUM(NetworkAddressDisplay::NetworkConnection, Client, Server);

}  // namespace tarnex

/*
 * Runs a debug overlay: a manager that switches registered objects together, and small components
 * that each write a value into a label. A DebugObject registers with the DebugManager singleton
 * and withdraws when it is destroyed. The manager maps each key to one object and keeps a backdrop
 * active while any of these objects is visible. The labels don't need the manager. Those built on
 * FormatDisplay keep their first text as a template, so FormatDisplay::OnCreate has to run before
 * the first SetFormatText.
 */
#include "devtools/displays/debug_displays.h"

#include "base/files.h"
#include "base/log.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/players/player_currency.h"
#include "battle/match/map/map_selector.h"
#include "engine/canvas/ui_text.h"
#include "engine/input/input.h"
#include "platform/device.h"
#include "startup/connection/networking_manager.h"
#include "utilities/game_math.h"

namespace tarnex {

TARNEX_REGISTER(DebugManager);

void DebugManager::Describe(Type<DebugManager>& type) {
    type.Field<&DebugManager::touchCount>("touchCount")
        .Field<&DebugManager::key>("key")
        .Field<&DebugManager::modalBacking>("modalBacking")
        .Method<&DebugManager::Toggle>("Toggle")
        .Method<&DebugManager::ShowDebugObjects>("ShowDebugObjects")
        .Method<&DebugManager::HideDebugObjects>("HideDebugObjects");
}

void DebugManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

// A touch toggles once, and then not again until all fingers are lifted. With touchCount 3, going
// from 0 to 3 fingers toggles and clears allowTouchToggle; holding 3, or dropping to 2 and back to
// 3, does nothing until a frame counts 0. Without this latch the displays would flip on every
// frame of the touch. The key has no part in it.
void DebugManager::OnFrame() {
    const bool touched = allowTouchToggle && Input::TouchCount() == touchCount;
    if (touched || Input::KeyDown(key)) Toggle();
    allowTouchToggle = Input::TouchCount() == 0 || (allowTouchToggle && !touched);
}

// The first object to claim a key keeps it. A second one with the same key, which includes two
// left at KeyCode::None, is logged and stays outside the manager's control.
void DebugManager::Register(const DebugObject& debugObj) {
    if (debugMapping.emplace(debugObj.ToggleKey(), debugObj.RegisteredObject()).second) return;
    EngineLog::Error("Already Mapped the KeyCode : " + EnumName(debugObj.ToggleKey()));
}

void DebugManager::UnRegister(const DebugObject& debugObj) {
    const auto entry = debugMapping.find(debugObj.ToggleKey());
    if (entry == debugMapping.end()) {
        EngineLog::Error("Keycode : " + EnumName(debugObj.ToggleKey()) + " was never mapped to a debug object");
    } else if (entry->second == debugObj.RegisteredObject()) {
        // Reached only for the object that holds the key, so destroying a display that was turned
        // down as a duplicate leaves the first one registered.
        debugMapping.erase(entry);
    }
    CheckOnActiveDebugObjects();
}

// Recording the state here keeps Toggle right after ShowDebugObjects or HideDebugObjects: it
// reverses whichever was asked for last.
void DebugManager::Show(bool shown) {
    toggle = shown;
    for (const auto& [identifier, display] : debugMapping) display->SetActive(shown);
    CheckOnActiveDebugObjects();
}

bool DebugManager::CheckOnActiveDebugObjects() {
    // An object that is active itself but lies under an inactive parent can't be seen, so it
    // doesn't count.
    const auto isOn = [](const auto& entry) { return entry.second && entry.second->ActiveInHierarchy(); };
    const bool any = std::ranges::any_of(debugMapping, isOn);
    modalBacking->SetActive(any);
    return any;
}

TARNEX_REGISTER(DebugObject);

void DebugObject::Describe(Type<DebugObject>& type) {
    type.Field<&DebugObject::registerChild>("registerChild")
        .Field<&DebugObject::childObject>("childObject")
        .Field<&DebugObject::toggleKey>("toggleKey");
}

void DebugObject::OnCreate() {
    ZBBehaviour::OnCreate();
    // The order matters: Register reads registeredObject, so that is set first. debugManager is
    // set only past the null check, so an object that never registered has none, and OnDestroy
    // then skips UnRegister, which would log an error for an unknown key.
    Singletons().Depend<DebugManager>(this, [this](const Ref<DebugManager>& manager) {
        registeredObject = registerChild ? childObject : &GetObject();
        if (!registeredObject) return EngineLog::Error("Trying to register a child which is null");
        debugManager = manager;
        manager->Register(*this);
    });
}

void DebugObject::OnDestroy() {
    if (debugManager) debugManager->UnRegister(*this);
}

TARNEX_REGISTER(FormatDisplay);
TARNEX_REGISTER(IncomeDisplay);
TARNEX_REGISTER(MapDisplay);
TARNEX_REGISTER(BuildHashDisplay);

void FormatDisplay::Describe(Type<FormatDisplay>& type) {
    type.ComponentRef<&FormatDisplay::text>("text").Method<&FormatDisplay::SetFormatText>("SetFormatText");
}

void FormatDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    formatText = text->Text();
}

// Always starts from the template, since the label itself has lost its "{0}" after the first call.
// "Map: {0}" with "Desert" gives "Map: Desert"; a template without "{0}" shows unchanged.
void FormatDisplay::SetFormatText(std::string_view value) { text->SetText(ReplaceAll(formatText, "{0}", value)); }

void BuildHashDisplay::OnCreate() {
    FormatDisplay::OnCreate();
    SetFormatText(BuildDescription());
}

// A file that can't be read and one that holds only white space both give "unknown". Trimming also
// drops a line break at the end, which would otherwise reach the labels.
std::string BuildDescription() {
    const std::string description = Trim(ReadFile(Paths::Baked() / "commit").value_or(""));
    return description.empty() ? "unknown" : description;
}

// The player is looked up on enabling only, while OnFrame reads the increment anew each frame and
// shows "n/a" as long as there is no currency component.
void IncomeDisplay::OnEnable() {
    if (const auto player = Singletons().TryGet<LocalPlayer>()) currency = player->GetComponent<SyncCurrency>();
}

void IncomeDisplay::OnFrame() { SetFormatText(currency ? NumberToString(currency->Increment()) : "n/a"); }

// With a selector, the label keeps its present text until the next map spawns.
void MapDisplay::OnEnable() {
    const Ref<MapSelector> selector = Singletons().TryGet<MapSelector>();
    if (!selector) return SetFormatText("n/a");
    selector->OnMapSpawned.Add(this, [this](const Ref<Object>& map) { SetFormatText(map->Name()); });
}

TARNEX_REGISTER(FpsDisplay);

void FpsDisplay::Describe(Type<FpsDisplay>& type) { type.ComponentRef<&FpsDisplay::text>("text"); }

void FpsDisplay::OnFrame() {
    average.AddSample(Time::RealDelta());
    // The average counts its start value of 0 as one more sample.
    const float seconds = average.Average() * (kSamples + 1) / kSamples;
    // An average of 0.02 seconds gives 50 FPS and "20.000" ms. DivideOrZero covers an average of
    // 0, which has no frame rate.
    text->SetText(
        LogFormatter::Format("%FPS (%ms)", ZBMath::Round(DivideOrZero(1, seconds)), Printf("%.3f", seconds * 1000)));
}

TARNEX_REGISTER(NetworkAddressDisplay);

void NetworkAddressDisplay::Describe(Type<NetworkAddressDisplay>& type) {
    type.Field<&NetworkAddressDisplay::displayWho>("displayWho").ComponentRef<&NetworkAddressDisplay::text>("text");
}

void NetworkAddressDisplay::OnEnable() {
    if (!Engine::Flags().development) return;
    if (displayWho == NetworkConnection::Client) {
        LogInfo("Network Address: %", Device::NetworkAddress());
        return text->SetText("client: " + Device::NetworkAddress());
    }
    const Ref<NetworkingManager> network = NetworkingManager::Instance();
    if (!network) return text->SetText("server: n/a");
    // The server's address is read when the connection is made, not on enabling, so the label
    // shows the one in use at that moment.
    network->OnClientConnectedEvent.Add(this, [this, network] {
        LogInfo("Server Address: %", network->address);
        text->SetText("server: " + network->address);
    });
}

}  // namespace tarnex

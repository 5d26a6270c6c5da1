/*
 * Has the backend open the player's crates and reveals what was in them. OpenCrates shows the
 * crate if asked, sends the queued actions, and once the last outstanding batch is through, a
 * single openCrates call goes out. Its answer is granted to the local player, handed to the
 * revealer and recorded, after which the crates leave the local inventory; a failure hides the
 * screen instead. On creation the opener also picks up crates that were left unopened. Apart from
 * this, CratesMenuNotification keeps the count on the menu button current.
 */
#include "metagame/crates/crate_opener.h"

#include "base/json_record.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/crates/crate_slot.h"
#include "metagame/crates/free_crates.h"
#include "metagame/crates/vip_manager.h"
#include "metagame/metagame_system.h"
#include "metagame_rules/actions/reward_actions.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/crate_definition.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/model/player_records.h"
#include "metagame_rules/protocol/client_calls.h"
#include "metagame_ui/crates/crate_revealer.h"
#include "metagame_ui/shell/menu.h"
#include "platform/playfab_http.h"
#include "startup/backend/versioned_cloud_script.h"

namespace tarnex {
namespace {

struct OpenCrateRequest : TarnexMetagame::CloudScriptRequest {
    Json ToJson() const override {
        Json json = CloudScriptRequest::ToJson();
        json.Set("Debug", Debug);
        json.Set("Verbose", Verbose);
        return json;
    }

    bool Debug = false;
    bool Verbose = false;
};

}  // namespace

TARNEX_REGISTER(CrateOpener);

void CrateOpener::Describe(Type<CrateOpener>& type) {
    type.Field<&CrateOpener::debug>("debug")
        .Field<&CrateOpener::verbose>("verbose")
        .Field<&CrateOpener::revealer>("revealer")
        .SingletonRef<&CrateOpener::versionedCloudScript>("versionedCloudScript");
}

// Needs a loaded player: OpenAvailableCrates reads ClientPlayerLoader::Player() without a null
// check.
void CrateOpener::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    VIPManager::TryGetVIPCrate();
    OpenAvailableCrates();
}

// Compares with the Type of the definitions, not with their keys, since the map is keyed by a
// slot's Key() and an item carries just the type. Hence the scan.
bool CrateOpener::IsCrate(const TarnexMetagame::EntityItem& item) {
    return std::ranges::any_of(ClientPlayerLoader::Player()->TitleData->Crates,
                               [&](const auto& entry) { return entry.second.Type == item.ItemId; });
}

// Shows the first crate found and asks once, even if there are several, because the one backend
// call opens them all.
void CrateOpener::OpenAvailableCrates() {
    const auto crate = ClientPlayerLoader::Player()->UserInventory.Find(IsCrate);
    if (!crate) return;
    LogWarning("Opening crate because we forgot something: %", crate->ItemInstanceId);
    OpenCrates(crate->ItemId, true);
}

void CrateOpener::OpenCrates(const std::string& crateId, bool show) {
    if (show) ShowCrateScreen(crateId);
    // Counted before the queue is sent, so a callback that came at once would still find its own
    // opening in the count.
    ++waitingOpenings;
    Singletons().Get<MetagameSystem>()->SendQueueASAP({this, [this] { OnQueueSent(); }});
}

void CrateOpener::ShowCrateScreen(const std::string& crateId) { revealer->ShowScreen(crateId); }

void CrateOpener::HideCrateScreen() { revealer->HideScreen(); }

// One call opens every crate that the backend holds, so a second, even for a crate that travelled in a later batch,
// could find its crate opened by the first and come back empty, which the reveal takes for broken loot.
void CrateOpener::OnQueueSent() {
    // With two openings under way the count is 2: the first batch to arrive lowers it to 1 and
    // does nothing, the second reaches 0 and makes the call for both.
    if (--waitingOpenings == 0) OpenCratesNow();
}

void CrateOpener::OpenCratesNow() {
    OpenCrateRequest parameter;
    parameter.Debug = debug;
    parameter.Verbose = verbose;
    ExecuteCloudScriptRequest request{
        .FunctionName = "openCrates", .FunctionParameter = parameter.ToJson(), .GeneratePlayStreamEvent = true};
    request.Critical = true;
    versionedCloudScript->ExecuteCloudScript(std::move(request), {this, &CrateOpener::OnResult},
                                             {this, [this](const PlayFabError& error) { OnFailure(error.ToJson()); }});
}

void CrateOpener::OnResult(const ExecuteCloudScriptResult& result) {
    // The call can go through while the script itself fails, so both kinds of error end in
    // OnFailure. The crates then stay in the local inventory, where OpenAvailableCrates can find
    // them again.
    if (result.Error) return OnFailure(json_record::Write(*result.Error));

    const auto loot = TarnexMetagame::LootGrants::FromJson(result.FunctionResult);
    Singletons().Get<MetagameSystem>()->ExecuteClientAction(
        std::make_shared<TarnexMetagame::GrantRewardsAction>(loot.ItemGrants, loot.CurrencyGrants, "", ""));
    revealer->SetLootData(loot);
    Singletons().Get<BIManager>()->RecordCratesOpened(loot.OpenedCrates, loot);

    // The backend has opened them all, so all of them go, not just the one on show. Any left here
    // would be taken for forgotten by OpenAvailableCrates.
    auto& inventory = ClientPlayerLoader::Player()->UserInventory;
    while (const auto crate = inventory.Find(IsCrate)) inventory.Remove(crate);
}

void CrateOpener::OnFailure(const Json& error) {
    HideCrateScreen();
    LogError("Error : %", error);
}

TARNEX_REGISTER(CratesMenuNotification);

void CratesMenuNotification::Describe(Type<CratesMenuNotification>& type) {
    type.Field<&CratesMenuNotification::buttonRef>("buttonRef");
}

// The button takes changes, not totals: going from 1 ready crate to 3 adds 2, and from 3 to 0 adds
// -3. The exchange stores the new count as it compares, so a frame without a change adds nothing.
void CratesMenuNotification::OnFrame() {
    const int ready = CrateSlotManager::GetNumCratesReady() + (VideoCrate::IsSupplyCrateReady() ? 1 : 0) +
                      (PlanetCrate::IsPlanetCrateReady() ? 1 : 0);
    if (const int change = ready - std::exchange(lastNumReadyCrates, ready))
        buttonRef->Button->AddNotifications(change);
}

}  // namespace tarnex

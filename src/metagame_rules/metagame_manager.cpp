/*
 * Runs batches of actions against one player, whose object the manager shares with its systems.
 * The constructor creates the systems and hands them the player, and each batch hands it over
 * again before its first action. Every action then has its time stamp handled before Execute runs,
 * since the rules compare deadlines with that stamp.
 */
#include "metagame_rules/metagame_manager.h"

#include "base/error.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/systems.h"

namespace tarnex::TarnexMetagame {

MetagameManager::MetagameManager(std::shared_ptr<Player> player) : player(std::move(player)) {
    Logger::Assert(this->player != nullptr, "");
    systems.push_back(std::make_unique<XpRewardSystem>());
    systems.push_back(std::make_unique<PlayerLevelingSystem>());
    UpdateSystems();
}

// Defined here because the header only declares MetagameSystem, and destroying the unique_ptrs
// needs the complete type.
MetagameManager::~MetagameManager() = default;

void MetagameManager::UpdateSystems() {
    for (const auto& system : systems) system->UpdatePlayer(player);
}

int MetagameManager::ExecuteActionQueue(const ActionList& actions) {
    try {
        UpdateSystems();
    } catch (const std::exception& error) {
        // A failing system is logged and keeps the later systems from being updated, but the batch
        // still runs.
        Logger::LogError(std::string("Error in system ") + error.what());
    }

    int succeeded = 0;
    // If the first of four actions throws, the second succeeds and the third is refused, the
    // result is 1 and the fourth never runs. The count therefore does not tell which actions
    // succeeded.
    for (const auto& action : actions) {
        Logger::LogInfo("Executing " + action->Type);
        try {
            ValidateActionTime(*action);
            const std::string refusal = action->Execute(*player);
            if (!refusal.empty()) {
                Logger::LogError(action->Type + " Failed! - " + refusal);
                break;
            }
            ++succeeded;
        } catch (const std::exception& error) {
            Logger::LogException("(" + action->Type + ")", error);
        }
    }
    return succeeded;
}

void MetagameManager::ValidateActionTime(MetagameAction& action) const {
    const DevOptions& options = player->UserReadOnlyData.DevOptions.Value;
    if (options.UseServerTime) {
        // Overwrites the stamp in the action itself, so Execute sees the server's time as well.
        // This option wins when both are set.
        action.TimeStamp = TimeUtil::GetTime();
        Logger::LogInfo("Using server time! " + std::to_string(action.TimeStamp));
    } else if (options.UseClientTime) {
        Logger::LogInfo("Using client time without validation! " + std::to_string(action.TimeStamp));
        return;
    }
    // Zero stands for a stamp that was never filled in, and gets its own message ahead of the
    // general range check.
    Check(action.TimeStamp != 0,
          "Timestamp was zero! You probably forgot to call the Setup(data) method in your action. "
          "Check out the ExampleAction for reference.");
    if (TimeUtil::TimeIsApproximately(*player, action.TimeStamp)) return;
    Fail(action.Type + " Failed! - Timestamp was too far off! Server time: " + std::to_string(TimeUtil::GetTime()) +
         " client time: " + std::to_string(action.TimeStamp));
}

}  // namespace tarnex::TarnexMetagame

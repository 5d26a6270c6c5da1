#pragma once

#include "metagame_rules/actions/metagame_action.h"

namespace tarnex::TarnexMetagame {

class MetagameSystem;

/// Applies actions to one player. Keep one at a time per player: each grants the XP for an upgrade.
class MetagameManager {
public:
    explicit MetagameManager(std::shared_ptr<Player> player);
    ~MetagameManager();

    /// Runs the actions in order and returns how many succeeded. A refusal ends the batch; an exception, such as that
    /// for a bad time stamp, ends only its action and leaves what that had changed. Both are logged.
    int ExecuteActionQueue(const ActionList& actions);

private:
    void UpdateSystems();
    void ValidateActionTime(MetagameAction& action) const;

    std::shared_ptr<Player> player;
    std::vector<std::unique_ptr<MetagameSystem>> systems;
};

}  // namespace tarnex::TarnexMetagame

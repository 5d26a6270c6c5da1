#pragma once

#include "battle/entities/team.h"

namespace tarnex {

class VisualSpine;

/// Gives every skeleton of its object the skin of its side, or one fixed skin.
class SpineSkinSetter final : public ZBNetworkBehaviour {
public:
    static void Describe(Type<SpineSkinSetter>& type);

    /// A skeleton without that skin gets its default one.
    void SetSkin();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnOwnershipSet(Ownership ownership);

    Ref<TeamProxy> teamProxy;
    std::vector<Ref<VisualSpine>> visualSpines;
    bool setBasedOnTeam = true;
    std::string friendlySkin = "friendly";
    std::string enemySkin = "enemy";
    std::string specificSkin = "default";
};

}  // namespace tarnex

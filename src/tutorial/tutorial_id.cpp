/*
 * Binds the fields of a campaign battle to the names that the type system knows them by, and turns
 * a battle back into its position in the campaign's list.
 */
#include "tutorial/tutorial_id.h"

#include "battle/entities/entity_id.h"
#include "battle/entities/players/ai_definitions.h"
#include "battle/match/map/map_selector.h"

namespace tarnex {

TARNEX_REGISTER(TutorialId);
TARNEX_REGISTER(TutorialCollection);

void TutorialId::Describe(Type<TutorialId>& type) {
    type.Field<&TutorialId::Map>("Map")
        .Field<&TutorialId::towers>("towers")
        .Field<&TutorialId::AI>("AI")
        .Field<&TutorialId::AIDeck>("AIDeck")
        .Field<&TutorialId::crateName>("crateName")
        .Field<&TutorialId::crateVarient>("crateVarient")
        .Field<&TutorialId::grantReward>("grantReward")
        .Field<&TutorialId::DoRoundTimer>("DoRoundTimer")
        .Field<&TutorialId::DoMusic>("DoMusic");
}

int TutorialCollection::IndexOf(const Ref<TutorialId>& campaign) const {
    const auto found =
        std::ranges::find_if(Tutorials(), [&](const auto& listed) { return AreEqual(listed, campaign); });
    // Checked before the subtraction, since a miss would come out as the list's size: with three
    // battles the last one gives 2, and an unlisted one would give 3.
    ZBLog::Assert(found != Tutorials().end(), "Unable to find % in campaign list!", campaign->Name());
    return static_cast<int>(found - Tutorials().begin());
}

}  // namespace tarnex

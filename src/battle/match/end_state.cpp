/*
 * Condenses a match into one line of text: star counts, health by network id, and a summary of the
 * destructible ground. Details that may differ between peers without mattering, such as fractions
 * of health and the order of pieces, are rounded or sorted away first.
 */
#include "battle/match/end_state.h"

#include <algorithm>
#include <cmath>

#include "base/digest.h"
#include "base/strings.h"
#include "battle/entities/health.h"
#include "battle/match/star_manager.h"
#include "battle/match/terrain/carve_destructible.h"
#include "engine/net/net_registry.h"
#include "foundation/singletons.h"

namespace tarnex {

std::string DescribeMatchState() {
    std::string line = "stars ";
    if (const auto stars = Singletons::MainInstance().TryGet<StarManager>()) {
        line += std::to_string(stars->TeamOneCount()) + ":" + std::to_string(stars->TeamTwoCount());
    } else {
        line += "none";
    }

    // By network id, which both sides share.
    line += ", health";
    for (const auto& [id, entry] : NetRegistry::Spawned()) {
        if (!entry.object) continue;
        const Ref<Health> health = entry.object->GetComponent<Health>();
        // Rounded to a whole number, so 99.6 and 100.2 both print as 100.
        if (health) line += " " + std::to_string(id) + "=" + std::to_string(std::lround(health->CurrentHealth()));
    }

    // Pieces of ground are made in a different order on each side, and those that fall come to rest apart.
    std::vector<int> pieces;
    for (const Ref<CarveDestructible>& piece : CarveDestructible::AllDestructibles()) {
        if (piece) pieces.push_back(piece->AlphaCount());
    }
    // Pieces of 30 and 10 on one peer and of 10 and 30 on another both become "10 30 ", and so
    // give the same digest.
    std::ranges::sort(pieces);
    std::string counts;
    long long solid = 0;
    for (const int count : pieces) {
        counts += std::to_string(count) + " ";
        solid += count;
    }
    return line + ", ground " + std::to_string(pieces.size()) + " pieces " + std::to_string(solid) + " solid " +
           Digest(counts).substr(0, 12);
}

}  // namespace tarnex

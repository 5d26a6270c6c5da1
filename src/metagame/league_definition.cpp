/*
 * Registers the two league assets and describes their fields by name. The names are string
 * literals, so renaming a C++ member leaves the described name unchanged until the literal is
 * edited too.
 */
#include "metagame/league_definition.h"

#include "battle/match/map/map_selector.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"

namespace tarnex {

TARNEX_REGISTER(LeagueDefinition);

void LeagueDefinition::Describe(Type<LeagueDefinition>& type) {
    type.Field<&LeagueDefinition::Name>("Name")
        .Field<&LeagueDefinition::LeagueSprite>("LeagueSprite")
        .Field<&LeagueDefinition::UnlockedMaps>("UnlockedMaps");
}

TARNEX_REGISTER(LeagueCollection);

void LeagueCollection::Describe(Type<LeagueCollection>& type) { type.Field<&LeagueCollection::Leagues>("Leagues"); }

}  // namespace tarnex

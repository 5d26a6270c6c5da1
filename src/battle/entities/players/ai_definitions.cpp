#include "battle/entities/players/ai_definitions.h"

#include "battle/entities/entity_id.h"

namespace tarnex {

TARNEX_REGISTER(ScriptedAiBehaviour);
TARNEX_REGISTER(AiDeckDefinition);

void AiDeckDefinition::Describe(Type<AiDeckDefinition>& type) { type.Field<&AiDeckDefinition::ids>("ids"); }

}  // namespace tarnex

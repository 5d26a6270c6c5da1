#pragma once

#include <memory>
#include <string>

#include "base/ordered_map.h"

namespace tarnex {

class Entity;
class EntityId;

/// Shared, because hands, decks and screens keep their records when the database loads another player.
using EntityPtr = std::shared_ptr<Entity>;
/// By the kind's id.
using EntityMap = OrderedMap<std::string, EntityPtr>;

}  // namespace tarnex

#pragma once

#include <type_traits>

namespace tarnex {

/// Says which concern a component belongs to, for whoever reads or searches the code: a component declares
/// `using Filters = ComponentFilters<EntityTag, InputTag>;`. Nothing reads them at run time.
struct ComponentFilterAttribute {};

struct AbilityTag : ComponentFilterAttribute {};
struct AnalyticsTag : ComponentFilterAttribute {};
struct DeveloperCheatTag : ComponentFilterAttribute {};
struct DisplayTag : ComponentFilterAttribute {};
struct EntityDataTag : ComponentFilterAttribute {};
struct EntityTag : ComponentFilterAttribute {};
struct InputTag : ComponentFilterAttribute {};
struct MotionTag : ComponentFilterAttribute {};
struct ObjectBuildingTag : ComponentFilterAttribute {};
struct PlayerTag : ComponentFilterAttribute {};
struct StatLoadingTag : ComponentFilterAttribute {};
struct UtilityTag : ComponentFilterAttribute {};

template <class... Tags>
    requires(std::is_base_of_v<ComponentFilterAttribute, Tags> && ...)
struct ComponentFilters {};

}  // namespace tarnex

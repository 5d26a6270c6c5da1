/*
 * Looks up a card's stat by name and picks its value for a level, staying at the last value past
 * the end.
 */
#include "metagame_rules/model/entity_definition.h"

#include <algorithm>

#include "base/error.h"
#include "metagame_rules/host.h"

namespace tarnex::TarnexMetagame {

float EntityStatsUtil::Evaluate(std::string_view debugID, std::span<const float> values, int index) {
    if (values.empty()) Fail(std::string(debugID) + " has no level entries!");
    return At(values, std::min<std::int64_t>(index, std::ssize(values) - 1));
}

// `Length` is one past the end, so `Evaluate` gives the last value for `Max`, and an empty list
// throws. `Max` must stay declared before `debugID`, whose initializer moves the parameter away.
StatsWrapper::StatsWrapper(std::string debugID, std::span<const float> values)
    : Values(values),
      Length(static_cast<int>(values.size())),
      Max(EntityStatsUtil::Evaluate(debugID, values, Length)),
      debugID(std::move(debugID)) {}

// With the values 10 and 20, level 1 gives 10 and level 3 gives 20. Subtracting in 64 bits can't
// overflow.
float StatsWrapper::ByLevel(int level) const { return Evaluate(MathI::Narrow(std::int64_t{level} - 1)); }

float StatsWrapper::Evaluate(int index) const { return EntityStatsUtil::Evaluate(debugID, Values, index); }

StatsWrapper StringEntityStats::Get(const std::string& stat) const {
    const auto* values = Find(stat);
    if (!values) Fail("Can't find " + stat);
    return {stat, *values};
}

}  // namespace tarnex::TarnexMetagame

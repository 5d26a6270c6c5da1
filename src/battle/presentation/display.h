#pragma once

#include "foundation/zb_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

/// The base of what is shown in the world beside a battle object. An override of OnStart calls this one first.
class Display : public ZBBehaviour {
    using Filters = ComponentFilters<DisplayTag>;

public:
    /// From the start on: the networked object that this belongs to.
    Ref<Object> Root;

protected:
    void OnStart() override;
};

}  // namespace tarnex

#pragma once

#include "foundation/zb_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

/// On a client, the service that stands for its player object: the only one that it is ever sent.
class LocalPlayer : public SingletonBehaviour {
    using Filters = ComponentFilters<PlayerTag>;

private:
    void OnCreate() override;
    void OnDestroy() override;
};

/// The same for its user object. It registers once that knows its player object.
class LocalUser : public SingletonBehaviour {
private:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace tarnex

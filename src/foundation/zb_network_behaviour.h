#pragma once

#include "engine/net/net_component.h"
#include "engine/net/net_manager.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

/// The base of the game's networked components.
class ZBNetworkBehaviour : public ZBComponent<NetComponent> {};

/// Fills its references each time it is enabled, not on creation.
class ZBNetworkManager : public NetManager, public IZBComponent {
protected:
    void OnEnable() override {
        NetManager::OnEnable();
        ComponentRef::CheckComponentRefs(*this);
        ComponentRef::SetComponentRefs(*this);
    }

private:
    [[nodiscard]] const Component& AsComponent() const final { return *this; }
};

}  // namespace tarnex

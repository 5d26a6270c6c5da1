#pragma once

#include <string>
#include <vector>

#include "battle/towers/building/entity_builder.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class BootstrapId;
class Bootstrapper;
class EntityId;
class HologramPlatform;
class HologramScannerSync;
class Material;
class Renderer;
struct TrackEntry;

/// On a drone: drops the scaffold on the entity that it has reached.
class HologramBuilder : public ZBBehaviour {
public:
    static void Describe(Type<HologramBuilder>& type);

    void SetCommand(const BuildCommand& order) { command = order; }
    void Drop();

private:
    Ref<HologramPlatform> platformPrefab;
    /// Kinds that are built without one.
    std::vector<Ref<EntityId>> blacklist;
    BuildCommand command;
};

/// The scaffold around an entity that is being built. Its animation is stretched over the build time.
class HologramPlatform : public ZBBehaviour {
public:
    static void Describe(Type<HologramPlatform>& type);

    void Drop(const Ref<Object>& entity);

private:
    void SpineEvent(TrackEntry& entry, std::string_view name);
    Sequence Disappear();

    Ref<WorldSkeleton> anim;
    std::string dropAnimation;
    Ref<Object> scannerBar;
    Vec2 offset{0, 2.5f};
    Ref<Stat> buildTimeStat;
    std::string startEvent;
    std::string peakEvent;
    std::string endEvent;
    Ref<HologramScannerSync> scanner;
    Ref<Object> target;
};

/// Marks a skeleton that takes part in the scan.
class HologramScanner : public ZBBehaviour {
public:
    static void Describe(Type<HologramScanner>& type);

    [[nodiscard]] const Ref<Renderer>& Render() const { return render; }

private:
    Ref<Renderer> render;
};

/// Draws an entity as a hologram above the scaffold's scan line.
class HologramScannerSync : public ZBNetworkBehaviour {
public:
    static void Describe(Type<HologramScannerSync>& type);

    void StartScanner(const Ref<Object>& bar);
    void EndScan();
    /// The line has reached the top, and the entity stays solid while it sinks back.
    void FlipScan() { flipped = true; }

private:
    struct Scanned {
        Ref<Renderer> renderer;
        Ref<Material> usualMaterial;
    };

    void OnLateFrame() override;

    Ref<Material> hologramMaterial;
    Ref<BootstrapId> visualId;
    Ref<Bootstrapper> boot;
    std::vector<Scanned> scanned;
    Ref<Object> scannerBar;
    bool flipped = false;
};

}  // namespace tarnex

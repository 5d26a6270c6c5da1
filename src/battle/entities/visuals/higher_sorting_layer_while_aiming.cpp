/*
 * Moves chosen children of a tower to another sorting layer while its aimer shows the arc, and
 * back afterwards. The subscription to OnShowArc is taken on enable and dropped on disable.
 * Children are looked up by id at each event, so no references to them are held in between.
 */
#include "battle/entities/bootstrapper.h"
#include "battle/towers/aiming/aimer.h"
#include "engine/graphics/renderer.h"

namespace tarnex {

/// Draws a tower above its neighbours while its trajectory is shown.
class HigherSortingLayerWhileAiming : public ZBBehaviour {
public:
    static void Describe(Type<HigherSortingLayerWhileAiming>& type) {
        using Self = HigherSortingLayerWhileAiming;
        type.Field<&Self::selectedTowerLayerName>("selectedTowerLayerName")
            .Field<&Self::defaultLayerName>("defaultLayerName")
            .Field<&Self::bootstrapIds>("bootstrapIds")
            .ComponentRef<&Self::boot>("boot")
            .ComponentRef<&Self::aimer>("aimer");
    }

private:
    void OnEnable() override { aimer->OnShowArc += {this, &HigherSortingLayerWhileAiming::OnShowArc}; }
    void OnDisable() override { aimer->OnShowArc -= {this, &HigherSortingLayerWhileAiming::OnShowArc}; }

    void OnShowArc(bool pressed) {
        for (const Ref<BootstrapId>& id : bootstrapIds) {
            // TryGet may come back empty, and such an id is skipped so that the remaining children
            // still change layer.
            const Ref<Object> child = boot->TryGet(id);
            if (!child) continue;
            // Hiding the arc applies defaultLayerName, not the layer the child had before, so that
            // field has to match its usual layer.
            child->GetComponent<SortingGroup>(Reach::Children)
                ->SetSortingLayer(pressed ? selectedTowerLayerName : defaultLayerName);
        }
    }

    std::string selectedTowerLayerName = "TowerSelected";
    std::string defaultLayerName = "Default";
    std::vector<Ref<BootstrapId>> bootstrapIds;
    Ref<Bootstrapper> boot;
    Ref<Aimer> aimer;
};

TARNEX_REGISTER(HigherSortingLayerWhileAiming);

}  // namespace tarnex

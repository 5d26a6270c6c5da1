/*
 * Lights the flames in front of and behind a ship on clients, and plays their ending when the
 * match ends. ShowEffect on the server only sends an RPC, whose handler calls ShowEffect again on
 * the receiving side, where the prefab is spawned. The two skeletons are kept in fg and bg for
 * OnMatchEnd.
 */
#include "battle/entities/visuals/ship_burn_effect.h"

#include "battle/match/game_life_cycle.h"
#include "engine/animation/world_skeleton.h"

namespace tarnex {

TARNEX_REGISTER(ShipBurnEffect);
TARNEX_REGISTER(ShipBurnSpineWrapper);

void ShipBurnEffect::Describe(Type<ShipBurnEffect>& type) {
    type.Field<&ShipBurnEffect::visualId>("visualId")
        .Field<&ShipBurnEffect::fireEffectPrefab>("fireEffectPrefab")
        .ComponentRef<&ShipBurnEffect::boot>("boot");
    Networked(type).Rpc<&ShipBurnEffect::RpcShowEffect>("RpcShowEffect");
}

void ShipBurnEffect::OnStart() {
    if (NetClient::Active()) Singletons().Get<GameLifeCycle>()->OnMatchEnd += {this, &ShipBurnEffect::OnMatchEnd};
}

void ShipBurnEffect::ShowEffect() {
    if (NetServer::Active()) return Send<&ShipBurnEffect::RpcShowEffect>();
    const auto fire = Instantiate(fireEffectPrefab, boot->Get(visualId))->GetComponent<ShipBurnSpineWrapper>();
    fg = fire->FG;
    bg = fire->BG;
    for (const auto& flames : {fg, bg}) {
        flames->Initialize(true);
        if (flames->HasAnimation("FireStart")) flames->SetAnimation("FireStart", false);
        // Queued rather than set, so that FireStart plays out before the loop takes over.
        if (flames->HasAnimation("FireLoop")) flames->AddAnimation("FireLoop", true);
    }
}

void ShipBurnEffect::OnMatchEnd() {
    for (const auto& flames : {fg, bg}) {
        // Both references are empty on a ship that never burned, and the match end then passes it
        // by.
        if (flames && flames->HasAnimation("FireEnd")) flames->SetAnimation("FireEnd", false);
    }
}

void ShipBurnSpineWrapper::Describe(Type<ShipBurnSpineWrapper>& type) {
    type.Field<&ShipBurnSpineWrapper::FG>("FG").Field<&ShipBurnSpineWrapper::BG>("BG");
}

}  // namespace tarnex

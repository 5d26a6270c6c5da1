/*
 * Shows ice on a tower while its freeze lasts, and on the server adds the freeze to the ability's
 * cooldown. Bootstrap builds the ice once the tower's visual exists. Freeze runs on the server
 * and, through RpcFreeze, on the clients; each peer then counts the time down and plays the build
 * and thaw animations by itself.
 */
#include "battle/entities/freezeable.h"

#include <utility>

#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/displays/spine_player.h"
#include "battle/towers/ground/ground_checker.h"
#include "battle/towers/passives/enabler.h"
#include "services/animation/spine_animation_state.h"
#include "services/animation/spine_components.h"

namespace tarnex {

TARNEX_REGISTER(Freezeable);

void Freezeable::Describe(Type<Freezeable>& type) {
    type.Field<&Freezeable::visualId>("visualId")
        .Field<&Freezeable::freezeVisualId>("freezeVisualId")
        .Field<&Freezeable::freezeVisualPrefab>("freezeVisualPrefab")
        .ComponentRef<&Freezeable::ability>("ability")
        .ComponentRef<&Freezeable::enabler>("enabler")
        .Field<&Freezeable::freezeBuildState>("freezeBuildState")
        .Field<&Freezeable::endFreezeState>("endFreezeState")
        .Field<&Freezeable::timeBeforeTriggerEndFreeze>("timeBeforeTriggerEndFreeze");
    Networked(type).Rpc<&Freezeable::RpcFreeze>("RpcFreeze");
}

void Freezeable::Bootstrap(Bootstrapper& boot) {
    boot.Depend(visualId,
                {this, [this, &boot](const Ref<Object>& visual) {
                     freezeVisual = Instantiate(freezeVisualPrefab, visual);
                     freezeVisual->SetUp({0, static_cast<float>(GetComponent<GroundChecker>()->Direction()), 0});
                     spineColouring = freezeVisual->GetComponent<SpineColouring>();
                     spinePlayer = freezeVisual->GetComponent<SpinePlayer>();
                     boot.Register(freezeVisualId, freezeVisual);
                 }});
}

void Freezeable::Freeze(float time) {
    // Stopping the old sequence skips its final reset, so curFreezeTime keeps what was left: 3
    // more seconds on a freeze with 2 left make 5.
    freezeCoroutine.Stop();
    freezeCoroutine = StartSequence(FreezeCoroutine(time));
    // After the cooldown's own message: a client thaws as soon as it sees no cooldown.
    if (NetServer::Active()) Send<&Freezeable::RpcFreeze>(time);
}

Sequence Freezeable::FreezeCoroutine(float time) {
    enabler->SetActive(freezeVisual, true);
    // The ice of a tower that this peer doesn't show yet has no skeleton until the tower comes into view; it then
    // plays what it would have played by then.
    Ref<SpineAnimationState> unplayed = freezeBuildState;
    const auto playWhenShown = [&] {
        // A state stays in unplayed until the skeleton exists; the exchange below then empties it,
        // so that it plays once.
        if (!unplayed || !spinePlayer || !spinePlayer->IsCreated()) return;
        spinePlayer->SetAnimation(std::exchange(unplayed, nullptr));
        if (spineColouring) spineColouring->color.a = 1;
    };
    playWhenShown();
    curFreezeTime += time;
    if (NetServer::Active()) ability->AddCooldown(time);

    bool triggeredEndFreeze = false;
    // A cooldown that ends early ends the freeze too, whatever is left of curFreezeTime.
    while (curFreezeTime > 0 && ability->CurCooldown() > 0) {
        curFreezeTime -= Time::Delta();
        // The shorter of the two times decides. With a threshold of 3 and a cooldown that lasts
        // longer, a freeze of 5 seconds starts its thaw about 2 seconds in, and one of 2 seconds
        // starts it on the first pass.
        if (!triggeredEndFreeze && std::min(curFreezeTime, ability->TimeLeft()) < timeBeforeTriggerEndFreeze) {
            triggeredEndFreeze = true;
            // Replaces a build state that was never shown, so a tower that comes into view late
            // shows the thaw alone.
            unplayed = endFreezeState;
        }
        playWhenShown();
        co_await NextFrame();
    }
    enabler->SetActive(freezeVisual, false);
    curFreezeTime = 0;
}

}  // namespace tarnex

/*
 * Runs the animation phase over one shared list, which components join through JoinAnimationLoop
 * and leave in the sweep that ends Advance. The listed flag keeps a component from being entered
 * twice. Reset kills the tweens and empties the list.
 */
#include "engine/animation/animation_loop.h"

#include "engine/animation/tween.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

struct AnimatedEntry {
    Ref<Component> component;
    Animated* animated;
};

std::vector<AnimatedEntry>& Entries() {
    static std::vector<AnimatedEntry> entries;
    return entries;
}

const FrameTask kAdvanceAnimation(Phase::Animation, &AnimationLoop::Advance);
const FrameTask kResetAnimation(Phase::Reset, &AnimationLoop::Reset);

}  // namespace

void Animated::JoinAnimationLoop(Component& self) {
    if (!std::exchange(listed, true)) Entries().push_back({self, this});
}

void AnimationLoop::Advance() {
    Tweens::AdvanceAll();
    // The list may grow meanwhile; newcomers are posed in this frame too, so that none is ever drawn unposed.
    for (std::size_t i = 0; i < Entries().size(); ++i) {
        // Copied, because AdvanceFrame may enable other components, and their push_back can move
        // the vector's storage.
        const AnimatedEntry entry = Entries()[i];
        if (!entry.component || !entry.component->IsActiveAndEnabled()) continue;
        const Pin<Component> pin(entry.component);
        try {
            entry.animated->AdvanceFrame();
        } catch (...) {
            LogCurrentException(pin->ToString());
        }
    }
    // For a component that is gone, the animated pointer must not be touched. A disabled one has
    // its flag cleared so that it can join again.
    std::erase_if(Entries(), [](const AnimatedEntry& entry) {
        if (!entry.component) return true;
        entry.animated->listed = entry.component->IsActiveAndEnabled();
        return !entry.animated->listed;
    });
}

void AnimationLoop::Reset() {
    Tweens::KillAll();
    Entries().clear();
}

}  // namespace tarnex

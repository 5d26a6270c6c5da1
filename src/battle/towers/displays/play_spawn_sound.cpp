/*
 * Connects an entity's reveal signal to its sound relay, so that the spawn clip plays at the
 * reveal and not at creation.
 */
#include "battle/towers/building/entity_revealer.h"
#include "services/audio/sound_components.h"

namespace tarnex {

/// Plays a sound when its entity is revealed.
class PlaySpawnSound final : public ZBBehaviour {
public:
    static void Describe(Type<PlaySpawnSound>& type) {
        type.Field<&PlaySpawnSound::spawnClip>("spawnClip")
            .ComponentRef<&PlaySpawnSound::relay>("relay")
            .OptionalRef<&PlaySpawnSound::revealer>("revealer");
    }

private:
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        // The revealer is optional, and on an entity without one this component plays nothing.
        if (revealer) revealer->OnReveal.Add(this, [this] { relay->PlaySound(spawnClip); });
    }

    Ref<PlayableAudioClip> spawnClip;
    Ref<TurretSoundEffectRelay> relay;
    Ref<EntityRevealer> revealer;
};
TARNEX_REGISTER(PlaySpawnSound);

}  // namespace tarnex

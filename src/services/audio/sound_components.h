#pragma once

#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class UiButton;

/// A sound event with a delay in game time. Without an asset of that name, an event's own name stands for it,
/// undelayed.
class PlayableAudioClip final : public ZBScriptableObject {
public:
    static void Describe(Type<PlayableAudioClip>& type);

    std::string ClipId;
    float Delay = 0;

private:
    static Ref<PlayableAudioClip> FromEvent(std::string_view eventName);
    void OnValidate() override;
};

/// Plays an object's sounds, and stops them when it goes. On the server it is silent.
class TurretSoundEffectRelay final : public ZBBehaviour {
public:
    static void Describe(Type<TurretSoundEffectRelay>& type);

    void PlaySound(Ref<PlayableAudioClip> clip);

private:
    struct DelayedSound {
        std::string ClipId;
        float TimeToPlay = 0;
    };

    void OnFrame() override;
    void OnDestroy() override;

    std::vector<DelayedSound> delayedSounds;
};

/// Posts a sound before its first frame, except on the server.
class PostWwiseEvent final : public ZBBehaviour {
public:
    static void Describe(Type<PostWwiseEvent>& type);

    std::string EventId;

private:
    void OnStart() override;
    void OnValidate() override;
};

/// Posts a sound at each click of a button: the one on its object, unless another is named.
class PostWwiseEventButton final : public ZBBehaviour {
public:
    static void Describe(Type<PostWwiseEventButton>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;
    void Post();

    std::string eventId;
    Ref<UiButton> button;
};

}  // namespace tarnex

/*
 * Components and an asset that turn game events into posts to AudioManager. A clip names a sound
 * event and may delay it; the relay posts undelayed clips at once and keeps the others in a list
 * that it checks each frame. The other two components post one fixed event, at start or at a
 * button's click. Event names are checked against the sound engine when the objects are validated.
 */
#include "services/audio/sound_components.h"

#include "engine/canvas/controls.h"
#include "engine/net/net_server.h"
#include "services/audio/audio_manager.h"
#include "utilities/collections.h"

namespace tarnex {
namespace {

void CheckSoundEvent(const std::string& name) {
    ZBLog::Assert(SoundEngine::HasEvent(name), "there is no sound event \"%\"", name);
}

}  // namespace

TARNEX_REGISTER(PlayableAudioClip);

void PlayableAudioClip::Describe(Type<PlayableAudioClip>& type) {
    type.Field<&PlayableAudioClip::ClipId>("ClipId")
        .Field<&PlayableAudioClip::Delay>("Delay")
        .Source<&PlayableAudioClip::FromEvent>();
}

Ref<PlayableAudioClip> PlayableAudioClip::FromEvent(std::string_view eventName) {
    // An unknown name gives no clip, so a misspelt event is not hidden behind an asset that can't
    // play.
    if (!SoundEngine::HasEvent(eventName)) return nullptr;
    Ref<PlayableAudioClip> clip = Assets::Create<PlayableAudioClip>(std::string(eventName));
    clip->ClipId = eventName;
    return clip;
}

void PlayableAudioClip::OnValidate() { CheckSoundEvent(ClipId); }

TARNEX_REGISTER(TurretSoundEffectRelay);

void TurretSoundEffectRelay::Describe(Type<TurretSoundEffectRelay>& type) {
    type.Method<&TurretSoundEffectRelay::PlaySound>("PlaySound");
}

void TurretSoundEffectRelay::PlaySound(Ref<PlayableAudioClip> clip) {
    // Returning before the list is touched also keeps delayed sounds from piling up on a server.
    if (NetServer::Active()) return;
    if (clip->Delay > 0) {
        // The due time is fixed now: a clip with a delay of 0.5 asked for at 10.0 is due at 10.5,
        // and goes out in the first frame after that.
        delayedSounds.push_back({clip->ClipId, Time::Now() + clip->Delay});
    } else {
        AudioManager::PostEvent(clip->ClipId, GetObject());
    }
}

void TurretSoundEffectRelay::OnFrame() {
    // Runs from the end because entries are removed on the way. Whatever fills the freed slot
    // comes from behind it and has been looked at in this pass, so none is skipped. The order of
    // the list means nothing.
    for (int i = static_cast<int>(delayedSounds.size()) - 1; i >= 0; --i) {
        if (delayedSounds[i].TimeToPlay >= Time::Now()) continue;
        AudioManager::PostEvent(delayedSounds[i].ClipId, GetObject());
        UnorderedRemoveAt(delayedSounds, i);
    }
}

void TurretSoundEffectRelay::OnDestroy() {
    // Sounds still in the list go with the component and are never posted.
    if (!Engine::IsQuitting()) AudioManager::Stop(GetObject());
}

TARNEX_REGISTER(PostWwiseEvent);

void PostWwiseEvent::Describe(Type<PostWwiseEvent>& type) { type.Field<&PostWwiseEvent::EventId>("EventId"); }

void PostWwiseEvent::OnStart() {
    if (!NetServer::Active()) AudioManager::PostEvent(EventId, GetObject());
}

void PostWwiseEvent::OnValidate() { CheckSoundEvent(EventId); }

TARNEX_REGISTER(PostWwiseEventButton);

void PostWwiseEventButton::Describe(Type<PostWwiseEventButton>& type) {
    type.Field<&PostWwiseEventButton::eventId>("eventId").Field<&PostWwiseEventButton::button>("button");
}

void PostWwiseEventButton::OnEnable() {
    if (!button) button = GetComponent<UiButton>();
    // Added on enabling and taken off on disabling, in pairs. Without the removal, a button
    // switched off and on again would post its event twice for one click.
    button->onClick += {this, &PostWwiseEventButton::Post};
}

void PostWwiseEventButton::OnDisable() {
    if (button) button->onClick -= {this, &PostWwiseEventButton::Post};
}

void PostWwiseEventButton::OnValidate() { CheckSoundEvent(eventId); }

void PostWwiseEventButton::Post() { AudioManager::PostEvent(eventId, GetObject()); }

}  // namespace tarnex

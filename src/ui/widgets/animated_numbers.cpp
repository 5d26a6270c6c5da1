/*
 * Animates numbers in localized texts in two ways. The countdown is pushed: UpdateNumber pops the
 * label, colours it, stores the value and tells the localization, which has a getter for it from
 * OnCreate. The lerper pulls: it has its text updated in every frame, and swaps the getter of a
 * numeric placeholder for one that moves a stored value toward the live one. The original getter
 * stays in lerpTargets, since the target is read from it.
 */
#include "ui/widgets/animated_numbers.h"

#include "engine/animation/tween.h"
#include "engine/canvas/ui_text.h"
#include "engine/net/net_client.h"
#include "foundation/extensions.h"
#include "localization/localization_manager.h"
#include "services/audio/audio_manager.h"

namespace tarnex {
namespace {

constexpr float kTickScale = 1.25f;
constexpr float kTickGrowDuration = 0.1f;
constexpr float kTickSettleDuration = 0.25f;

}  // namespace

TARNEX_REGISTER(CountdownTextUpdater);

void CountdownTextUpdater::Describe(Type<CountdownTextUpdater>& type) {
    using Self = CountdownTextUpdater;
    type.Field<&Self::text>("text")
        .Field<&Self::color10to7>("color10to7")
        .Field<&Self::color6to4>("color6to4")
        .Field<&Self::color3to0>("color3to0")
        .Field<&Self::soundEvent>("soundEvent")
        .Field<&Self::countDownId>("countDownId")
        .SingletonRef<&Self::localization>("localization")
        .Method<&Self::UpdateNumber>("UpdateNumber");
}

void CountdownTextUpdater::OnCreate() {
    ZBBehaviour::OnCreate();
    Tick();
    if (localization) localization->RegisterReplacement(countDownId, {this, &CountdownTextUpdater::CurrentValue});
}

void CountdownTextUpdater::OnDestroy() {
    if (localization) localization->UnregisterReplacement(countDownId);
}

void CountdownTextUpdater::UpdateNumber(int num) {
    Object& label = text->GetObject();
    // A pop lasts 0.35 seconds, so a number that comes sooner would otherwise have two sequences
    // scaling the label.
    Tweens::Kill(label);
    Tweens::NewSequence()
        .Append(Tweens::Scale(label, kTickScale, kTickGrowDuration))
        .Append(Tweens::Scale(label, 1, kTickSettleDuration));
    // 7 takes color10to7, 6 and 4 take color6to4, and 3 takes color3to0; a number out of range
    // keeps the colour before it.
    if (Between(num, 0, 10)) text->Text()->SetColor(num >= 7 ? color10to7 : num >= 4 ? color6to4 : color3to0);
    SetCurrentValue(num);
    Tick();
}

void CountdownTextUpdater::SetCurrentValue(int value) {
    // Stored before the notice, because the registered getter reads this member.
    currentValue = value;
    if (localization) localization->OnReplacementChanged(countDownId);
}

void CountdownTextUpdater::Tick() const {
    if (NetClient::Active()) AudioManager::PostEvent(soundEvent, GetObject());
}

TARNEX_REGISTER(LocalizedNumberLerper);

void LocalizedNumberLerper::Describe(Type<LocalizedNumberLerper>& type) {
    type.Field<&LocalizedNumberLerper::lerpSpeed>("lerpSpeed").Field<&LocalizedNumberLerper::textSetter>("textSetter");
}

void LocalizedNumberLerper::OnEnable() { textSetter->OnWillGetText += {this, &LocalizedNumberLerper::TakeOverNumbers}; }

void LocalizedNumberLerper::OnDisable() {
    if (textSetter) textSetter->OnWillGetText -= {this, &LocalizedNumberLerper::TakeOverNumbers};
}

void LocalizedNumberLerper::OnFrame() { textSetter->DoUpdateLocalization(); }

void LocalizedNumberLerper::TakeOverNumbers(const Ref<ContentId>& id, PlaceholderMap& local,
                                            const std::string& numberFormatOverride) {
    const Ref<LocalizationManager> localization = textSetter->GetLocalizationManager();
    const LocalizedText& text = localization->GetLocalizedTextMeta(id, local, numberFormatOverride).LocalizedText;
    for (const std::string& name : text.Names(TextNodeType::Placeholder)) {
        const Ref<PlaceholderId> placeholder = localization->GetPlaceholderFromString(name);
        const PlaceholderGetter getter = localization->GetCallbackFromPlaceholder(placeholder, local);
        // The getter installed below gives a text, so it is passed over here, though asking it still takes a step.
        if (!getter().AsNumber()) continue;
        // The real getter is saved before its place in `local` is taken. An existing entry keeps
        // its CurrentValue, so counting goes on where it was; a new one starts at 0.
        lerpTargets[placeholder].Callback = getter;
        local[placeholder] = {
            this, [this, placeholder] {
                const std::string& format = placeholder->NumberFormat();
                return PlaceholderValue(Advance(placeholder)).ToString(format.empty() ? "N0" : format);
            }};
    }
}

float LocalizedNumberLerper::Advance(const Ref<PlaceholderId>& id) {
    LerpTargetEntry& entry = lerpTargets.At(id);
    const PlaceholderValue live = entry.Callback();
    // A value that is no longer a number leaves the last one standing.
    if (!live.AsNumber()) return entry.CurrentValue;
    const float target = std::visit([](auto number) { return static_cast<float>(number); }, *live.AsNumber());
    // At speed 100 and a frame of 0.02 seconds a step is 2 units; MoveTowards stops at the target,
    // so 99 goes to 100 and not to 101.
    return entry.CurrentValue = MoveTowards(entry.CurrentValue, target, lerpSpeed * Time::Delta());
}

}  // namespace tarnex

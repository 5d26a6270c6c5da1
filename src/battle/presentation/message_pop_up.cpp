/*
 * Queues localized banner messages and plays them one at a time, punches in the battle banner and
 * counts log messages on screen. ShowMessage only appends to messageQueue; OnFrame takes the front
 * entry and runs Show as a sequence whenever messageRoutine is idle. That handle is the one gate
 * between messages, so whatever stops it lets the next entry in.
 */
#include "battle/presentation/message_pop_up.h"

#include "base/log.h"
#include "battle/presentation/pop.h"
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/canvas/ui_text.h"
#include "engine/net/net_manager.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "localization/placeholder_map.h"
#include "services/audio/audio_manager.h"

namespace tarnex {

TARNEX_ENUM(LogKind, Info, Warning, Error, Assert, Exception);

TARNEX_REGISTER(MessagePopUp);

void MessagePopUp::Describe(Type<MessagePopUp>& type) {
    type.Field<&MessagePopUp::message>("message").Field<&MessagePopUp::messageAnimator>("messageAnimator");
}

void MessagePopUp::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void MessagePopUp::ShowMessage(const Ref<ContentId>& content, Color color, float timeBeforeHiding,
                               const PlaceholderMap& localPlaceholders, float fontSize, bool immediate) {
    // Where a server is active nothing is queued.
    if (NetServer::Active()) return;
    messageQueue.push_back({content, localPlaceholders, color, timeBeforeHiding, fontSize, immediate});
}

void MessagePopUp::UpdateMessage() { message->DoUpdateLocalization(); }

void MessagePopUp::ForceHide() {
    // Stopping the sequence also skips the hiding at its end, so the flag is lowered here. With
    // the handle idle, the next OnFrame starts the next waiting message.
    messageRoutine.Stop();
    messageAnimator->SetBool("show", false);
    messageAnimator->Restart("MessageShow");
}

void MessagePopUp::DropWaiting(const Ref<tarnex::ContentId>& content) {
    // The shown message has already left the queue, so it stays up even if it has this content.
    std::erase_if(messageQueue, [&](const MessageEntry& entry) { return entry.ContentId == content; });
}

void MessagePopUp::Clear() {
    // ForceHide alone would let the next frame show the next entry.
    messageQueue.clear();
    ForceHide();
}

void MessagePopUp::OnFrame() {
    if (messageRoutine.IsRunning() || messageQueue.empty()) return;
    MessageEntry entry = std::move(messageQueue.front());
    messageQueue.pop_front();
    messageRoutine = StartSequence(Show(std::move(entry)));
}

// The entry is taken by value because the sequence outlives the OnFrame call that starts it.
Sequence MessagePopUp::Show(MessageEntry entry) {
    message->SetContentId(entry.ContentId);
    message->LocalPlaceholderMap = entry.LocalPlaceholders;
    // The refresh follows both the id and the placeholders, so that the text is built from the new
    // pair.
    message->DoUpdateLocalization();
    message->Text()->SetColor(entry.Color);
    message->Text()->SetFontSize(entry.FontSize);
    messageAnimator->SetBool("show", true);
    messageAnimator->Restart(entry.Immediate ? "MessageImmediate" : "MessageShow");
    // The sequence ends as soon as hiding begins, so the next message may start while
    // "MessageHide" is still playing.
    co_await Seconds(entry.TimeBeforeHiding);
    messageAnimator->SetBool("show", false);
    messageAnimator->Play("MessageHide");
}

TARNEX_REGISTER(BattleMessage);

void BattleMessage::Describe(Type<BattleMessage>& type) {
    type.Field<&BattleMessage::targetPunchUpScale>("targetPunchUpScale")
        .Field<&BattleMessage::timeToReachTargetPunchUpScale>("timeToReachTargetPunchUpScale")
        .Field<&BattleMessage::timeToReachNormalScale>("timeToReachNormalScale")
        .Field<&BattleMessage::timeBetweenHiding>("timeBetweenHiding")
        .Field<&BattleMessage::timeToHide>("timeToHide");
}

void BattleMessage::DoBattleMessage() {
    AudioManager::PostEvent("Play_trx_ui_battle_start", GetObject());
    // Starting from zero gives the punch its full travel. With the default times it takes 0.25 s
    // up to 1.25, 0.25 s back to 1, 1 s of rest and 0.25 s down to 0, so the object is switched
    // off after 1.75 s.
    GetObject().SetLocalScale(Vec3::Zero());
    Pop(GetObject(), targetPunchUpScale, timeToReachTargetPunchUpScale, timeToReachNormalScale)
        .AppendInterval(timeBetweenHiding)
        .Append(Tweens::Scale(GetObject(), 0, timeToHide))
        .OnComplete({this, [this] { GetObject().SetActive(false); }});
}

TARNEX_REGISTER(ShipPlacementDisplay);

void ShipPlacementDisplay::Describe(Type<ShipPlacementDisplay>& type) {
    type.Field<&ShipPlacementDisplay::display>("display").Field<&ShipPlacementDisplay::battleMessage>("battleMessage");
}

void ShipPlacementDisplay::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

TARNEX_REGISTER(VisualErrorIndicator);

void VisualErrorIndicator::Describe(Type<VisualErrorIndicator>& type) {
    type.Field<&VisualErrorIndicator::text>("text").Field<&VisualErrorIndicator::filterOnType>("filterOnType");
}

void VisualErrorIndicator::OnStart() {
    if (!Engine::Flags().development) return GetObject().SetActive(false);
    // The callback may run on the logging thread, so it touches just the atomic counter and leaves
    // the text to OnFrame. An empty filterOnType counts nothing.
    listener.emplace([this](LogKind kind, std::string_view) {
        if (std::ranges::count(filterOnType, kind) > 0) ++counter;
    });
}

void VisualErrorIndicator::OnFrame() {
    // Both numbers start at 0, so the text is not enabled here before the first counted message.
    if (!text || shown == counter) return;
    // The counter is copied once and the copy is displayed; a message logged in between is picked
    // up on the next frame.
    shown = counter;
    text->SetEnabled(true);
    text->SetText(std::to_string(shown));
}

}  // namespace tarnex

/*
 * Lets a player send an emote from a button and shows it in the speech bubble of the sender's
 * side. A ChatOption hands its index to the local UserChatManager, which shows the emote at once
 * and sends a command. The server checks team and cooldown, then calls the managers on the other
 * team's user objects, whose clients show it through the same ClientSpawnChat. Just the index and
 * the team travel, so both ends need the same emotes in the same order. The bubbles, their skins
 * and the button labels are set up in UserChatManager::OnStart.
 */
#include "battle/presentation/quick_chat.h"

#include "battle/entities/team.h"
#include "battle/entities/team_id.h"
#include "battle/entities/visuals/visual_spine_ui.h"
#include "battle/match/game_mode.h"
#include "battle/match/play_fab_players.h"
#include "battle/presentation/local_side.h"
#include "engine/animation/animator.h"
#include "engine/animation/skeleton_data.h"
#include "engine/animation/tween.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture.h"
#include "engine/net/net_manager.h"
#include "engine/net/networked.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "services/audio/audio_manager.h"
#include "utilities/collections.h"
#include "utilities/scene_elements.h"

namespace tarnex {
namespace {

constexpr std::string_view kDefaultEmotes = "Data/ChatOptions/DefaultEmotes";

}  // namespace

void Emote::Describe(Type<Emote>& type) {
    type.Field<&Emote::emoteTextContentId>("emoteTextContentId")
        .Field<&Emote::emoteSprite>("emoteSprite")
        .Field<&Emote::emoteSkeletonDataAsset>("emoteSkeletonDataAsset")
        .Field<&Emote::overrideDuration>("overrideDuration");
}

// Sprite and skeleton count only as a pair: a sprite alone, or a text with a sprite, fails the
// assertion. A plain false therefore means a text.
bool Emote::IsAnimated() const {
    const bool isText = emoteTextContentId && !emoteSprite && !emoteSkeletonDataAsset;
    const bool isAnimated = !emoteTextContentId && emoteSprite && emoteSkeletonDataAsset;
    ZBLog::Assert(isText || isAnimated,
                  "An emote must have either a ContentId (for text) or an emote sprite and SkeletonDataAsset (for an "
                  "animation).");
    return isAnimated;
}

TARNEX_REGISTER(EmoteDefinition);

void EmoteDefinition::Describe(Type<EmoteDefinition>& type) { type.Field<&EmoteDefinition::emotes>("emotes"); }

TARNEX_REGISTER(ChatUI);

void ChatUI::Describe(Type<ChatUI>& type) {
    type.Field<&ChatUI::bubbleOpenAnimDuration>("bubbleOpenAnimDuration")
        .Field<&ChatUI::bubbleDefaultHoldOpenDuration>("bubbleDefaultHoldOpenDuration")
        .Field<&ChatUI::bubbleQuickCloseDuration>("bubbleQuickCloseDuration")
        .Field<&ChatUI::chatEmoteSpine>("chatEmoteSpine")
        .Field<&ChatUI::chatText>("chatText")
        .Field<&ChatUI::chatBubble>("chatBubble")
        .Field<&ChatUI::chatContainer>("chatContainer");
}

void ChatUI::ShowEmote(const Emote& emote) {
    // A new emote replaces the running one instead of waiting for it.
    showChatSequence.Kill();
    showChatSequence = Tweens::NewSequence();
    // A bubble that is still open, even partly, is closed quickly first; a closed one skips this
    // step.
    if (chatContainer->LocalScale() != Vec3::Zero())
        showChatSequence.Append(Tweens::Scale(chatContainer, 0, bubbleQuickCloseDuration));
    // An override covers opening, hold and closing: 2 s with a 0.25 s animation leaves a hold of
    // 1.5 s. The quick close of an earlier emote is not part of it.
    const float hold = emote.overrideDuration > 0 ? emote.overrideDuration - 2 * bubbleOpenAnimDuration
                                                  : bubbleDefaultHoldOpenDuration;
    // The contents change in a callback, after the quick close, so the old emote is not swapped
    // while it can be seen. The emote is captured by copy because the callback runs after
    // ShowEmote has returned.
    showChatSequence.AppendCallback({this, [this, emote] { UpdateChatBubbleContents(emote); }})
        .Append(Tweens::Scale(chatContainer, 1, bubbleOpenAnimDuration).SetEase(Ease::OutBack))
        .AppendInterval(hold)
        .Append(Tweens::Scale(chatContainer, 0, bubbleOpenAnimDuration).SetEase(Ease::InBack));
    AudioManager::PostEvent("Play_trx_ui_chat", GetObject());
}

void ChatUI::UpdateChatBubbleContents(const Emote& emote) {
    const bool animated = emote.IsAnimated();
    // The skeleton is shown without the bubble's background; text and background go together.
    chatEmoteSpine->GetObject().SetActive(animated);
    chatText->GetObject().SetActive(!animated);
    chatBubble->SetActive(!animated);
    animated ? chatEmoteSpine->SetSkeletonData(emote.emoteSkeletonDataAsset)
             : chatText->SetContentId(emote.emoteTextContentId);
}

void ChatUI::UpdateSkin(const std::string& skinName) { chatEmoteSpine->UpdateSkin(skinName); }

TARNEX_REGISTER(ChatOption);

void ChatOption::Describe(Type<ChatOption>& type) {
    type.Field<&ChatOption::index>("index")
        .Field<&ChatOption::text>("text")
        .Field<&ChatOption::image>("image")
        .Method<&ChatOption::SendRequest>("SendRequest");
}

void ChatOption::SendRequest() {
    // Without a registered manager a press does nothing.
    if (const auto chat = Singletons().TryGet<UserChatManager>()) chat->AttemptSpawnChat(index);
}

void ChatOption::SetImage(const Ref<Sprite>& sprite) {
    image->SetSprite(sprite);
    // The text is left as it is, so an option given both a picture and a text shows both. SetText
    // mirrors this.
    image->GetObject().SetActive(true);
}

void ChatOption::SetText(const Ref<ContentId>& contentId) {
    text->SetContentId(contentId);
    text->GetObject().SetActive(true);
}

TARNEX_REGISTER(ChatButtonUpdater);

void ChatButtonUpdater::Describe(Type<ChatButtonUpdater>& type) {
    type.Field<&ChatButtonUpdater::chatOptions>("chatOptions");
}

void ChatButtonUpdater::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

TARNEX_REGISTER(ChatOptionsManager);

void ChatOptionsManager::Describe(Type<ChatOptionsManager>& type) {
    type.Field<&ChatOptionsManager::animator>("animator")
        .Method<&ChatOptionsManager::Toggle>("Toggle")
        .Method<&ChatOptionsManager::Close>("Close");
}

void ChatOptionsManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void ChatOptionsManager::SetOpen(bool value) {
    open = value;
    // A trigger stays set until a transition uses it. Without the reset, a quick open and close
    // could leave the opposite trigger waiting and move the panel again later.
    animator->ResetTrigger(open ? "Close" : "Open");
    animator->SetTrigger(open ? "Open" : "Close");
}

TARNEX_REGISTER(ChatButton);

void ChatButton::Describe(Type<ChatButton>& type) {
    type.SingletonRef<&ChatButton::chatOptions>("chatOptions").Method<&ChatButton::Toggle>("Toggle");
}

void ChatButton::OnCreate() {
    ZBBehaviour::OnCreate();
    const auto sync = Singletons().TryGet<GameModeSync>();
    // The mode is looked at once, on creation. If it is not known by then, the button stays.
    if (sync && sync->GameMode() && !sync->GameMode()->EnableChat) GetObject().SetActive(false);
}

TARNEX_REGISTER(ChatVisual);

void ChatVisual::Describe(Type<ChatVisual>& type) {
    type.Field<&ChatVisual::textRepresentation>("textRepresentation")
        .Field<&ChatVisual::spriteRepresentation>("spriteRepresentation");
}

void ChatVisual::SetText(const std::string& text) { textRepresentation->SetText(text); }

void ChatVisual::SetSprite(const Ref<Sprite>& sprite) { spriteRepresentation->SetSprite(sprite); }

TARNEX_REGISTER(UserChatManager);

void UserChatManager::Describe(Type<UserChatManager>& type) {
    type.Field<&UserChatManager::teamOneChatReference>("teamOneChatReference")
        .Field<&UserChatManager::teamTwoChatReference>("teamTwoChatReference")
        .Field<&UserChatManager::chatCooldown>("chatCooldown");
    Networked(type)
        .Command<&UserChatManager::CmdAttemptSpawnChat>("CmdAttemptSpawnChat", 2003715280)
        .Rpc<&UserChatManager::RpcSpawnChatForClients>("RpcSpawnChatForClients", 3500357458);
}

void UserChatManager::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    // Registration is for clients, where ChatOption looks the manager up. The server finds each
    // manager through its player's user object.
    if (NetClient::Active()) Singletons().Register(this);
}

void UserChatManager::OnStart() {
    // ChatButtonUpdater registers itself in OnCreate, so it can be found by now. In a scene
    // without it the bubbles and the emotes are not set up here.
    if (!NetClient::Active() || !Singletons().IsRegistered<ChatButtonUpdater>()) return;
    leftChatUI = SceneElements::Get(teamOneChatReference)->GetComponent<ChatUI>();
    rightChatUI = SceneElements::Get(teamTwoChatReference)->GetComponent<ChatUI>();
    // The skins depend on the local side, and the choice of bubble on the camera flip, so both
    // wait until the view is decided.
    WhenViewIsDecided(*this, {this, &UserChatManager::SetChatUISkins});
    const auto definition = Assets::Load<EmoteDefinition>(kDefaultEmotes);
    Assert(definition, "Couldn't load chat options from resources at %", kDefaultEmotes);
    SetEmotes(*definition);
}

const Ref<ChatUI>& UserChatManager::BubbleOf(TeamID team) const {
    // Left and right are places on the screen, not teams: the left bubble goes to the team that
    // CameraFlipped turns into TeamOne.
    return TeamExtensions::CameraFlipped(team) == TeamID::TeamOne ? leftChatUI : rightChatUI;
}

void UserChatManager::SetChatUISkins() {
    for (const TeamID team : {TeamID::TeamOne, TeamID::TeamTwo})
        BubbleOf(team)->UpdateSkin(team == LocalSide() ? "Blue" : "Red");
}

void UserChatManager::SetEmotes(const EmoteDefinition& definition) {
    const auto buttons = Singletons().Get<ChatButtonUpdater>();
    emotes = definition.emotes;
    // Emote i labels button i, so there must be at least as many buttons as emotes. The index that
    // a ChatOption sends is not set here and has to match its place in chatOptions.
    for (int i = 0; i < std::ssize(emotes); ++i) {
        const Emote& emote = emotes[i];
        emote.IsAnimated() ? buttons->UpdateButtonImage(emote.emoteSprite, i)
                           : buttons->UpdateButtonText(emote.emoteTextContentId, i);
    }
}

void UserChatManager::AttemptSpawnChat(int index) {
    // The test must come before ClientSpawnChat, which restarts the cooldown. An emote shown at 10
    // with a cooldown of 3 blocks the next through 13, the limit included.
    if (Time::Now() <= timeCanChat) return;
    ClientSpawnChat(index, LocalSide());
    if (NetClient::Active()) Send<&UserChatManager::CmdAttemptSpawnChat>(index, static_cast<int>(LocalSide()));
}

void UserChatManager::CmdAttemptSpawnChat(int index, int team) {
    const TeamID sender = GetComponent<Team>()->TeamIdentifier();
    // The team sent by the client must match the one on the server's own Team component, or the
    // request is dropped. timeCanChat is the server's copy here, which emotes from the opponent do
    // not move.
    if (Time::Now() <= timeCanChat || team != static_cast<int>(sender)) return;
    for (const PlayerEntryPtr& entry : Singletons().Get<PlayFabPlayers>()->Players) {
        const Ref<Object> user = entry->UserObject;
        // Entries without a user object are passed over, and so is the sender's whole team; the
        // sender has already shown the emote locally.
        if (!user || user->GetComponent<Team>()->TeamIdentifier() == sender) continue;
        if (const auto chat = user->GetComponent<UserChatManager>())
            chat->Send<&UserChatManager::RpcSpawnChatForClients>(index, team);
    }
    timeCanChat = Time::Now() + chatCooldown;
}

void UserChatManager::ClientSpawnChat(int index, TeamID team) {
    // While the list is empty this drops any index before a bubble is touched.
    if (OutOfRange(emotes, index)) return;
    BubbleOf(team)->ShowEmote(emotes[index]);
    timeCanChat = Time::Now() + chatCooldown;
}

TARNEX_REGISTER(EquipedChatBase);

void EquipedChatBase::Describe(Type<EquipedChatBase>& type) {
    Networked(type).Synced<&EquipedChatBase::currentEquipId, &EquipedChatBase::ChangeHook>();
}

void EquipedChatBase::OnStart() {
    // The hook is run by hand for the id that is already there at the start. That id may still be
    // empty, so an override of OnChanged has to accept an empty one.
    if (NetClient::Active()) ChangeHook(currentEquipId);
}

void EquipedChatBase::ChangeHook(const std::string& id) {
    currentEquipId = id;
    // OnChanged takes its string by value, so a sequence that waits keeps its own id even if
    // currentEquipId changes meanwhile. An earlier sequence is not stopped here.
    StartSequence(OnChanged(id));
}

}  // namespace tarnex

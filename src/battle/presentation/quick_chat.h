#pragma once

#include "battle/entities/team_id.h"
#include "engine/animation/tween.h"
#include "foundation/zb_behaviour.h"
#include "foundation/zb_network_behaviour.h"
#include "metagame/shop/product_definition.h"

namespace tarnex {

class Animator;
class ContentId;
class LocalizedTextSetter;
class SceneElementReference;
class SkeletonData;
class Sprite;
class SpriteRenderer;
class UiImage;
class UiText;
class VisualSpineUI;

/// Either a text, or a skeleton with a picture for its button.
struct Emote {
    static void Describe(Type<Emote>& type);

    /// Throws for an emote that is both or neither.
    [[nodiscard]] bool IsAnimated() const;

    Ref<ContentId> emoteTextContentId;
    Ref<Sprite> emoteSprite;
    Ref<SkeletonData> emoteSkeletonDataAsset;
    /// From opening to closed. 0 is the bubble's own time.
    float overrideDuration = 0;
};

/// An emote travels as its index in this list.
class EmoteDefinition : public ProductDefinition {
public:
    static void Describe(Type<EmoteDefinition>& type);

    std::vector<Emote> emotes;
};

/// One side's speech bubble.
class ChatUI : public ZBBehaviour {
public:
    static void Describe(Type<ChatUI>& type);

    void ShowEmote(const Emote& emote);
    void UpdateChatBubbleContents(const Emote& emote);
    void UpdateSkin(const std::string& skinName);

private:
    void OnStart() override { chatContainer->SetLocalScale(Vec3::Zero()); }

    float bubbleOpenAnimDuration = 0.25f;
    float bubbleDefaultHoldOpenDuration = 1;
    float bubbleQuickCloseDuration = 0.125f;
    Ref<VisualSpineUI> chatEmoteSpine;
    Ref<LocalizedTextSetter> chatText;
    Ref<Object> chatBubble;
    Ref<Object> chatContainer;
    Tween showChatSequence;
};

/// The button of one emote.
class ChatOption : public ZBBehaviour {
public:
    static void Describe(Type<ChatOption>& type);

    void SendRequest();
    void SetImage(const Ref<Sprite>& sprite);
    void SetText(const Ref<ContentId>& contentId);
    void SetIndex(int value) { index = value; }

private:
    int index = 0;
    Ref<LocalizedTextSetter> text;
    Ref<UiImage> image;
};

/// Labels the buttons.
class ChatButtonUpdater : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<ChatButtonUpdater>& type);

    void UpdateButtonImage(const Ref<Sprite>& sprite, int index) { At(chatOptions, index)->SetImage(sprite); }
    void UpdateButtonText(const Ref<ContentId>& contentId, int index) { At(chatOptions, index)->SetText(contentId); }

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }

    std::vector<Ref<ChatOption>> chatOptions;
};

/// Opens and closes the panel of emotes.
class ChatOptionsManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<ChatOptionsManager>& type);

    void Toggle() { SetOpen(!open); }
    void Close() { SetOpen(false); }

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void SetOpen(bool value);

    Ref<Animator> animator;
    bool open = false;
};

/// Goes away in a mode without chat.
class ChatButton : public ZBBehaviour {
public:
    static void Describe(Type<ChatButton>& type);

    void Toggle() { chatOptions->Toggle(); }

private:
    void OnCreate() override;

    Ref<ChatOptionsManager> chatOptions;
};

class ChatVisual : public ZBBehaviour {
public:
    static void Describe(Type<ChatVisual>& type);

    void SetText(const std::string& text);
    void SetSprite(const Ref<Sprite>& sprite);

private:
    Ref<UiText> textRepresentation;
    Ref<SpriteRenderer> spriteRepresentation;
};

/// On the user object: shows the player's emote at once, and has the server pass it on. Client and server each keep a
/// cooldown of their own.
class UserChatManager : public ZBNetworkBehaviour, public Singleton {
public:
    static void Describe(Type<UserChatManager>& type);

    void AttemptSpawnChat(int index);
    /// Any bubble, the opponent's too, starts the cooldown. An index outside the list is dropped.
    void ClientSpawnChat(int index, TeamID team);
    void CmdAttemptSpawnChat(int index, int team);
    void SetEmotes(const EmoteDefinition& definition);
    void SetChatUISkins();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    [[nodiscard]] const Ref<ChatUI>& BubbleOf(TeamID team) const;
    void RpcSpawnChatForClients(int index, int team) { ClientSpawnChat(index, static_cast<TeamID>(team)); }

    std::vector<Emote> emotes;
    Ref<SceneElementReference> teamOneChatReference;
    Ref<SceneElementReference> teamTwoChatReference;
    Ref<ChatUI> leftChatUI;
    Ref<ChatUI> rightChatUI;
    float chatCooldown = 3;
    float timeCanChat = 0;
};

/// Shares the id of a participant's pack of emotes.
class EquipedChatBase : public ZBNetworkBehaviour {
public:
    static void Describe(Type<EquipedChatBase>& type);

    [[nodiscard]] const std::string& CurrentEquipId() const { return currentEquipId; }
    void SetEquipId(const std::string& id) { currentEquipId = id; }
    void ChangeHook(const std::string& id);

protected:
    virtual Sequence OnChanged(std::string newId) { co_return; }
    void OnStart() override;

private:
    std::string currentEquipId;
};

}  // namespace tarnex

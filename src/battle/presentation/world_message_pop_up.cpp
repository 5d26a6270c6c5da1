#include "battle/presentation/world_message_pop_up.h"

#include "engine/animation/animator.h"
#include "engine/text/world_text.h"
#include "localization/localized_text_setter.h"
#include "services/audio/audio_manager.h"
#include "services/pools.h"

namespace tarnex {

TARNEX_REGISTER(WorldMessagePopUp);

void WorldMessagePopUp::Describe(Type<WorldMessagePopUp>& type) {
    type.Field<&WorldMessagePopUp::errorColor>("errorColor")
        .Field<&WorldMessagePopUp::worldMessagePoolId>("worldMessagePoolId");
}

void WorldMessagePopUp::OnStart() {
    pool = Singletons().Get<PoolManager>()->GetPool(worldMessagePoolId);
    Singletons().Register(this);
}

void WorldMessagePopUp::ShowMessage(const Ref<ContentId>& content, Vec2 position, Color color) {
    const Ref<Object> message = pool->DequeueGameObject();
    AudioManager::PostEvent("Play_trx_ui_error", &GetObject());
    message->SetPosition(position);
    message->SetActive(true);
    const auto label = message->GetComponent<LocalizedTextSetter>(Reach::Children);
    label->SetContentId(content);
    label->GetComponent<WorldText>()->SetColor(color);
    StartSequence(Play(message));
}

Sequence WorldMessagePopUp::Play(Ref<Object> message) {
    const auto animator = message->GetComponent<Animator>();
    animator->SetTrigger("show");
    co_await Seconds(animator->ClipLength("WorldSpaceMessageShow").value_or(1));
    // Going back to the pool deactivates it, which resets the animator.
    pool->EnqueueGameObject(message);
}

}  // namespace tarnex

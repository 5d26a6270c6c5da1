#include "startup/application_life_cycle.h"

#include "engine/net/net_client.h"

namespace tarnex {

TARNEX_REGISTER(ApplicationLifeCycle);

void ApplicationLifeCycle::Describe(Type<ApplicationLifeCycle>& type) {
    type.Field<&ApplicationLifeCycle::OnCancelConnection>("OnCancelConnection");
}

void ApplicationLifeCycle::OnStart() {
    GetObject().KeepAcrossScenes();
    Singletons().Register(this);
}

void ApplicationLifeCycle::ForceUpdateState(ApplicationState state) {
    currentState = state;
    OnStateChange.Fire(state);
}

TARNEX_REGISTER(RegisterLifecycleLandmark);

void RegisterLifecycleLandmark::Describe(Type<RegisterLifecycleLandmark>& type) {
    type.Field<&RegisterLifecycleLandmark::runOnStart>("runOnStart")
        .Field<&RegisterLifecycleLandmark::state>("state")
        .Method<Overload<>(&RegisterLifecycleLandmark::SetState)>("SetState");
}

void RegisterLifecycleLandmark::OnStart() {
    if (runOnStart) SetState();
}

void RegisterLifecycleLandmark::SetState() { SetState(state); }

void RegisterLifecycleLandmark::SetState(ApplicationState state) {
    Singletons::ExternalMainInstance().Depend<ApplicationLifeCycle>(Callback<Ref<ApplicationLifeCycle>>::Unowned(
        [state](Ref<ApplicationLifeCycle> lifeCycle) { lifeCycle->ForceUpdateState(state); }));
}

TARNEX_REGISTER(BattleScene);
TARNEX_REGISTER(ReturningToMetagame);

void ReturningToMetagame::Describe(Type<ReturningToMetagame>& type) {
    type.Field<&ReturningToMetagame::onReturning>("onReturning").Field<&ReturningToMetagame::onFirst>("onFirst");
}

void ReturningToMetagame::OnStart() {
    (opened ? onReturning : onFirst).Invoke();
    opened = true;
}

TARNEX_REGISTER(DestroyOnReturnToMetagame);

void DestroyOnReturnToMetagame::OnEnable() {
    ApplicationLifeCycle::OnReturnToMetagame += {this, &DestroyOnReturnToMetagame::OnReturn};
}

void DestroyOnReturnToMetagame::OnDisable() {
    ApplicationLifeCycle::OnReturnToMetagame -= {this, &DestroyOnReturnToMetagame::OnReturn};
}

TARNEX_REGISTER(StopNetworkClient);

void StopNetworkClient::Describe(Type<StopNetworkClient>& type) { type.Method<&StopNetworkClient::Stop>("Stop"); }

void StopNetworkClient::Stop() { NetClient::Stop(); }

}  // namespace tarnex

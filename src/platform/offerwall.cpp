/*
 * Runs an offerwall's request, show and dismiss steps as static signals over the one live
 * component. A request waits out `loadTime` before it reports content, or fails at once when there
 * is no component.
 */
#include "platform/offerwall.h"

namespace tarnex {

TARNEX_REGISTER(Offerwall);

void Offerwall::Describe(Type<Offerwall>& type) {
    type.Field<&Offerwall::wall>("wall").Field<&Offerwall::loadTime>("loadTime").Method<&Offerwall::Dismiss>("Dismiss");
}

void Offerwall::RequestContent(const Placement& placement) {
    if (instance) {
        instance->StartSequence(instance->Load(placement));
    } else {
        OnRequestFailure.Fire(placement, "The offerwall is not connected");
    }
}

Sequence Offerwall::Load(Placement placement) const {
    co_await RealSeconds(loadTime);
    OnContentReady.Fire(placement);
    OnRequestSuccess.Fire(placement);
}

// Needs a live component, so call it after a successful request. The placement is kept because
// `Dismiss` reports it again.
void Offerwall::ShowContent(const Placement& placement) {
    instance->shown = placement;
    instance->wall->SetActive(true);
    OnContentShow.Fire(placement);
}

bool Offerwall::IsShowing() { return instance && instance->wall->ActiveSelf(); }

void Offerwall::Close() {
    if (IsShowing()) instance->Dismiss();
}

void Offerwall::Dismiss() {
    wall->SetActive(false);
    OnContentDismiss.Fire(shown);
}

}  // namespace tarnex

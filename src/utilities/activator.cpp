/*
 * Settles the wishes of several requestors about whether a subject is active. Activator resolves
 * the subject to an IActivatable through ActivationWrapper, then finds the one SubjectHandler that
 * keeps its requests and applies the combined result. Both lookups go through tables, so that
 * repeated calls for a subject meet the same wrapper and handler until a reset.
 * Activator::SetActive stands apart: it changes the subject directly and records no request.
 */
#include "utilities/activator.h"

#include "base/ordered_map.h"
#include "engine/canvas/controls.h"
#include "foundation/log_formatter.h"

namespace tarnex {
namespace {

// Common base of the adapters for subjects that are not IActivatable themselves. They have no
// setting of their own, so they use the default way of combining requests.
class Wrapper : public Referable, public IActivatable {
public:
    [[nodiscard]] ActivationControl Control() const override { return ActivationControl::Default; }
};

class BehaviourWrapper final : public Wrapper {
public:
    explicit BehaviourWrapper(Ref<Component> subject) : subject(std::move(subject)) {}
    void SetActive(bool active) override { subject->SetEnabled(active); }
    [[nodiscard]] bool IsActive() const override { return subject->Enabled(); }
    [[nodiscard]] std::string ToString() const override { return "(Behaviour Wrapper)-" + typeName; }

private:
    Ref<Component> subject;
    // Relies on `subject` being declared above and so initialized first. Keeping the name lets
    // ToString work without touching the component.
    std::string typeName = subject->GetType().name;
};

class DefaultGameObjectWrapper final : public Wrapper {
public:
    explicit DefaultGameObjectWrapper(const Ref<Object>& subject) : subject(subject), nameBackup(subject->Name()) {}
    void SetActive(bool active) override { Subject().SetActive(active); }
    [[nodiscard]] bool IsActive() const override { return Subject().ActiveSelf(); }
    [[nodiscard]] std::string ToString() const override {
        return "(Default Game Object Wrapper)-" + (subject ? subject->Name() : "DESTROYED-" + nameBackup);
    }

private:
    // Every access to the object goes through here, so that a destroyed one is reported by its
    // saved name. ToString checks for itself instead, because it has to work for a destroyed
    // object too.
    [[nodiscard]] Object& Subject() const {
        if (!subject) Fail(nameBackup + " was destroyed!");
        return *subject;
    }

    Ref<Object> subject;
    std::string nameBackup;
};

// Holds the open requests for one subject and the state to return to when the last of them ends.
class SubjectHandler {
public:
    // The state is read when the handler is made, before any request has been applied. Later
    // changes made from outside do not alter what is restored.
    explicit SubjectHandler(const Ref<IActivatable>& subject) : subject(subject), defaultState(subject->IsActive()) {}

    // A requestor has one wish at a time: a second request replaces its first rather than adding
    // to it.
    void Request(const Ref<Managed>& requestor, bool state) {
        requests.Set(requestor, state);
        Evaluate();
    }
    void EndRequest(const Ref<Managed>& requestor) {
        // Ending a request that was never made changes nothing, so the subject is not touched.
        if (requests.Remove(requestor)) Evaluate();
    }

private:
    void Evaluate() const {
        // The empty case must be handled apart: all_of over no requests would be true and switch
        // on a subject whose default is off.
        if (requests.empty()) {
            subject->SetActive(defaultState);
        } else {
            subject->SetActive(Combine(subject->Control()));
        }
    }

    // With one wish for on and one for off, PreferEnabled gives on and the other two give off.
    [[nodiscard]] bool Combine(ActivationControl control) const {
        const auto wish = [](const auto& request) { return request.second; };
        switch (control) {
            case ActivationControl::Default:
            case ActivationControl::PreferDisabled: return std::ranges::all_of(requests, wish);
            case ActivationControl::PreferEnabled: return std::ranges::any_of(requests, wish);
        }
        // Reached only when the stored number matches none of the named values.
        throw ActivationException(
            LogFormatter::Format("control is out of range: % (%)", static_cast<int>(control), subject->ToString()));
    }

    OrderedMap<Ref<Managed>, bool> requests;
    Ref<IActivatable> subject;
    bool defaultState;
};

/// Forgets dead keys whenever it has doubled, or it would grow with every object that was ever spawned.
template <class Key, class Value>
class TableOfTheLiving {
public:
    // Finds the entry for a key or makes it. `make` runs only on a miss and before the insertion,
    // so if it throws, no entry is left behind.
    template <class Make>
    Value& Obtain(const Ref<Key>& key, Make make) {
        if (const auto found = entries.find(key); found != entries.end()) return *found->second;
        if (entries.size() >= sweepAt) {
            std::erase_if(entries, [](const auto& entry) { return !entry.first; });
            // If 40 of 64 entries survive, the next sweep comes at 80; if 10 do, it stays at 64.
            // Growing the limit with the survivors keeps sweeps rare.
            sweepAt = std::max(kFirstSweep, entries.size() * 2);
        }
        return *entries.emplace(key, make()).first->second;
    }
    void Clear() { entries.clear(); }

private:
    static constexpr std::size_t kFirstSweep = 64;

    // The values are held by pointer because Wrapper is an abstract base with different subclasses
    // behind it.
    std::unordered_map<Ref<Key>, std::unique_ptr<Value>> entries;
    std::size_t sweepAt = kFirstSweep;
};

// Handlers are keyed by the activatable, so an object needs the same wrapper every time. A fresh
// one per call would get its own handler, and requests would no longer meet.
TableOfTheLiving<Managed, Wrapper> wrappers;
TableOfTheLiving<IActivatable, SubjectHandler> handlers;

const FrameTask kForgetWishes(Phase::Reset, [] {
    // Handlers go first because they refer to the wrappers. Clearing drops the requests without
    // putting the subjects back to their default state.
    Activator::Reset();
    ActivationWrapper::Reset();
});

std::unique_ptr<Wrapper> CreateWrapper(const Ref<Managed>& subject) {
    if (const auto object = subject.As<Object>()) return std::make_unique<DefaultGameObjectWrapper>(object);
    if (const auto component = subject.As<Component>()) return std::make_unique<BehaviourWrapper>(component);
    // Only objects and components can be wrapped; for anything else the type's name is the
    // message.
    throw ActivationException(subject->GetType().name);
}

SubjectHandler& GetHandler(const Ref<IActivatable>& subject) {
    return handlers.Obtain(subject, [&] { return std::make_unique<SubjectHandler>(subject); });
}

}  // namespace

// The child is looked up from the requestor's object, so the requestor has to be a component.
Ref<Managed> IChildPointer::Get(const Ref<Managed>& requestor) {
    const auto component = requestor.As<Component>();
    if (!component) throw ActivationException("Requestor must be a Behaviour when subject is a BootstrapID!");
    return ChildOf(component->GetObject());
}

// Resolves in a fixed order: a pointer is followed first, then the subject itself is used if it is
// activatable, then an ActivatableGameObject on the object, and only then a wrapper. An object's
// own component thus decides how its requests combine.
Ref<IActivatable> ActivationWrapper::Wrap(const Ref<Managed>& subject, const Ref<Managed>& requestor) {
    const auto pointer = subject.As<IActivatablePointer>();
    const Ref<Managed> resolved = pointer ? pointer->Get(requestor) : subject;
    if (!resolved) throw ActivationException("Subject was null!");
    if (auto itself = resolved.As<IActivatable>()) return itself;
    if (const auto object = resolved.As<Object>()) {
        if (const auto own = object->GetComponent<ActivatableGameObject>()) return own;
    }
    return wrappers.Obtain(resolved, [&] { return CreateWrapper(resolved); });
}

void ActivationWrapper::Reset() { wrappers.Clear(); }

void Activator::Request(const Ref<Managed>& requestor, const Ref<Managed>& subject, bool state) {
    GetHandler(ActivationWrapper::Wrap(subject, requestor)).Request(requestor, state);
}

void Activator::EndRequest(const Ref<Managed>& requestor, const Ref<Managed>& subject) {
    // The requestor matters twice: it names the request to drop, and for a pointer it also decides
    // which subject is meant. Pass the same pair as in Request.
    GetHandler(ActivationWrapper::Wrap(subject, requestor)).EndRequest(requestor);
}

// Goes past the handlers, so a subject with open requests can be switched again by the next
// evaluation.
void Activator::SetActive(const Ref<Object>& requestor, const Ref<Managed>& subject, bool enabled) {
    if (const auto component = subject.As<Component>()) {
        component->SetEnabled(enabled);
    } else if (const auto object = subject.As<Object>()) {
        object->SetActive(enabled);
    } else if (const auto child = subject.As<IChildPointer>()) {
        child->ChildOf(requestor)->SetActive(enabled);
    } else {
        throw ActivationException("SetEnabled() with type " + subject->GetType().name + " is not currently supported.");
    }
}

void Activator::Reset() { handlers.Clear(); }

TARNEX_REGISTER(ActivatableGameObject);

void ActivatableGameObject::Describe(Type<ActivatableGameObject>& type) {
    type.Field<&ActivatableGameObject::control>("control")
        .Field<&ActivatableGameObject::defaultState>("defaultState")
        .Field<&ActivatableGameObject::applyDefaultState>("applyDefaultState")
        .Method<&ActivatableGameObject::SetActive>("SetActive")
        .Method<&ActivatableGameObject::ApplyDefaultState>("ApplyDefaultState");
}

// A new SubjectHandler takes this as the state to restore. Enabled and Disabled therefore answer
// with the setting, whatever the object's real state is; Auto reads the object.
bool ActivatableGameObject::IsActive() const {
    switch (defaultState) {
        case DefaultStateSetting::Auto: return GetObject().ActiveSelf();
        case DefaultStateSetting::Enabled: return true;
        case DefaultStateSetting::Disabled: return false;
    }
    throw ActivationException(
        LogFormatter::Format("defaultState is out of range: % (%)", static_cast<int>(defaultState), ToString()));
}

void ActivatableGameObject::ApplyDefaultState() {
    // Enabled and Auto leave the object as it is.
    if (defaultState == DefaultStateSetting::Disabled) SetActive(false);
}

void ActivatableGameObject::OnStart() {
    if (applyDefaultState) ApplyDefaultState();
}

TARNEX_REGISTER(ActivatableButton);

void ActivatableButton::Describe(Type<ActivatableButton>& type) {
    type.Field<&ActivatableButton::control>("control").OptionalRef<&ActivatableButton::selectable>("selectable");
}

Ref<UiControl> ActivatableButton::Get() const { return selectable ? selectable : GetComponent<UiControl>(); }

void ActivatableButton::SetActive(bool active) {
    if (const auto target = Get()) target->SetInteractable(active);
}

// Without a control this is false, and SetActive does nothing.
bool ActivatableButton::IsActive() const { return Get() && Get()->Interactable(); }

TARNEX_REGISTER(ActivatorHelper);

void ActivatorHelper::Describe(Type<ActivatorHelper>& type) {
    type.Field<&ActivatorHelper::subject>("subject")
        .Method<&ActivatorHelper::RequestActivate>("RequestActivate")
        .Method<&ActivatorHelper::RequestDeactivate>("RequestDeactivate")
        .Method<&ActivatorHelper::EndRequest>("EndRequest");
}

void ActivatorHelper::OnValidate() {
    ZBBehaviour::OnValidate();
    // An unset subject means the helper's own object.
    if (!subject.IsSet()) subject = Ref<Managed>(GetObject());
}

}  // namespace tarnex

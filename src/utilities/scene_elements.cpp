/*
 * Lets objects be found across scenes by the name of a shared reference asset. A registrar
 * component enters its object at creation and takes it out at destruction. Others look the object
 * up with Get, or leave a callback with Depend for when it arrives. Two maps carry this state:
 * `elements` has the registered objects and `depends` the callbacks still waiting.
 * SceneElementActivator looks up its list and passes the objects on to Activator.
 */
#include "utilities/scene_elements.h"

#include "engine/net/net_client.h"

namespace tarnex {
namespace {

// Both by the reference's name.
std::unordered_map<std::string, Ref<Object>> elements;
std::unordered_map<std::string, Signal<Ref<Object>>> depends;

// Unlike Clear, this drops the waiting callbacks too.
const FrameTask kForgetElements(Phase::Reset, [] {
    elements.clear();
    depends.clear();
});

Ref<Object> FindElement(const std::string& key) {
    const auto found = elements.find(key);
    return found == elements.end() ? nullptr : found->second;
}

}  // namespace

TARNEX_REGISTER(SceneElementReference);

Ref<Managed> SceneElementReference::Get(const Ref<Managed>& /*requestor*/) { return SceneElements::Get(this); }

bool SceneElements::Register(const Ref<SceneElementReference>& reference, const Ref<Object>& element) {
    const std::string& key = reference->Name();
    // An entry whose object has been destroyed doesn't count as a holder, so it doesn't block the
    // key and is overwritten below.
    if (const Ref<Object> holder = FindElement(key)) {
        ZBLog::LogWarning("% has already been registered, and maps to %", reference, holder);
        ZBLog::LogError("% has already been added!", reference);
        return false;
    }
    if (const auto waiting = depends.find(key); waiting != depends.end()) {
        // A waiter that calls Get for this key still finds nothing, so it must use the element it
        // is handed.
        waiting->second.Fire(element);
        // Erased by key because a waiter may have called Depend for another key. That can rehash
        // the map and invalidate `waiting`.
        depends.erase(key);
    }
    elements[key] = element;
    return true;
}

void SceneElements::Remove(const Ref<SceneElementReference>& reference) {
    // The entry may already be gone after Clear or a reset, so a miss is just a warning.
    if (elements.erase(reference->Name()) == 0) {
        ZBLog::LogWarning("Unable to remove element for reference %. None exist.", reference);
    }
}

Ref<Object> SceneElements::Get(const Ref<SceneElementReference>& reference) {
    Ref<Object> element = FindElement(reference->Name());
    if (!element) ZBLog::LogWarning("Unable to get element for reference %", reference);
    return element;
}

std::vector<Ref<Object>> SceneElements::Get(const std::vector<Ref<SceneElementReference>>& references) {
    std::vector<Ref<Object>> found;
    // A reference without an element leaves a null in its place, so indices match those of
    // `references`.
    for (const auto& reference : references) found.push_back(Get(reference));
    return found;
}

void SceneElements::Depend(const Ref<SceneElementReference>& reference, Callback<Ref<Object>> callback) {
    if (const Ref<Object> element = FindElement(reference->Name())) {
        callback(element);
    } else {
        depends[reference->Name()].Add(std::move(callback));
    }
}

void SceneElements::Clear() { elements.clear(); }

TARNEX_REGISTER(SceneElementRegistrar);

void SceneElementRegistrar::Describe(Type<SceneElementRegistrar>& type) {
    type.Field<&SceneElementRegistrar::reference>("reference").Field<&SceneElementRegistrar::clientOnly>("clientOnly");
}

void SceneElementRegistrar::OnCreate() {
    ZBBehaviour::OnCreate();
    if (clientOnly && !NetClient::Active()) return;
    Assert(reference, "Reference was null.");
    // The result is kept so that a registrar refused because of another holder doesn't remove that
    // holder's entry when it is destroyed.
    registered = SceneElements::Register(reference, Element());
}

void SceneElementRegistrar::OnDestroy() {
    // The exchange clears the flag, so a second call wouldn't remove an entry that someone else
    // has made since.
    if (std::exchange(registered, false) && reference) SceneElements::Remove(reference);
}

TARNEX_REGISTER(SceneElement);

void SceneElement::Describe(Type<SceneElement>& type) { type.Field<&SceneElement::targetOverride>("targetOverride"); }

Ref<Object> SceneElement::Element() const { return targetOverride ? targetOverride : Ref<Object>(GetObject()); }

TARNEX_REGISTER(SceneElementProxy);

void SceneElementProxy::Describe(Type<SceneElementProxy>& type) {
    type.Field<&SceneElementProxy::toRegister>("toRegister");
}

Ref<Object> SceneElementProxy::Element() const {
    Assert(toRegister, "GameObject to register was null.");
    return toRegister;
}

TARNEX_REGISTER(SceneElementActivator);

void SceneElementActivator::Describe(Type<SceneElementActivator>& type) {
    type.Field<&SceneElementActivator::references>("references")
        .Method<&SceneElementActivator::Request>("Request")
        .Method<&SceneElementActivator::EndRequest>("EndRequest");
}

void SceneElementActivator::Request(bool active) {
    // Looked up once and kept, so that EndRequest names the same objects as Request. Nulls count
    // as entries: with one of two elements missing, the list has size 2 and isn't looked up again.
    if (refsAsGos.empty()) refsAsGos = SceneElements::Get(references);
    Activator::Request(this, refsAsGos, active);
}

void SceneElementActivator::OnDestroy() {
    if (!Engine::IsQuitting()) EndRequest();
}

}  // namespace tarnex

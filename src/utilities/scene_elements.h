#pragma once

#include "foundation/zb_scriptable_object.h"
#include "utilities/activator.h"

namespace tarnex {

/// The key under which content finds an object of another scene or template.
class SceneElementReference final : public ZBScriptableObject, public IActivatablePointer {
public:
    [[nodiscard]] Ref<Managed> Get(const Ref<Managed>& requestor) override;
};

class SceneElements {
public:
    /// False, with an error, while another living object has the key. Waiters run before the entry is stored.
    static bool Register(const Ref<SceneElementReference>& reference, const Ref<Object>& element);
    static void Remove(const Ref<SceneElementReference>& reference);
    /// Warns when there is none.
    [[nodiscard]] static Ref<Object> Get(const Ref<SceneElementReference>& reference);
    [[nodiscard]] static std::vector<Ref<Object>> Get(const std::vector<Ref<SceneElementReference>>& references);
    /// Calls back once: now, or when the element registers.
    static void Depend(const Ref<SceneElementReference>& reference, Callback<Ref<Object>> callback);
    /// Those who wait go on waiting.
    static void Clear();
};

/// Keeps an object registered from this component's creation to its destruction.
class SceneElementRegistrar : public ZBBehaviour {
public:
    static void Describe(Type<SceneElementRegistrar>& type);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    [[nodiscard]] virtual Ref<Object> Element() const = 0;

    Ref<SceneElementReference> reference;
    bool clientOnly = false;
    bool registered = false;
};

class SceneElement final : public SceneElementRegistrar {
public:
    static void Describe(Type<SceneElement>& type);

private:
    [[nodiscard]] Ref<Object> Element() const override;

    Ref<Object> targetOverride;
};

/// Registers another object, such as one that starts inactive.
class SceneElementProxy final : public SceneElementRegistrar {
public:
    static void Describe(Type<SceneElementProxy>& type);

private:
    [[nodiscard]] Ref<Object> Element() const override;

    Ref<Object> toRegister;
};

/// Files a wish for a list of elements, which must all be registered by the first request.
class SceneElementActivator final : public ZBBehaviour {
public:
    static void Describe(Type<SceneElementActivator>& type);

    void Request(bool active);
    void EndRequest() { Activator::EndRequest(this, refsAsGos); }

private:
    void OnDestroy() override;

    std::vector<Ref<SceneElementReference>> references;
    std::vector<Ref<Object>> refsAsGos;
};

}  // namespace tarnex

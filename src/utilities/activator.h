#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class UiControl;

/// How wishes combine: a single "off" wins, except under PreferEnabled, where a single "on" does.
enum class ActivationControl { Default, PreferDisabled, PreferEnabled };
TARNEX_ENUM(ActivationControl, Default, PreferDisabled, PreferEnabled);

class ActivationException : public Failure {
public:
    using Failure::Failure;
};

class IActivatable {
public:
    virtual ~IActivatable() = default;
    virtual void SetActive(bool active) = 0;
    [[nodiscard]] virtual ActivationControl Control() const = 0;
    [[nodiscard]] virtual bool IsActive() const = 0;
    /// Names the subject in messages.
    [[nodiscard]] virtual std::string ToString() const = 0;
};

/// Names a subject indirectly.
class IActivatablePointer {
public:
    virtual ~IActivatablePointer() = default;
    [[nodiscard]] virtual Ref<Managed> Get(const Ref<Managed>& requestor) = 0;
};

/// A pointer to one of an entity's own children, which may exist on one side of the network only.
class IChildPointer : public IActivatablePointer {
public:
    [[nodiscard]] virtual bool IsValidPlatform() const = 0;
    [[nodiscard]] virtual Ref<Object> ChildOf(const Ref<Object>& entity) = 0;
    /// The child of the requesting component's object.
    [[nodiscard]] Ref<Managed> Get(const Ref<Managed>& requestor) override;
};

/// Gives objects and components the IActivatable interface, with one wrapper for each.
class ActivationWrapper {
public:
    [[nodiscard]] static Ref<IActivatable> Wrap(const Ref<Managed>& subject, const Ref<Managed>& requestor);
    static void Reset();
};

/// Arbitrates between components that want one subject on or off. Each requestor has one wish per subject; when the
/// last is withdrawn, the subject returns to the state in which it was first seen. A subject is an object, a component,
/// an IActivatable or an IActivatablePointer.
class Activator {
public:
    static void Request(const Ref<Managed>& requestor, const Ref<Managed>& subject, bool state);
    static void EndRequest(const Ref<Managed>& requestor, const Ref<Managed>& subject);
    /// Switches without arbitration.
    static void SetActive(const Ref<Object>& requestor, const Ref<Managed>& subject, bool enabled);

    template <class T>
    static void Request(const Ref<Managed>& requestor, const std::vector<Ref<T>>& subjects, bool state) {
        for (const Ref<T>& subject : subjects) Request(requestor, subject, state);
    }
    /// Skips subjects that are gone.
    template <class T>
    static void EndRequest(const Ref<Managed>& requestor, const std::vector<Ref<T>>& subjects) {
        for (const Ref<T>& subject : subjects) {
            if (subject) EndRequest(requestor, subject);
        }
    }
    /// Skips children that belong to the other side of the network.
    template <class T>
    static void SetActive(const Ref<Object>& requestor, const std::vector<Ref<T>>& subjects, bool enabled) {
        for (const Ref<T>& subject : subjects) {
            const auto child = subject.template As<IChildPointer>();
            if (!child || child->IsValidPlatform()) SetActive(requestor, subject, enabled);
        }
    }

    /// Drops every wish and switches nothing.
    static void Reset();
};

/// Chooses how wishes for its object combine, and what the object returns to.
class ActivatableGameObject final : public ZBBehaviour, public IActivatable {
public:
    enum class DefaultStateSetting { Auto, Enabled, Disabled };

    static void Describe(Type<ActivatableGameObject>& type);

    void SetActive(bool active) override { GetObject().SetActive(active); }
    [[nodiscard]] ActivationControl Control() const override { return control; }
    [[nodiscard]] bool IsActive() const override;
    [[nodiscard]] std::string ToString() const override { return "(Activatable GameObject)-" + ObjectName(); }
    void ApplyDefaultState();

private:
    void OnStart() override;

    ActivationControl control = ActivationControl::Default;
    DefaultStateSetting defaultState = DefaultStateSetting::Auto;
    bool applyDefaultState = false;
};
TARNEX_ENUM(ActivatableGameObject::DefaultStateSetting, Auto, Enabled, Disabled);

/// Makes wishes lock and unlock a control instead of hiding it.
class ActivatableButton final : public ZBBehaviour, public IActivatable {
public:
    static void Describe(Type<ActivatableButton>& type);

    void SetActive(bool active) override;
    [[nodiscard]] ActivationControl Control() const override { return control; }
    [[nodiscard]] bool IsActive() const override;
    [[nodiscard]] std::string ToString() const override { return ZBBehaviour::ToString(); }
    [[nodiscard]] Ref<UiControl> Get() const;

private:
    ActivationControl control = ActivationControl::Default;
    Ref<UiControl> selectable;
};

/// The arbitration for wired calls. The subject is its own object unless another is named.
class ActivatorHelper final : public ZBBehaviour {
public:
    static void Describe(Type<ActivatorHelper>& type);

    void RequestActivate(Ref<Managed> requestor) { Activator::Request(requestor, Subject(), true); }
    void RequestDeactivate(Ref<Managed> requestor) { Activator::Request(requestor, Subject(), false); }
    void EndRequest(Ref<Managed> requestor) { Activator::EndRequest(requestor, Subject()); }

private:
    void OnValidate() override;
    [[nodiscard]] Ref<Managed> Subject() const { return subject.IsSet() ? subject : Ref<Managed>(GetObject()); }

    Ref<Managed> subject;
};

}  // namespace tarnex

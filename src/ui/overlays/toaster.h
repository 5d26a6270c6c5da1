/*
 * Separates raising a notice from showing it: callers use a static front, which forwards to one
 * registered toaster through an interface, and a component implements that interface. Another
 * component raises a fixed message through the same front.
 */
#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class ContentId;
class LocalizationManager;

class IToaster {
public:
    virtual ~IToaster() = default;
    virtual void QueueToast(const Ref<ContentId>& id) = 0;
    virtual void QueueToast(const std::string& text) = 0;
    virtual void ClearAllToast() = 0;
};

/// Short notices that vanish by themselves, for any code to raise.
class Toaster {
public:
    static void RegisterToaster(Ref<IToaster> toaster);
    static void Toast(const Ref<ContentId>& id);
    static void Toast(const std::string& text);
    static void ClearAll();

private:
    // Logs an error when there is none, so it suits only calls that can't do without a toaster.
    [[nodiscard]] static bool HasToaster();

    // Null until a toaster registers.
    static inline Ref<IToaster> manager;
};

class ToasterManager : public ZBBehaviour, public IToaster {
public:
    static void Describe(Type<ToasterManager>& type);

    void QueueToast(const Ref<ContentId>& id) override;
    void QueueToast(const std::string& text) override;
    void ClearAllToast() override;

private:
    void OnCreate() override;

    Ref<Object> servingPlate;
    // How many toasts may show at once before the oldest gives way.
    int maxServingSize = 3;
    Ref<Object> toastTemplate;
    float toastAge = 3;
    // When empty, toasts appear without a sound.
    std::string sound;
    Ref<LocalizationManager> localizationManager;
};

/// Lets content wire a toast to an event.
class ToastEvent : public ZBBehaviour {
public:
    static void Describe(Type<ToastEvent>& type);

    void Toast() const { Toaster::Toast(toastMessage); }

private:
    Ref<ContentId> toastMessage;
};

}  // namespace tarnex

#pragma once

#include "engine/scene/scene.h"

namespace tarnex {

/// Stands in for an offerwall service. It is connected while this component exists, and its wall is a placeholder
/// with nothing to earn. A real service would credit the backend account of `UserId` by itself.
class Offerwall final : public Component {
public:
    struct Placement {
        std::string Name;
    };

    static void Describe(Type<Offerwall>& type);

    [[nodiscard]] static bool IsConnected() { return static_cast<bool>(instance); }
    /// The wall covers the whole screen while it is shown, over every popup.
    [[nodiscard]] static bool IsShowing();
    /// Closes the shown wall, as its own close button does.
    static void Close();
    static void RequestContent(const Placement& placement);
    static void ShowContent(const Placement& placement);

    static inline std::string UserId;
    static inline Signal<const Placement&> OnRequestSuccess;
    static inline Signal<const Placement&, const std::string&> OnRequestFailure;
    static inline Signal<const Placement&> OnContentReady;
    static inline Signal<const Placement&> OnContentShow;
    static inline Signal<const Placement&> OnContentDismiss;

private:
    void OnCreate() override { instance = this; }
    Sequence Load(Placement placement) const;
    void Dismiss();

    static inline Ref<Offerwall> instance;
    Ref<Object> wall;
    float loadTime = 0.6f;
    Placement shown;
};

}  // namespace tarnex

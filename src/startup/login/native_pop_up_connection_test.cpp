/*
 * Shows a native alert at the start if the device has no network address, and checks again each
 * time the alert calls back. It ends without a message once there is an address or when the
 * backend is local.
 */
#include "foundation/zb_behaviour.h"
#include "platform/device.h"
#include "platform/native_pop_up.h"
#include "platform/playfab_http.h"

namespace tarnex {

/// Repeats an alert for as long as the device has no network, unless the backend is on the device itself.
class NativePopUpConnectionTest final : public ZBBehaviour {
public:
    static void Describe(Type<NativePopUpConnectionTest>& type) {
        type.Field<&NativePopUpConnectionTest::title>("title")
            .Field<&NativePopUpConnectionTest::message>("message")
            .Field<&NativePopUpConnectionTest::buttonMessage>("buttonMessage")
            .Method<&NativePopUpConnectionTest::PopUpCallback>("PopUpCallback");
    }

private:
    void OnStart() override { PopUpCallback(); }

    void PopUpCallback() {
        const std::string& backend = PlayFabSettings::Endpoint;
        const bool isLocal = ContainsText(backend, "://127.") || ContainsText(backend, "://localhost");
        // An address is enough here. Whether the backend answers is not tested.
        if (isLocal || !Device::NetworkAddress().empty()) return;
        // The name must match the one in Describe, because the alert finds the method by it.
        NativePopUp::CallAlertWithSingleButton(title, message, buttonMessage, GetObject(), "PopUpCallback");
    }

    std::string title = "Connection Error";
    std::string message = "Unable to connect with the server. Check your internet connection and try again.";
    std::string buttonMessage = "Try Again";
};

TARNEX_REGISTER(NativePopUpConnectionTest);

}  // namespace tarnex

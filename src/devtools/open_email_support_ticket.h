#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

class PlayerPrefsSender;

/// Offers to write to its support address, which the option "support_email" overrides. Without one, its object is
/// hidden.
class OpenEmailSupportTicket final : public ZBBehaviour {
public:
    static void Describe(Type<OpenEmailSupportTicket>& type);
    [[nodiscard]] static std::string MailLink(std::string_view email, std::string_view subject,
                                              std::string_view playerId);

private:
    [[nodiscard]] std::string Address() const;
    void OnCreate() override;
    void Open();
    void OpenEmail();

    std::string subject;
    std::string email;
    Ref<PlayerPrefsSender> sender;
};

}  // namespace tarnex

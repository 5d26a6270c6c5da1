/*
 * Lets a player write to support by mail. Open sends the player's preferences and shows a modal;
 * its first callback, OpenEmail, builds a "mailto:" link with the player's id in the subject and
 * hands it to the system. The address is worked out anew by Address() on each use, both for hiding
 * the button and for the link.
 */
#include "devtools/open_email_support_ticket.h"

#include "base/child_process.h"
#include "foundation/logging/command_line_args.h"
#include "metagame/client_player_loader.h"
#include "metagame/help_button.h"
#include "metagame_rules/model/player.h"
#include "ui/popups/information_modal.h"

namespace tarnex {
namespace {

// Keeps letters, digits and "-._~", and writes each other byte as "%" and two hex digits: "a b"
// becomes "a%20b", and "é" becomes "%C3%A9". The bytes have to be unsigned, since std::isalnum is
// undefined for negative values.
std::string PercentEncode(std::string_view text) {
    std::string encoded;
    for (const unsigned char byte : text) {
        const bool unreserved =
            std::isalnum(byte) != 0 || std::string_view("-._~").find(byte) != std::string_view::npos;
        encoded += unreserved ? std::string(1, static_cast<char>(byte)) : Printf("%%%02X", byte);
    }
    return encoded;
}

}  // namespace

TARNEX_REGISTER(OpenEmailSupportTicket);

void OpenEmailSupportTicket::Describe(Type<OpenEmailSupportTicket>& type) {
    type.Field<&OpenEmailSupportTicket::subject>("subject")
        .Field<&OpenEmailSupportTicket::email>("email")
        .ComponentRef<&OpenEmailSupportTicket::sender>("sender")
        .Method<&OpenEmailSupportTicket::Open>("Open");
}

// The id follows the subject directly, so a space between them has to be part of the subject:
// "Help " and "AB12" give "?subject=Help%20AB12". The address is inserted as it is, without
// encoding.
std::string OpenEmailSupportTicket::MailLink(std::string_view email, std::string_view subject,
                                             std::string_view playerId) {
    return "mailto:" + std::string(email) + "?subject=" + PercentEncode(subject) + PercentEncode(playerId);
}

std::string OpenEmailSupportTicket::Address() const {
    return CommandLineArgs::Get("support_email", true).value_or(email);
}

void OpenEmailSupportTicket::OnCreate() {
    ZBBehaviour::OnCreate();
    // A button that offers to write to nobody would open nothing.
    if (Address().empty()) GetObject().SetActive(false);
}

void OpenEmailSupportTicket::Open() {
    // Runs before the modal is answered, so the preferences are sent even if the player then
    // decides against writing.
    sender->SendPlayerPrefs();
    ShowInformationModal(InformationModalType::OpenEmailSupport, {{this, &OpenEmailSupportTicket::OpenEmail}, {}});
}

// Needs a loaded player, whose id goes into the link. The link is logged before it is opened, so
// it can be found in the log even when no mail program takes it.
void OpenEmailSupportTicket::OpenEmail() {
    const std::string link = MailLink(Address(), subject, ClientPlayerLoader::Player()->AccountInfo.PlayFabId);
    LogInfo("%", link);
    if (!OpenLink(link)) LogWarning("There is no mail program to open.");
}

}  // namespace tarnex

/*
 * Turns the record of a game server into text and back, and builds the URLs of its control port.
 * Both directions go through Fields, so a member not named there comes back at its default.
 */
#include "startup/connection/server_connection_data.h"

#include "base/json_record.h"
#include "foundation/zb_log.h"
#include "startup/hosting/server_settings.h"

namespace tarnex {

std::optional<ServerConnectionData> ServerConnectionData::CreateFromEncodedString(std::string_view text) {
    if (text.empty()) return std::nullopt;
    try {
        const Json json = Json::Parse(text);
        // The text "null" parses without a failure, yet holds no record.
        if (json.IsNull()) return std::nullopt;
        return json_record::Read<ServerConnectionData>(json);
    } catch (const Failure&) {
        // Not the parser's own words, which may quote the ticket.
        ZBLog::LogWarning("Failed to parse server connection data from string: err= %", "it is not a record");
        return std::nullopt;
    }
}

std::string ServerConnectionData::EncodeToString() const { return json_record::Write(*this).Dump(); }

std::string ServerConnectionData::ControlUrl(std::string_view endpoint) const {
    // The format adds the slash, so the endpoint comes without one.
    return LogFormatter::Format("http://%:%/%", IpAddress, Port + PlayFabServerSettings::kControlPortDelta, endpoint);
}

}  // namespace tarnex

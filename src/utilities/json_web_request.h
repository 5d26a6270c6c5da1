#pragma once

#include "base/http_client.h"
#include "base/json_record.h"
#include "foundation/zb_log.h"

namespace tarnex {

struct Header {
    std::string Key;
    std::string Value;
};
using QueryParam = Header;

/// Posts JSON from a sequence on `behaviour`, so no callback runs once that is destroyed or its object deactivated.
class JsonWebRequest {
public:
    using ReplyCallback = Callback<const HttpReply&>;

    static constexpr double kTimeoutSeconds = 10;

    [[nodiscard]] static HttpCall Create(std::string uri, const Json& value, const std::vector<Header>& headers = {});

    /// `onDone` receives any outcome.
    static void Send(const Ref<Component>& behaviour, std::string url, const Json& value, ReplyCallback onDone,
                     const std::vector<Header>& headers = {});

    /// Reads the reply as a record of base/json_record.h. An answer with an error status counts as long as it reads;
    /// no answer and an unreadable one go to `onError`.
    template <class T>
    static void Send(const Ref<Component>& behaviour, std::string url, const Json& value, Callback<const T&> onDone,
                     ReplyCallback onError, const std::vector<Header>& headers = {}) {
        SendTyped<T>(behaviour, std::move(url), value, std::move(onDone), std::move(onError), headers);
    }
    /// The same, for a caller that also wants the status or headers of the answer.
    template <class T>
    static void Send(const Ref<Component>& behaviour, std::string url, const Json& value,
                     Callback<const T&, const HttpReply&> onDone, ReplyCallback onError,
                     const std::vector<Header>& headers = {}) {
        SendTyped<T>(behaviour, std::move(url), value, std::move(onDone), std::move(onError), headers);
    }

private:
    template <class T, class Done>
    static void SendTyped(const Ref<Component>& behaviour, std::string url, const Json& value, Done onDone,
                          ReplyCallback onError, const std::vector<Header>& headers) {
        auto complete = [onDone, onError](const HttpReply& reply) {
            T result{};
            const auto read = [&](const Json& json) { json_record::ReadInto(json, result); };
            if (!ReadReply(reply, typeid(T), read)) return onError(reply);
            if constexpr (std::is_invocable_v<const Done&, const T&, const HttpReply&>) {
                onDone(result, reply);
            } else {
                onDone(result);
            }
        };
        Send(behaviour, std::move(url), value, ReplyCallback::Unowned(std::move(complete)), headers);
    }

    static bool ReadReply(const HttpReply& reply, const std::type_info& type,
                          const std::function<void(const Json&)>& read);
};

class UrlUtilities {
public:
    /// "http://ip:port/?a=1&b=2". Nothing is escaped.
    [[nodiscard]] static std::string MakeUrl(std::string_view ip, int port,
                                             const std::vector<QueryParam>& queryParams = {});
};

}  // namespace tarnex

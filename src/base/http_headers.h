#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnex {

/// Header fields in the order they were first set. Names compare without regard to case.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> initial);

    /// Replaces an earlier value. Throws on a line break, which would smuggle in another field.
    void Set(std::string_view name, std::string_view value);
    /// Empty when the field is absent.
    [[nodiscard]] std::string_view Get(std::string_view name) const;
    /// Whether the field's value contains `word`, in any case: `Mentions("Accept-Encoding", "gzip")`.
    [[nodiscard]] bool Mentions(std::string_view name, std::string_view word) const;

    [[nodiscard]] auto begin() const { return fields.begin(); }
    [[nodiscard]] auto end() const { return fields.end(); }

private:
    std::vector<Field> fields;
};

/// "Not Found" for 404.
[[nodiscard]] std::string_view HttpStatusName(int status);

/// "http://host:port", with an IPv6 address in brackets.
[[nodiscard]] std::string HttpOrigin(std::string_view host, int port);

}  // namespace tarnex

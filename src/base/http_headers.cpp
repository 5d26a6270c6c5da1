/*
 * Keeps header fields in a list searched from the front without regard to case, and gives the
 * texts of status codes and origins. Every lookup, whether to set or to read, uses the same name
 * test, so Set keeps a single entry per name.
 */
#include "base/http_headers.h"

#include <algorithm>
#include <cctype>

#include "base/error.h"

namespace tarnex {
namespace {

// Unsigned, because tolower is undefined for the negative values that a plain char may hold.
bool SameLetter(unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }

// The test holds only a view of `name`, so it must not outlive that text.
auto Named(std::string_view name) {
    return [name](const HttpHeaders::Field& field) { return std::ranges::equal(field.first, name, SameLetter); };
}

}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Field> initial) {
    for (const auto& [name, value] : initial) Set(name, value);
}

void HttpHeaders::Set(std::string_view name, std::string_view value) {
    Check(name.find_first_of("\r\n") == name.npos && value.find_first_of("\r\n") == value.npos,
          "An HTTP header can't hold a line break");
    const auto field = std::ranges::find_if(fields, Named(name));
    if (field == fields.end()) {
        fields.emplace_back(name, value);
    } else {
        // Changes the value in place: the field keeps its position and the spelling of its first
        // name.
        field->second = value;
    }
}

std::string_view HttpHeaders::Get(std::string_view name) const {
    const auto field = std::ranges::find_if(fields, Named(name));
    // The view points into the stored field, so it holds only until the fields change.
    return field == fields.end() ? std::string_view() : field->second;
}

bool HttpHeaders::Mentions(std::string_view name, std::string_view word) const {
    // An absent field reads as empty text and mentions nothing. An empty `word` gives false too,
    // as its match is an empty range.
    return !std::ranges::search(Get(name), word, SameLetter).empty();
}

std::string_view HttpStatusName(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 413: return "Payload Too Large";
        case 415: return "Unsupported Media Type";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "Unknown";
    }
}

std::string HttpOrigin(std::string_view host, int port) {
    const bool ipv6 = host.find(':') != host.npos;
    return "http://" + (ipv6 ? "[" + std::string(host) + "]" : std::string(host)) + ":" + std::to_string(port);
}

}  // namespace tarnex

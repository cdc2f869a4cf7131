#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An absolute http:// or https:// address, split into its parts.
struct Url {
    std::string scheme;  // "http" or "https", in lower case
    std::string host;    // in lower case; an IPv6 address without its brackets
    uint16_t port = 0;   // as written, else the scheme's own (80 or 443)
    std::string path;    // from the first '/', '?' or '#' on, as written; "/" when there is none

    bool IsHttps() const { return scheme == "https"; }
    // A host this machine answers itself: 127.0.0.1, ::1 or localhost.
    bool IsLoopback() const;
    // Identifiers and configuration travel only over TLS, or to a loopback host (tests and local servers).
    bool IsSecureOrLoopback() const { return IsHttps() || IsLoopback(); }

    // Parses an absolute address. Refused, with *error saying why in words that follow the address ("has no
    // host"): another scheme or none, no host, a host that
    // is not a name or an address, a port outside 1 to 65535, a user name or password (it would be logged with
    // the address), and white space, control characters or backslashes anywhere (read differently by different
    // parsers, so the host checked here might not be the host connected to).
    static std::optional<Url> Parse(std::string_view text, std::string* error = nullptr);
};

// Whether host (an IPv6 address without brackets, or a name, in any letter case) is 127.0.0.1, ::1 or localhost.
bool IsLoopbackHost(std::string_view host);

}  // namespace engine

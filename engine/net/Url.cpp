/*
 * Splits an absolute http or https address into scheme, host, port and path, and decides whether a
 * host is loopback. Url::Parse first screens the whole text, then cuts off the scheme, the
 * authority up to the path, and finally the host and port. Each refusal goes through one local
 * helper that fills the optional error text and returns no value, so a caller never sees a
 * half-filled Url. Nothing here resolves names or keeps state between calls.
 */
#include "engine/net/Url.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Maps ASCII letters only, so the result does not depend on the locale and bytes above 0x7f pass
// through unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

// Letters, digits, '-' and '_' in dot-separated labels, none empty (a final dot is allowed).
bool IsHostName(std::string_view host) {
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsNameChar)) return false;
    // Shortens only this local view: "example.com." passes and the parsed host keeps its dot. A
    // lone "." becomes empty here, which is why emptiness is tested again.
    if (host.back() == '.') host.remove_suffix(1);
    if (host.empty() || host.front() == '.') return false;
    return host.find("..") == std::string_view::npos;
}

bool IsIpv6(const std::string& host, in6_addr* out = nullptr) {
    in6_addr addr{};
    if (inet_pton(AF_INET6, host.c_str(), &addr) != 1) return false;
    if (out) *out = addr;
    return true;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    const std::string lowered = Lowered(host);
    if (lowered == "localhost" || lowered == "127.0.0.1") return true;
    in6_addr addr{};
    // Compares the binary address, so a longer spelling such as 0:0:0:0:0:0:0:1 matches too.
    return IsIpv6(lowered, &addr) && std::memcmp(&addr, &in6addr_loopback, sizeof addr) == 0;
}

bool Url::IsLoopback() const { return IsLoopbackHost(host); }

std::optional<Url> Url::Parse(std::string_view text, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<Url> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7f || c == '\\') return fail("holds white space, a control character or a backslash");
    }
    Url url;
    const size_t colon = text.find("://");
    if (colon == std::string_view::npos) return fail("is not an http:// or https:// address");
    url.scheme = Lowered(text.substr(0, colon));
    if (url.scheme != "http" && url.scheme != "https") return fail("is not an http:// or https:// address");
    std::string_view rest = text.substr(colon + 3);
    const size_t end = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, end);
    url.path = end < rest.size() ? std::string(rest.substr(end)) : "/";
    if (authority.find('@') != std::string_view::npos) return fail("carries a user name or password");

    std::string_view port;
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return fail("has an IPv6 address without its closing bracket");
        url.host = Lowered(authority.substr(1, close - 1));
        if (!IsIpv6(url.host)) return fail("has a host that is neither a name nor an address");
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return fail("has a host that is neither a name nor an address");
            port = after.substr(1);
            if (port.empty()) return fail("has a port outside 1 to 65535");
        }
    } else {
        const size_t portColon = authority.find(':');
        std::string_view host = authority.substr(0, portColon);
        if (portColon != std::string_view::npos) {
            port = authority.substr(portColon + 1);
            // Refused here because an empty port further down means that none was written and
            // selects the scheme's default.
            if (port.empty()) return fail("has a port outside 1 to 65535");
        }
        if (host.empty()) return fail("has no host");
        if (!IsHostName(host)) return fail("has a host that is neither a name nor an address");
        url.host = Lowered(host);
    }
    if (url.host.empty()) return fail("has no host");

    if (port.empty()) {
        url.port = url.IsHttps() ? 443 : 80;
    } else {
        unsigned value = 0;
        for (char c : port) {
            // Testing value before it is multiplied keeps a long digit string from overflowing:
            // "99999999" reaches 99999 after five digits and is refused at the sixth.
            if (c < '0' || c > '9' || value > 65535) return fail("has a port outside 1 to 65535");
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value < 1 || value > 65535) return fail("has a port outside 1 to 65535");
        url.port = static_cast<uint16_t>(value);
    }
    return url;
}

}  // namespace engine

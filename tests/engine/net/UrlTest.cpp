#include <gtest/gtest.h>

#include <string>

#include "engine/net/Url.h"

using engine::Url;

namespace {

struct Accepted {
    const char* text;
    const char* scheme;
    const char* host;
    int port;
    const char* path;
    bool loopback;
};

TEST(UrlTest, SplitsWhatItAccepts) {
    const Accepted cases[] = {
        {"https://analytics.example.com/", "https", "analytics.example.com", 443, "/", false},
        {"http://127.0.0.1:8080/as/login/v2", "http", "127.0.0.1", 8080, "/as/login/v2", true},
        {"HTTP://LocalHost", "http", "localhost", 80, "/", true},
        {"http://[::1]:9000/StreamingAssets/", "http", "::1", 9000, "/StreamingAssets/", true},
        {"https://[0:0:0:0:0:0:0:1]/", "https", "0:0:0:0:0:0:0:1", 443, "/", true},
        {"https://[2001:DB8::7]:65535?q=1", "https", "2001:db8::7", 65535, "?q=1", false},
        {"http://cdn.example.com.:81#top", "http", "cdn.example.com.", 81, "#top", false},
        // Loopback is these three only: other spellings count as remote, the safe side.
        {"http://127.0.0.2/", "http", "127.0.0.2", 80, "/", false},
        {"http://localhost./", "http", "localhost.", 80, "/", false},
        {"http://[::ffff:127.0.0.1]/", "http", "::ffff:127.0.0.1", 80, "/", false},
        {"http://localhost.example.com/", "http", "localhost.example.com", 80, "/", false},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<Url> url = Url::Parse(c.text, &error);
        ASSERT_TRUE(url) << error;
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->path, c.path);
        EXPECT_EQ(url->IsLoopback(), c.loopback);
        EXPECT_EQ(url->IsSecureOrLoopback(), url->IsHttps() || c.loopback);
    }
}

TEST(UrlTest, RefusesWhatIsNotAnHttpAddressWithAHost) {
    const std::pair<const char*, const char*> cases[] = {
        {"not a url", "holds white space, a control character or a backslash"},
        {"", "is not an http:// or https:// address"},
        {"example.com/", "is not an http:// or https:// address"},
        {"ftp://example.com/", "is not an http:// or https:// address"},
        {"file:///etc/passwd", "is not an http:// or https:// address"},
        {"http:/example.com/", "is not an http:// or https:// address"},
        {"https://", "has no host"},
        {"https:///path", "has no host"},
        {"http://:8080/", "has no host"},
        {"http://exa mple.com/", "holds white space, a control character or a backslash"},
        {"http://example.com\\@127.0.0.1/", "holds white space, a control character or a backslash"},
        {"http://example.com/\n", "holds white space, a control character or a backslash"},
        // The host checked must be the host connected to: a user part would hide it.
        {"http://127.0.0.1@example.com/", "carries a user name or password"},
        {"http://user:secret@localhost/", "carries a user name or password"},
        {"http://exa%6dple.com/", "has a host that is neither a name nor an address"},
        {"http://a..b/", "has a host that is neither a name nor an address"},
        {"http://.example.com/", "has a host that is neither a name nor an address"},
        {"http://[::1/", "has an IPv6 address without its closing bracket"},
        {"http://[not-v6]/", "has a host that is neither a name nor an address"},
        {"http://[::1%25eth0]/", "has a host that is neither a name nor an address"},
        {"http://[::1]x/", "has a host that is neither a name nor an address"},
        {"http://example.com:/", "has a port outside 1 to 65535"},
        {"http://example.com:0/", "has a port outside 1 to 65535"},
        {"http://example.com:65536/", "has a port outside 1 to 65535"},
        {"http://example.com:99999999999999999999/", "has a port outside 1 to 65535"},
        {"http://example.com:80a/", "has a port outside 1 to 65535"},
        {"http://[::1]:/", "has a port outside 1 to 65535"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(Url::Parse(text, &error));
        EXPECT_EQ(error, why);
    }
}

TEST(UrlTest, LoopbackHostsInAnyLetterCase) {
    EXPECT_TRUE(engine::IsLoopbackHost("LOCALHOST"));
    EXPECT_TRUE(engine::IsLoopbackHost("::1"));
    EXPECT_TRUE(engine::IsLoopbackHost("127.0.0.1"));
    EXPECT_FALSE(engine::IsLoopbackHost("[::1]"));
    EXPECT_FALSE(engine::IsLoopbackHost("example.invalid"));
    EXPECT_FALSE(engine::IsLoopbackHost(""));
}

}  // namespace

/*
 * Checks hex, Base64, SHA, AES-256-CBC, key derivation and random bytes, mostly against published
 * vectors. Expected values are written as hex and turned into bytes by a helper that itself relies
 * on the decoder under test. Decoders, ciphers and key derivation report bad input through an
 * empty optional, so tests look at has_value before using a result, and where an error string is
 * passed to a decoder or decryption they require it to be filled. One test chains the functions
 * into a full text encryption and back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crypto/Crypto.h"

using namespace engine::crypto;

namespace {

// Bad hex is reported as a test failure and yields empty bytes, so the caller goes on without
// reading an empty optional.
Bytes Hex(std::string_view hex) {
    auto bytes = FromHex(hex);
    EXPECT_TRUE(bytes.has_value()) << hex;
    return bytes.value_or(Bytes{});
}

Bytes Repeat(std::uint8_t value, std::size_t count) { return Bytes(count, value); }

// NIST SP 800-38A, F.2.5 and F.2.6 (CBC-AES256).
const Bytes NistKey = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes NistIv = Hex("000102030405060708090a0b0c0d0e0f");
// Four whole blocks of 16 bytes, so it can also be encrypted without padding.
const Bytes NistPlain = Hex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const Bytes NistCipher = Hex(
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

}  // namespace

TEST(Crypto, HexRoundTripAndRejects) {
    EXPECT_EQ(ToHex(Bytes{0x00, 0x7f, 0xAB, 0xff}), "007fabff");
    // Digits of either case are read, but ToHex writes lower case only.
    EXPECT_EQ(FromHex("007FabfF"), (Bytes{0x00, 0x7f, 0xAB, 0xff}));
    // Empty text is valid and gives a present but empty value, unlike the failures below for an
    // odd number of digits and for letters outside hex.
    EXPECT_EQ(FromHex(""), Bytes{});
    EXPECT_FALSE(FromHex("abc").has_value());
    EXPECT_FALSE(FromHex("zz").has_value());
}

TEST(Crypto, ShaMatchesFips180Examples) {
    struct Case {
        // Lengths matter here. The 56-character message leaves no room in its 64-byte block for
        // SHA's end marker and 8-byte length, so a second block is needed; the million characters
        // run through many blocks, and the empty one is padding alone.
        std::string message;
        const char* sha1;
        const char* sha256;
    } cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    };
    for (const auto& c : cases) {
        // Only the first ten characters are printed on failure, because one message is a million
        // long.
        EXPECT_EQ(Sha1Hex(c.message), c.sha1) << c.message.substr(0, 10);
        EXPECT_EQ(Sha256Hex(c.message), c.sha256) << c.message.substr(0, 10);
        EXPECT_EQ(Sha1(c.message), Hex(c.sha1));
        EXPECT_EQ(Sha256(AsBytes(c.message)), Hex(c.sha256));
    }
}

TEST(Crypto, Base64MatchesRfc4648AndRoundTripsBinary) {
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(std::string_view(c.plain)), c.encoded);
        const auto decoded = Base64Decode(c.encoded);
        ASSERT_TRUE(decoded.has_value()) << c.encoded;
        EXPECT_EQ(ToText(*decoded), c.plain);
    }
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    // Covers each remainder modulo 3, which decides the number of "=" signs: 3 leaves 0, 1 and 256
    // leave 1, 2 and 254 leave 2.
    for (std::size_t n : {1u, 2u, 3u, 254u, 256u}) {
        const Bytes slice(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(Base64Decode(Base64Encode(slice)), slice) << n;
    }
}

TEST(Crypto, Base64RejectsMalformedText) {
    // Besides wrong lengths, misplaced "=", white space and the URL alphabet's "-" and "_", this
    // holds texts with stray bits. In "Zh==" the h stands for 33, binary 100001, but only its top
    // two bits belong to the byte, and the other four must be zero. "Zg==" is the proper form.
    for (std::string_view bad : {"Zg=", "Zg", "Zm9v!A==", "Zg==Zg==", "Z===", "====", "Zm9v\n", " Zm9v", "Zh==",
                                 "Zm9=", "Zm-v", "Zm_v"}) {
        std::string error;
        EXPECT_FALSE(Base64Decode(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(Crypto, AesCbcMatchesNistVectors) {
    EXPECT_EQ(Aes256CbcEncrypt(NistKey, NistIv, NistPlain, Padding::None), NistCipher);
    EXPECT_EQ(Aes256CbcDecrypt(NistKey, NistIv, NistCipher, Padding::None), NistPlain);

    // With PKCS#7 the same blocks come first, then one whole block of padding.
    const auto padded = Aes256CbcEncrypt(NistKey, NistIv, NistPlain);
    ASSERT_TRUE(padded.has_value());
    ASSERT_EQ(padded->size(), NistCipher.size() + AesBlockSize);
    // In CBC a block depends only on itself and those before it, so padding added at the end
    // leaves the first 64 bytes unchanged.
    EXPECT_EQ(Bytes(padded->begin(), padded->begin() + 64), NistCipher);
    EXPECT_EQ(Bytes(padded->begin() + 64, padded->end()), Hex("3f461796d6b0d6b2e0c2a72b4d80e644"));
    EXPECT_EQ(Aes256CbcDecrypt(NistKey, NistIv, *padded), NistPlain);
}

TEST(Crypto, AesPkcs7LengthsAndRoundTrips) {
    struct Case {
        std::size_t plain;
        // Padding adds 1 to 16 bytes, so the size is (plain / 16 + 1) * 16: 15 gives 16, but 16
        // gives 32 and 100 gives 112.
        std::size_t cipher;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {100, 112}};
    for (const auto& c : cases) {
        const Bytes plain = Repeat(0x5a, c.plain);
        const auto cipher = Aes256CbcEncrypt(NistKey, NistIv, plain);
        ASSERT_TRUE(cipher.has_value());
        EXPECT_EQ(cipher->size(), c.cipher) << c.plain;
        EXPECT_EQ(Aes256CbcDecrypt(NistKey, NistIv, *cipher), plain) << c.plain;
    }
}

TEST(Crypto, AesFailsCleanlyOnBadInput) {
    const Bytes cipher = *Aes256CbcEncrypt(NistKey, NistIv, Repeat(0x41, 16));  // last block is all padding
    // In CBC, flipping a bit in one cipher block flips the same bit in the next block's plaintext.
    // Byte 15 ends the first block, so it acts on the last padding byte.
    Bytes flipped = cipher;
    flipped[15] ^= 0x01;  // turns the final padding byte 0x10 into 0x11, which no valid padding has
    Bytes wrongKey = NistKey;
    wrongKey[0] ^= 0x80;
    // One byte short of the 32 that AES-256 needs.
    const Bytes shortKey(31, 1);

    struct Case {
        const char* what;
        // Key and iv are views and own nothing, so the arrays behind them must outlive the table.
        // The input is an owned copy because several cases build it from a temporary slice.
        ByteView key;
        ByteView iv;
        Bytes input;
        Padding padding;
    } cases[] = {
        {"empty", NistKey, NistIv, {}, Padding::Pkcs7},
        {"short", NistKey, NistIv, Bytes(cipher.begin(), cipher.begin() + 15), Padding::Pkcs7},
        {"not whole blocks", NistKey, NistIv, Bytes(cipher.begin(), cipher.begin() + 17), Padding::Pkcs7},
        {"tampered padding", NistKey, NistIv, flipped, Padding::Pkcs7},
        {"short key", shortKey, NistIv, cipher, Padding::Pkcs7},
        {"short iv", NistKey, ByteView(NistIv).first(8), cipher, Padding::Pkcs7},
        {"unpadded partial block", NistKey, NistIv, Bytes(20, 0), Padding::None},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so the message must come from this very call.
        std::string error;
        EXPECT_FALSE(Aes256CbcDecrypt(c.key, c.iv, c.input, c.padding, &error).has_value()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    EXPECT_FALSE(Aes256CbcEncrypt(shortKey, NistIv, Repeat(1, 4), Padding::Pkcs7, &error).has_value());
    // Four bytes are not a whole block, and without padding nothing fills them up.
    EXPECT_FALSE(Aes256CbcEncrypt(NistKey, NistIv, Repeat(1, 4), Padding::None, &error).has_value());

    // Another key never gives back the plaintext: either the padding fails or other bytes come out.
    const auto other = Aes256CbcDecrypt(wrongKey, NistIv, cipher);
    EXPECT_TRUE(!other || *other != Repeat(0x41, 16));
}

TEST(Crypto, Pbkdf2MatchesPublishedVectors) {
    struct Case {
        // Held as std::string with an explicit length where needed, since one password and one
        // salt contain a zero byte that would end a C string.
        std::string password;
        std::string salt;
        int iterations;
        // Lengths above the digest size need more than one derived block: 25 bytes of SHA-1 take
        // 20 from the first and 5 from the second, and 64 bytes of SHA-256 take two whole ones. 16
        // cuts a block short.
        std::size_t length;
        Digest digest;
        const char* expected;
    } cases[] = {
        // RFC 6070
        {"password", "salt", 1, 20, Digest::Sha1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, Digest::Sha1, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, Digest::Sha1, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25, Digest::Sha1,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, Digest::Sha1,
         "56fa6aa75548099dcc37d7f03425e0c3"},
        // RFC 7914, section 11
        {"passwd", "salt", 1, 64, Digest::Sha256,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    };
    for (const auto& c : cases) {
        const auto key = Pbkdf2(c.password, AsBytes(c.salt), c.iterations, c.length, c.digest);
        ASSERT_TRUE(key.has_value()) << c.expected;
        EXPECT_EQ(ToHex(*key), c.expected);
    }
    // Zero iterations and a zero length are refused rather than answered with empty bytes.
    EXPECT_FALSE(Pbkdf2("p", AsBytes("s"), 0, 20).has_value());
    EXPECT_FALSE(Pbkdf2("p", AsBytes("s"), 1, 0).has_value());
}

TEST(Crypto, Pbkdf1Sha1ExtendedDerivation) {
    // A published PBKDF1-SHA1 vector: P "password", S 78578E5A5D63CB06, c 1000, 16 bytes.
    EXPECT_EQ(ToHex(*Pbkdf1Sha1Extended("password", Hex("78f5245c5617987c"), 1000, 16)),
              "dc19847e05c64d2faf10ebfb4a3d2a20");

    // 32 bytes with 100 iterations: bytes 0..19 are SHA1 applied 100 times to password || salt, and
    // bytes 20..31 the head of SHA1("1" || the 99th hash).
    const Bytes salt = Hex("000102030405060708090a0b0c0d0e0f");
    const std::string password = "0123456789abcdef";
    Bytes t(password.begin(), password.end());
    t.insert(t.end(), salt.begin(), salt.end());
    // Stops one short of 100, because the 99th hash is needed twice: hashed once more for the
    // first 20 bytes, and behind the "1" for the tail.
    for (int i = 0; i < 99; ++i) t = Sha1(t);
    Bytes expected = Sha1(t);
    // The character "1", byte 0x31, not the number 1.
    Bytes tail{'1'};
    tail.insert(tail.end(), t.begin(), t.end());
    const Bytes second = Sha1(tail);
    // 20 bytes are there already, and 12 more make the 32 of an AES-256 key.
    expected.insert(expected.end(), second.begin(), second.begin() + 12);
    const auto key = Pbkdf1Sha1Extended(password, salt, 100, Aes256KeySize);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, expected);
    EXPECT_EQ(ToHex(*key), "775e7df3d4ca2049ddbaa0f0bf88abf513fa1d34fe27c308074707b7d9ae84a4");

    // One iteration hashes password || salt itself; 40 bytes is the most it gives.
    EXPECT_EQ(ToHex(*Pbkdf1Sha1Extended("password", {}, 1, 40)),
              "5baa61e4c9b93f3f0682250b6cf8331b7ee68fd88ad742ee5d26c1b43701e598e1ed767b4352377a");
    // Two SHA-1 results of 20 bytes are all there is, so 41 must fail.
    EXPECT_FALSE(Pbkdf1Sha1Extended("password", salt, 1, 41).has_value());
    EXPECT_FALSE(Pbkdf1Sha1Extended("password", salt, 0, 32).has_value());
    EXPECT_FALSE(Pbkdf1Sha1Extended("password", salt, 100, 0).has_value());
}

TEST(Crypto, PasswordTextEncryptionRoundTrip) {
    // Text in, Base64 out, and back, the way a password-keyed text utility composes these functions.
    const Bytes salt = Hex("a1b2c3d4e5f60718293a4b5c6d7e8f90");
    // Random on each run, so the sealed text has no fixed expected value; only the way back can be
    // checked. Decryption needs this same iv.
    const Bytes iv = *RandomBytes(AesBlockSize);
    const std::string text = "关卡数：12 level data";
    // Not const, because Cleanse changes it at the end.
    Bytes key = *Pbkdf1Sha1Extended("k3y9q2m7x1v8b4n6", salt, 100, Aes256KeySize);

    const std::string sealed = Base64Encode(*Aes256CbcEncrypt(key, iv, AsBytes(text)));
    const auto opened = Aes256CbcDecrypt(key, iv, *Base64Decode(sealed));
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(ToText(*opened), text);

    const Bytes otherKey = *Pbkdf1Sha1Extended("another-password", salt, 100, Aes256KeySize);
    const auto wrong = Aes256CbcDecrypt(otherKey, iv, *Base64Decode(sealed));
    // A wrong key can by chance leave valid padding, so a returned value is allowed as long as the
    // text differs.
    EXPECT_TRUE(!wrong || ToText(*wrong) != text);

    Cleanse(key);
    // Cleanse also empties the buffer, so the key cannot be used after it.
    EXPECT_TRUE(key.empty());
}

TEST(Crypto, RandomBytesDiffer) {
    const auto a = RandomBytes(32);
    const auto b = RandomBytes(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    // Two independent draws of 256 bits agree with a chance of 1 in 2^256, so equality would mean
    // a repeating source.
    EXPECT_NE(*a, *b);
    // Asking for nothing succeeds with an empty value.
    EXPECT_EQ(RandomBytes(0), Bytes{});
}

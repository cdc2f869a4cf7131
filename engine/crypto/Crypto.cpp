/*
 * Wraps OpenSSL calls behind functions that take byte views and return owned buffers, with an
 * empty optional where a failure can be reported. Encryption and decryption share Aes256Cbc, which
 * checks sizes and then runs a context through init, updates and final. Both digests go through
 * Hash, and the PBKDF1 derivation is built on Sha1. No state is kept here between calls; failed
 * cipher output and the derivation's working buffers are overwritten before they are released.
 */
#include "engine/crypto/Crypto.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace engine::crypto {

namespace {

// OpenSSL's length parameters are int; larger inputs are handled in chunks of this size.
constexpr std::size_t Chunk = std::size_t{1} << 30;

// Returning nullopt_t lets callers with different optional types use it directly. The reason is a
// fixed literal, so it carries no input bytes.
std::nullopt_t Fail(std::string* error, const char* reason) {
    ERR_clear_error();  // leave no stale entries for later callers
    if (error) *error = reason;
    return std::nullopt;
}

Bytes Hash(const EVP_MD* md, ByteView data) {
    Bytes out(static_cast<std::size_t>(EVP_MD_get_size(md)));
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &size, md, nullptr);
    out.resize(size);
    return out;
}

// Maps a character to its 6-bit value: 'A' is 0, 'a' is 26, '0' is 52. The -1 also covers '=', so
// Base64Decode must keep the final padding out of its scan.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }  // also wipes its state
};

std::optional<Bytes> Aes256Cbc(bool encrypt, ByteView key, ByteView iv, ByteView input, Padding padding,
                               std::string* error) {
    if (key.size() != Aes256KeySize) return Fail(error, "AES-256 needs a 32-byte key");
    if (iv.size() != AesBlockSize) return Fail(error, "AES-CBC needs a 16-byte IV");
    // PKCS#7 adds at least one byte, so its ciphertext has at least one block. With Padding::None
    // an empty input passes and gives an empty result.
    if (!encrypt && padding == Padding::Pkcs7 && input.empty())
        return Fail(error, "ciphertext is empty");
    if ((!encrypt || padding == Padding::None) && input.size() % AesBlockSize != 0)
        return Fail(error, encrypt ? "plaintext is not whole blocks" : "ciphertext is not whole blocks");

    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    if (!context) return Fail(error, "cipher context unavailable");
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), padding == Padding::Pkcs7 ? 1 : 0) != 1)
        return Fail(error, "cipher set-up failed");

    // One spare block leaves room for the padding: 16 bytes encrypt to 32, the full buffer, while
    // 1 byte uses 16 of the 17.
    Bytes out(input.size() + AesBlockSize);
    std::size_t written = 0;
    // The context carries the chaining value and pending bytes from one update to the next, so
    // splitting the input into chunks does not change the result.
    for (std::size_t offset = 0; offset < input.size(); offset += Chunk) {
        const std::size_t n = std::min(Chunk, input.size() - offset);
        int produced = 0;
        if (EVP_CipherUpdate(context.get(), out.data() + written, &produced, input.data() + offset,
                             static_cast<int>(n)) != 1) {
            OPENSSL_cleanse(out.data(), out.size());
            return Fail(error, "cipher update failed");
        }
        written += static_cast<std::size_t>(produced);
    }
    int produced = 0;
    // When decrypting with PKCS#7, the last block is held back until this call, which checks and
    // strips its padding. Earlier blocks are already in out by then, so a failure wipes them
    // before returning.
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &produced) != 1) {
        OPENSSL_cleanse(out.data(), out.size());
        return Fail(error, encrypt ? "cipher final block failed" : "bad padding or wrong key");
    }
    written += static_cast<std::size_t>(produced);
    // Shrinking a vector leaves the cut bytes in its memory, so the tail is overwritten first.
    if (written < out.size()) OPENSSL_cleanse(out.data() + written, out.size() - written);
    out.resize(written);
    return out;
}

}  // namespace

std::string ToHex(ByteView bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 0xF]);
    }
    return hex;
}

std::optional<Bytes> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Bytes out(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int hi = nibble(hex[2 * i]);
        const int lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The shift binds tighter than the or: "2F" gives 2 << 4 | 15, which is 47.
        out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return out;
}

Bytes Sha1(ByteView data) { return Hash(EVP_sha1(), data); }
Bytes Sha256(ByteView data) { return Hash(EVP_sha256(), data); }

std::string Base64Encode(ByteView data) {
    // Room for EVP_EncodeBlock's terminating NUL, dropped at the end.
    std::string out((data.size() + 2) / 3 * 4 + 1, '\0');
    // A multiple of 3 so that only the last chunk carries padding.
    constexpr std::size_t chunkSize = 3 * (std::size_t{1} << 20);
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < data.size(); offset += chunkSize) {
        const std::size_t n = std::min(chunkSize, data.size() - offset);
        // Each chunk's NUL lands where the next chunk starts and is overwritten there. Five bytes
        // need (5 + 2) / 3 * 4 + 1 = 9 characters of room and leave 8 after the final resize.
        written += static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                                                            data.data() + offset, static_cast<int>(n)));
    }
    out.resize(written);
    return out;
}

// The text is checked in full before decoding because EVP_DecodeBlock is more lenient: it trims
// leading blanks, for example.
std::optional<Bytes> Base64Decode(std::string_view text, std::string* error) {
    if (text.size() % 4 != 0) return Fail(error, "Base64 length is not a multiple of 4");
    std::size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i + pad < text.size(); ++i)
        if (Base64Value(text[i]) < 0) return Fail(error, "Base64 text has a character outside the alphabet");
    // The bits under the padding must be zero, so every byte string has exactly one text.
    if (pad > 0) {
        // The scan above has accepted this character, so last is 0 to 63. One '=' leaves 2 spare
        // bits and two leave 4: "QQ==" passes because Q is 16, while "QR==" fails because R is 17
        // and 17 & 0xF is 1.
        const int last = Base64Value(text[text.size() - pad - 1]);
        if ((pad == 1 && (last & 0x3)) || (pad == 2 && (last & 0xF)))
            return Fail(error, "Base64 text has non-zero bits under its padding");
    }

    Bytes out(text.size() / 4 * 3);
    constexpr std::size_t chunkSize = 4 * (std::size_t{1} << 20);
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < text.size(); offset += chunkSize) {
        const std::size_t n = std::min(chunkSize, text.size() - offset);
        const int produced = EVP_DecodeBlock(out.data() + written,
                                             reinterpret_cast<const unsigned char*>(text.data() + offset),
                                             static_cast<int>(n));
        if (produced < 0) return Fail(error, "Base64 text is malformed");
        written += static_cast<std::size_t>(produced);
    }
    // EVP_DecodeBlock counts padding as zero bytes.
    out.resize(written - pad);
    return out;
}

std::optional<Bytes> Aes256CbcEncrypt(ByteView key, ByteView iv, ByteView plaintext, Padding padding,
                                      std::string* error) {
    return Aes256Cbc(true, key, iv, plaintext, padding, error);
}

std::optional<Bytes> Aes256CbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext, Padding padding,
                                      std::string* error) {
    return Aes256Cbc(false, key, iv, ciphertext, padding, error);
}

std::optional<Bytes> Pbkdf2(std::string_view password, ByteView salt, int iterations, std::size_t length,
                            Digest digest) {
    // OpenSSL takes these lengths as int, so the INT_MAX checks must come before the casts below.
    if (iterations < 1 || length < 1 || length > INT_MAX || password.size() > INT_MAX || salt.size() > INT_MAX)
        return std::nullopt;
    Bytes out(length);
    const EVP_MD* md = digest == Digest::Sha256 ? EVP_sha256() : EVP_sha1();
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, md, static_cast<int>(length), out.data()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    return out;
}

std::optional<Bytes> Pbkdf1Sha1Extended(std::string_view password, ByteView salt, int iterations, std::size_t length) {
    if (iterations < 1 || length < 1 || length > 2 * Sha1Size) return std::nullopt;
    // base = T(c-1)
    Bytes base(password.begin(), password.end());
    base.insert(base.end(), salt.begin(), salt.end());
    // Runs c - 1 times to reach T(c-1): 99 hashes for 100 iterations, none for 1.
    for (int i = 1; i < iterations; ++i) {
        Bytes next = Sha1(base);
        // Wiped by hand, since move assignment releases the old buffer without clearing it.
        Cleanse(base);
        base = std::move(next);
    }
    Bytes out = Sha1(base);
    // For 32 bytes, out grows to 40 here and the last 8 are wiped and cut below; up to 20 bytes
    // need the first hash alone.
    if (length > Sha1Size) {
        Bytes extended{'1'};
        extended.insert(extended.end(), base.begin(), base.end());
        Bytes more = Sha1(extended);
        out.insert(out.end(), more.begin(), more.end());
        Cleanse(extended);
        Cleanse(more);
    }
    Cleanse(base);
    OPENSSL_cleanse(out.data() + length, out.size() - length);
    out.resize(length);
    return out;
}

namespace {

// The kernel's generator, the one OpenSSL seeds itself from: a process's first OpenSSL draw sets up a generator
// of its own first, which costs the game's boot millions of instructions. False when the kernel gives nothing.
bool KernelRandom(std::uint8_t* out, std::size_t count) {
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
    // resumes at have until count is reached. A count of zero succeeds without a call.
    std::size_t have = 0;
    while (have < count) {
        const ssize_t n = ::getrandom(out + have, count - have, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        have += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<Bytes> RandomBytes(std::size_t count) {
    Bytes out(count);
    if (KernelRandom(out.data(), count)) return out;
    // Reached when the kernel call failed. It starts again from offset 0, so bytes the kernel had
    // already written are replaced.
    for (std::size_t offset = 0; offset < count; offset += Chunk) {
        const std::size_t n = std::min(Chunk, count - offset);
        if (RAND_bytes(out.data() + offset, static_cast<int>(n)) != 1) {
            ERR_clear_error();
            return std::nullopt;
        }
    }
    return out;
}

// The overwrite must come before clear, which sets the size to zero but leaves the contents in
// memory.
void Cleanse(Bytes& bytes) {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}

void Cleanse(std::string& text) {
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

}  // namespace engine::crypto

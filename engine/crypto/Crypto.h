#pragma once
// Hashes, Base64, AES-256-CBC and password-based key derivation over OpenSSL's EVP interfaces.
// Nothing here logs or throws; failures answer no value and, when asked, a reason that never holds key,
// password or plaintext material.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

constexpr std::size_t Sha1Size = 20;
constexpr std::size_t Sha256Size = 32;
constexpr std::size_t AesBlockSize = 16;
constexpr std::size_t Aes256KeySize = 32;

// The bytes of a text (UTF-8 stays UTF-8) and back.
inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string ToText(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Lower-case hexadecimal, and its inverse (either case; odd length or other characters give no value).
std::string ToHex(ByteView bytes);
std::optional<Bytes> FromHex(std::string_view hex);

Bytes Sha1(ByteView data);
Bytes Sha256(ByteView data);
inline Bytes Sha1(std::string_view text) { return Sha1(AsBytes(text)); }
inline Bytes Sha256(std::string_view text) { return Sha256(AsBytes(text)); }
inline std::string Sha1Hex(ByteView data) { return ToHex(Sha1(data)); }
inline std::string Sha1Hex(std::string_view text) { return ToHex(Sha1(text)); }
inline std::string Sha256Hex(ByteView data) { return ToHex(Sha256(data)); }
inline std::string Sha256Hex(std::string_view text) { return ToHex(Sha256(text)); }

// Standard Base64 (RFC 4648 section 4) with padding.
std::string Base64Encode(ByteView data);
inline std::string Base64Encode(std::string_view text) { return Base64Encode(AsBytes(text)); }
// Strict decoding: only the standard alphabet, length a multiple of 4, "=" only as the final padding and
// zero bits under it. Anything else (blanks and line breaks included) gives no value.
std::optional<Bytes> Base64Decode(std::string_view text, std::string* error = nullptr);

enum class Padding { Pkcs7, None };

// AES-256 in CBC mode. The key is 32 bytes and the IV 16. With PKCS#7 the ciphertext is the plaintext
// rounded up to the next whole block (16 bytes give 32, 1 byte gives 16, none gives 16). Without padding
// the input must be whole blocks. Decryption fails on a bad length, a bad padding or a wrong key that
// shows as bad padding; a wrong key can also yield other bytes, never the original plaintext.
std::optional<Bytes> Aes256CbcEncrypt(ByteView key, ByteView iv, ByteView plaintext, Padding padding = Padding::Pkcs7,
                                      std::string* error = nullptr);
std::optional<Bytes> Aes256CbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext, Padding padding = Padding::Pkcs7,
                                      std::string* error = nullptr);

enum class Digest { Sha1, Sha256 };

// PBKDF2 (RFC 8018) with HMAC over the given digest; the password's bytes are used as they are.
// Needs at least one iteration and a length of at least one byte.
std::optional<Bytes> Pbkdf2(std::string_view password, ByteView salt, int iterations, std::size_t length,
                            Digest digest = Digest::Sha1);

// PBKDF1 with SHA-1 (RFC 8018 section 5.1) extended past the 20-byte hash to at most 40 bytes:
//   T1 = SHA1(password || salt), Tk = SHA1(T(k-1)); with c iterations,
//   bytes 0..19  = SHA1(T(c-1))          (the PBKDF1 result, T(c))
//   bytes 20..39 = SHA1("1" || T(c-1))   (the ASCII digit one, then T(c-1))
// For c = 1, T(0) is password || salt itself. With c = 100 and 32 bytes this gives an AES-256 key.
// Kept for reading data made that way; new data should use Pbkdf2 with many iterations.
std::optional<Bytes> Pbkdf1Sha1Extended(std::string_view password, ByteView salt, int iterations, std::size_t length);

// Bytes from OpenSSL's random generator (for fresh IVs and salts); no value if it is not seeded.
std::optional<Bytes> RandomBytes(std::size_t count);

// Overwrites bytes that held a secret, in a way the compiler does not remove, then empties the buffer.
void Cleanse(Bytes& bytes);
void Cleanse(std::string& text);

}  // namespace engine::crypto

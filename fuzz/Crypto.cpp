// The crypto utilities as outside text meets them: the bytes are read as Base64 and as hexadecimal (strictly: what
// is accepted must be what encoding its bytes writes again), and as the SDK's AES texts and blocks: whatever
// decrypts, under the configured password or under a password the input brings, must encrypt back to the very
// input (one fixed IV, so the cipher is deterministic), and whatever is refused is refused with an error, never a
// crash. Encoding the raw bytes and decoding them again gives them back.
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/crypto/Crypto.h"
#include "fuzz/FuzzCheck.h"
#include "sdk/VellAESUtils.h"

namespace crypto = engine::crypto;

namespace {

// A password and 16-byte IV and salt of the harness's own (the game's come from its settings).
constexpr const char* kPassword = "fuzzpassword0001";
constexpr const char* kIv = "AAECAwQFBgcICQoLDA0ODw==";
constexpr const char* kSalt = "EBESExQVFhcYGRobHB0eHw==";

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void Base64(const std::string& text, crypto::ByteView bytes) {
    if (auto decoded = crypto::Base64Decode(text)) FUZZ_CHECK(crypto::Base64Encode(*decoded) == text);
    const std::string encoded = crypto::Base64Encode(bytes);
    FUZZ_CHECK(encoded.size() % 4 == 0);
    auto back = crypto::Base64Decode(encoded);
    FUZZ_CHECK(back && crypto::Bytes(bytes.begin(), bytes.end()) == *back);
}

void Hex(const std::string& text, crypto::ByteView bytes) {
    if (auto decoded = crypto::FromHex(text)) FUZZ_CHECK(crypto::ToHex(*decoded) == Lower(text));
    auto back = crypto::FromHex(crypto::ToHex(bytes));
    FUZZ_CHECK(back && crypto::Bytes(bytes.begin(), bytes.end()) == *back);
}

void AesText(const std::string& text) {
    std::string plain;
    try {
        plain = VellAESUtils::AESDecrypt(text);
    } catch (const std::runtime_error&) {
        return;  // not Base64, not whole blocks, or bad padding
    }
    if (plain.empty()) {
        // A block of padding alone decrypts to nothing, which the utility refuses to encrypt.
        bool refused = false;
        try {
            VellAESUtils::AESEncrypt(plain);
        } catch (const std::runtime_error&) {
            refused = true;
        }
        FUZZ_CHECK(refused);
        return;
    }
    FUZZ_CHECK(VellAESUtils::AESEncrypt(plain) == text);
}

// The first byte says how many of the following bytes are the password; the rest is the ciphertext.
void AesBlocks(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const size_t length = std::min<size_t>(data[0], size - 1);
    const std::string password(reinterpret_cast<const char*>(data) + 1, length);
    const VellAESUtils::Bytes cipher(data + 1 + length, data + size);
    VellAESUtils::Bytes plain;
    try {
        plain = VellAESUtils::AESDecrypt(cipher, password);
    } catch (const std::runtime_error&) {
        return;
    }
    FUZZ_CHECK(cipher.size() % crypto::AesBlockSize == 0 && plain.size() < cipher.size());
    if (!plain.empty()) FUZZ_CHECK(VellAESUtils::Encrypt(plain, password) == cipher);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FUZZ_CHECK(VellAESUtils::Configure(kPassword, kIv, kSalt));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const crypto::ByteView bytes(data, size);
    Base64(text, bytes);
    Hex(text, bytes);
    AesText(text);
    AesBlocks(data, size);
    return 0;
}

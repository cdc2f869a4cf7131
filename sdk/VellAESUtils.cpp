/*
 * Encrypts and decrypts bytes and Base64 texts through one routine, Run, which checks its input,
 * derives the key and calls the cipher. The password, IV and salt live in one shared settings
 * object that Configure fills and Clear wipes. Encrypt and Decrypt take a password from the caller
 * but still use the stored IV and salt, so Configure has to succeed first.
 */
#include "sdk/VellAESUtils.h"

#include <stdexcept>

#include "engine/crypto/Crypto.h"

namespace crypto = engine::crypto;

namespace {

struct AesSettings {
    std::string password;
    crypto::Bytes iv;
    crypto::Bytes salt;
};

AesSettings& Settings() {
    static AesSettings s;
    return s;
}

// Derives the key, runs the cipher and wipes the key on every path.
crypto::Bytes Run(const crypto::Bytes& input, const std::string& password, bool encrypt) {
    // Checked before the password, so when both are empty the error is about the input.
    if (input.empty()) throw std::runtime_error(encrypt ? "明文不得为空" : "密文不得为空");
    if (password.empty()) throw std::runtime_error("密钥不得为空");
    const AesSettings& s = Settings();
    if (s.iv.size() != crypto::AesBlockSize || s.salt.size() != 16)
        throw std::runtime_error("AES IV and salt are not configured");
    auto key = crypto::Pbkdf1Sha1Extended(password, s.salt, 100, crypto::Aes256KeySize);
    if (!key) throw std::runtime_error("AES key derivation failed");
    std::string error;
    auto out = encrypt ? crypto::Aes256CbcEncrypt(*key, s.iv, input, crypto::Padding::Pkcs7, &error)
                       : crypto::Aes256CbcDecrypt(*key, s.iv, input, crypto::Padding::Pkcs7, &error);
    // Comes before the check of the result, so the key is wiped even when the cipher answers none
    // and the next line throws.
    crypto::Cleanse(*key);
    if (!out) throw std::runtime_error(error.empty() ? "AES failed" : error);
    return std::move(*out);
}

}  // namespace

bool VellAESUtils::Configure(const std::string& password, const std::string& ivBase64,
                             const std::string& saltBase64) {
    auto iv = crypto::Base64Decode(ivBase64);
    auto salt = crypto::Base64Decode(saltBase64);
    // Both values are checked before Clear, so a refused call leaves the earlier settings in
    // place.
    if (!iv || !salt || iv->size() != crypto::AesBlockSize || salt->size() != 16) return false;
    Clear();
    Settings().password = password;
    Settings().iv = std::move(*iv);
    Settings().salt = std::move(*salt);
    return true;
}

void VellAESUtils::Clear() {
    crypto::Cleanse(Settings().password);
    crypto::Cleanse(Settings().iv);
    crypto::Cleanse(Settings().salt);
}

bool VellAESUtils::IsConfigured() {
    // Configure accepts an empty password; this then answers false, while Encrypt and Decrypt
    // still work with a password of their own.
    return !Settings().password.empty() && Settings().iv.size() == crypto::AesBlockSize;
}

VellAESUtils::Bytes VellAESUtils::Encrypt(const Bytes& bytes, const std::string& password) {
    return Run(bytes, password, true);
}

VellAESUtils::Bytes VellAESUtils::Decrypt(const Bytes& bytes, const std::string& password) {
    return Run(bytes, password, false);
}

std::string VellAESUtils::AESEncrypt(const std::string& text) {
    const Bytes plain(text.begin(), text.end());
    // Padding sets the length: 5 bytes fill one 16-byte block, 24 Base64 characters, while 16
    // bytes take a second block, 32 bytes or 44 characters.
    return crypto::Base64Encode(Encrypt(plain, Settings().password));
}

VellAESUtils::Bytes VellAESUtils::AESEncrypt(const Bytes& bytes) { return Encrypt(bytes, Settings().password); }

std::string VellAESUtils::AESDecrypt(const std::string& text) {
    // Tested before decoding, so empty text gets the empty-ciphertext message.
    if (text.empty()) throw std::runtime_error("密文不得为空");
    std::string error;
    auto cipher = crypto::Base64Decode(text, &error);
    if (!cipher) throw std::runtime_error(error.empty() ? "invalid Base64" : error);
    Bytes plain = Decrypt(*cipher, Settings().password);
    std::string out(plain.begin(), plain.end());
    // Wipes the byte copy once the string holds the text; the returned string is the caller's to
    // wipe.
    crypto::Cleanse(plain);
    return out;
}

// The key is treated as a password and goes through the same derivation, not used as raw AES key
// bytes.
VellAESUtils::Bytes VellAESUtils::AESDecrypt(const Bytes& bytes, const std::string& key) { return Decrypt(bytes, key); }

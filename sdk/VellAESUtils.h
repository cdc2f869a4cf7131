#pragma once
// AES-256-CBC with PKCS#7 under a key derived from a password and a salt (SHA-1 PBKDF1, 100 iterations,
// extended to 32 bytes), with one fixed IV. The password, IV and salt are settings given at start-up
// (Configure); without a password every operation refuses to run.
#include <cstdint>
#include <string>
#include <vector>

class VellAESUtils {
public:
    using Bytes = std::vector<uint8_t>;

    // password: the default password (DecryptKey); iv and salt: 16 bytes each as 24-character Base64 texts.
    // Answers false (and keeps nothing) when the IV or salt is not 16 bytes of valid Base64.
    static bool Configure(const std::string& password, const std::string& ivBase64, const std::string& saltBase64);
    // Forgets the password, IV and salt (wiping them).
    static void Clear();
    static bool IsConfigured();

    // Base64 of the encryption of the text's UTF-8 bytes under the configured password.
    static std::string AESEncrypt(const std::string& text);
    static Bytes AESEncrypt(const Bytes& bytes);
    // Inverse of AESEncrypt(text).
    static std::string AESDecrypt(const std::string& text);
    // Plaintext of the ciphertext under the password key.
    static Bytes AESDecrypt(const Bytes& bytes, const std::string& key);

    // All operations raise std::runtime_error: "明文不得为空", "密文不得为空", "密钥不得为空", a missing
    // IV or salt, or the cipher's own error (bad length, bad padding).
    static Bytes Encrypt(const Bytes& bytes, const std::string& password);
    static Bytes Decrypt(const Bytes& bytes, const std::string& password);
};

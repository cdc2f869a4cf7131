/*
 * Checks the SDK's saved values and its AES helper. The storage tests run on the shared SDK
 * fixture, writing through VellLocalStorage and looking at PlayerPrefs, or at a store placed
 * beneath it, to see what really arrived. The AES tests use a fixture of their own that configures
 * a password, IV and salt before each test and clears them afterwards, since those settings are
 * static and would carry over into the next test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/crypto/Crypto.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellAESUtils.h"
#include "sdk/VellLocalStorage.h"
#include "sdk/VellUtils.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace engine;

namespace {

using VellLocalStorageTest = sdktest::SdkTest;

TEST_F(VellLocalStorageTest, ReadsAnswerEachCallersDefaultUntilWritten) {
    EXPECT_EQ(VellLocalStorage::getIntItem("st_key_uid", -1), -1);
    // The same key is read with a second default: had the first read stored its -1, this one would
    // answer -1 instead of 7.
    EXPECT_EQ(VellLocalStorage::getIntItem("st_key_uid", 7), 7);
    EXPECT_EQ(VellLocalStorage::getStringItem("can_show_good_review", "x"), "x");
    EXPECT_FLOAT_EQ(VellLocalStorage::getFloatItem("f", 2.5f), 2.5f);
    VellLocalStorage::setIntItem("st_key_uid", 42);
    VellLocalStorage::setStringItem("st_key_uuid", "abc");
    VellLocalStorage::setFloatItem("f", 0.25f);
    EXPECT_EQ(VellLocalStorage::getIntItem("st_key_uid", -1), 42);
    EXPECT_EQ(VellLocalStorage::getStringItem("st_key_uuid", ""), "abc");
    EXPECT_FLOAT_EQ(VellLocalStorage::getFloatItem("f", 0), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("st_key_uid", 0), 42);  // no prefix, no encoding
}

TEST_F(VellLocalStorageTest, TheOppoChannelDropsWritesButStillReads) {
    // Written before the channel changes, so the later read can tell the cases apart: 3 means the
    // second write was dropped, 9 that it went through, and 0 that reading was blocked as well.
    VellLocalStorage::setIntItem("levelComplateCount", 3);
    PlatUtils::channel = VellChannel::OppoKyx;
    VellLocalStorage::setIntItem("levelComplateCount", 9);
    VellLocalStorage::setStringItem("st_key_uuid", "new");
    VellLocalStorage::setFloatItem("f", 1);
    EXPECT_EQ(VellLocalStorage::getIntItem("levelComplateCount", 0), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("st_key_uuid"));
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
}

TEST_F(VellLocalStorageTest, EraseAllSavedDataResetsTheSdkEntries) {
    VellLocalStorage::setIntItem("st_key_privacy_panel", 1);
    VellLocalStorage::setIntItem("levelComplateCount", 5);
    VellLocalStorage::setStringItem("can_show_good_review", "show_good_review");
    VellLocalStorage::setIntItem("st_key_uid", 88);
    // Deletes beneath VellLocalStorage, so the reads that follow would expose any copy of the
    // values kept above PlayerPrefs. Each default differs from the value written, which keeps a
    // stale answer from passing.
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(VellLocalStorage::getIntItem("st_key_privacy_panel", -1), -1);
    EXPECT_EQ(VellLocalStorage::getIntItem("levelComplateCount", 0), 0);
    EXPECT_EQ(VellLocalStorage::getStringItem("can_show_good_review", ""), "");
    EXPECT_EQ(VellLocalStorage::getIntItem("st_key_uid", -1), -1);
}

// A store that keeps writes back until it is flushed, as a store over a slow disk may: "disk" is what a crash
// would leave.
class WriteBackStore final : public engine::PrefsStore {
public:
    // The map is borrowed, not owned: it must outlive the store, and the test reads it directly to
    // see what has been flushed.
    explicit WriteBackStore(std::map<std::string, engine::PrefsValue, std::less<>>* disk) : disk_(disk) {}
    std::optional<engine::PrefsValue> Get(std::string_view key) override {
        // Pending values come first, so a reader sees its latest write even while the disk map
        // still holds an older one. The std::less<> comparator lets find take the string_view
        // without building a string.
        if (auto it = pending_.find(key); it != pending_.end()) return it->second;
        if (auto it = disk_->find(key); it != disk_->end()) return it->second;
        return std::nullopt;
    }
    bool Set(std::string_view key, const engine::PrefsValue& value) override {
        pending_[std::string(key)] = value;
        return true;
    }
    bool Has(std::string_view key) override { return Get(key).has_value(); }
    bool Delete(std::string_view) override { return true; }
    bool DeleteAll() override { return true; }
    bool Flush() override {
        // Overwrites older disk values; this is the only place where the disk map changes.
        for (auto& [key, value] : pending_) (*disk_)[key] = value;
        pending_.clear();
        return true;
    }
    bool IsPersistent() const override { return true; }

private:
    std::map<std::string, engine::PrefsValue, std::less<>>* disk_;
    std::map<std::string, engine::PrefsValue, std::less<>> pending_;
};

TEST_F(VellLocalStorageTest, EveryWriteIsSavedAtOnce) {
    std::map<std::string, engine::PrefsValue, std::less<>> disk;
    engine::PlayerPrefs::UseStore(std::make_unique<WriteBackStore>(&disk));
    VellLocalStorage::setIntItem("st_key_uid", 42);
    // Checked straight after the write, with no save call in between, so the key can be on disk
    // only if setIntItem flushed by itself. The other two setters are checked in the same way.
    EXPECT_EQ(disk.count("st_key_uid"), 1u);
    VellLocalStorage::setStringItem("st_key_uuid", "abc");
    EXPECT_EQ(disk.count("st_key_uuid"), 1u);
    VellLocalStorage::setFloatItem("f", 0.25f);
    EXPECT_EQ(disk.count("f"), 1u);
    // Swaps the store out while disk still exists, because the store holds a pointer to that local
    // map.
    engine::PlayerPrefs::UseMemory();
}

class VellAESUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with
        // settings that were refused.
        ASSERT_TRUE(VellAESUtils::Configure("k3y0fth1st3st0k", Iv(), Salt()));
    }
    void TearDown() override { VellAESUtils::Clear(); }
    // Configure takes the IV and salt as Base64 but the password as plain text. The IV has to
    // decode to 16 bytes, the AES block size.
    static std::string Iv() { return crypto::Base64Encode(std::string("0123456789abcdef")); }
    static std::string Salt() { return crypto::Base64Encode(std::string("fedcba9876543210")); }
};

TEST_F(VellAESUtilsTest, TextRoundTripsThroughBase64) {
    // Mixes multi-byte UTF-8 with ASCII, so a conversion that loses or alters bytes would show up
    // in the round trip.
    const std::string text = "关卡 12 完成 — ok";
    const std::string sealed = VellAESUtils::AESEncrypt(text);
    EXPECT_NE(sealed, text);
    EXPECT_EQ(VellAESUtils::AESDecrypt(sealed), text);
}

TEST_F(VellAESUtilsTest, PaddingCompletesTheLastBlock) {
    struct Case {
        size_t in, out;
    };
    // Padding is always added, so the size is (in / 16 + 1) * 16: 15 bytes grow to 16, but a full
    // block of 16 gains a whole extra one and gives 32, and 33 gives 48. The byte overload is
    // used, so no Base64 growth enters the sizes.
    for (const Case c : {Case{1, 16}, Case{15, 16}, Case{16, 32}, Case{33, 48}}) {
        EXPECT_EQ(VellAESUtils::AESEncrypt(VellAESUtils::Bytes(c.in, 0x41)).size(), c.out) << c.in;
    }
}

TEST_F(VellAESUtilsTest, TheKeyIsPbkdf1OfThePasswordAndSalt) {
    // Independent derivation: SHA-1 99 times over password + salt, then SHA-1 of H99 and of "1" + H99.
    const std::string password = "k3y0fth1st3st0k";
    crypto::Bytes h = crypto::Sha1(password + "fedcba9876543210");
    // With the hash above, 98 more rounds make the 99 of H99.
    for (int i = 0; i < 98; ++i) h = crypto::Sha1(h);
    crypto::Bytes key = crypto::Sha1(h);
    // The prefix is the ASCII character '1', not a byte of value 1; the wrong one would change the
    // last 12 bytes of the key.
    crypto::Bytes one{'1'};
    one.insert(one.end(), h.begin(), h.end());
    const crypto::Bytes tail = crypto::Sha1(one);
    // AES-256 needs 32 bytes and SHA-1 gives 20, so the first 12 bytes of the second hash fill the
    // rest.
    key.insert(key.end(), tail.begin(), tail.begin() + 12);
    const crypto::Bytes plain = {1, 2, 3};
    const auto expected = crypto::Aes256CbcEncrypt(key, crypto::AsBytes("0123456789abcdef"), plain);
    ASSERT_TRUE(expected);
    EXPECT_EQ(VellAESUtils::AESEncrypt(plain), *expected);
}

TEST_F(VellAESUtilsTest, AnotherPasswordNeverYieldsThePlaintext) {
    const VellAESUtils::Bytes plain(20, 'z');
    const VellAESUtils::Bytes sealed = VellAESUtils::AESEncrypt(plain);
    // A wrong key usually breaks the padding and throws, but garbage can happen to end in valid
    // padding, so wrong bytes are accepted as well. Only getting the plaintext back fails.
    try {
        EXPECT_NE(VellAESUtils::AESDecrypt(sealed, "another-password"), plain);
    } catch (const std::runtime_error&) {
        SUCCEED();  // a padding error
    }
    // Shows that the sealed bytes were sound, and that passing the configured password explicitly
    // leads to the same key.
    EXPECT_EQ(VellAESUtils::AESDecrypt(sealed, "k3y0fth1st3st0k"), plain);
}

TEST_F(VellAESUtilsTest, EmptyInputsAndMissingSettingsRaise) {
    // Turns a call into its error text, or "no error" if it returns normally. Only
    // std::runtime_error is caught, so an exception of another type still fails the test.
    auto message = [](auto&& fn) {
        try {
            fn();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { VellAESUtils::AESEncrypt(VellAESUtils::Bytes{}); }), "明文不得为空");
    EXPECT_EQ(message([] { VellAESUtils::AESDecrypt(VellAESUtils::Bytes{}, "p"); }), "密文不得为空");
    // The ciphertext is one full block, so the empty password is what gets reported, not the
    // input.
    EXPECT_EQ(message([] { VellAESUtils::AESDecrypt(VellAESUtils::Bytes(16, 1), ""); }), "密钥不得为空");
    VellAESUtils::Clear();
    EXPECT_EQ(message([] { VellAESUtils::AESEncrypt(std::string("x")); }), "密钥不得为空");
    // The IV and salt are forgotten too: a password of the caller's own finds nothing to run with.
    EXPECT_EQ(message([] { VellAESUtils::Encrypt(VellAESUtils::Bytes(16, 1), "p"); }),
              "AES IV and salt are not configured");
    // The earlier Clear left nothing configured, so the check that follows shows that a refused
    // Configure does not leave the helper marked as configured.
    EXPECT_FALSE(VellAESUtils::Configure("p", "c2hvcnQ=", Salt()));  // an IV of 5 bytes
    EXPECT_FALSE(VellAESUtils::IsConfigured());
}

TEST_F(VellAESUtilsTest, SettingsComeFromTheConfigurationResource) {
    // Drops what SetUp configured; otherwise IsConfigured would be true whether or not the
    // resource was read.
    VellAESUtils::Clear();
    VellSettings s;
    s.configText = R"({"other":{"dorn_app_id":"a","aes_password":"pw","aes_iv":")" + Iv() + R"(","aes_salt":")" +
                   Salt() + R"("},"test":{}})";
    VellUtils::ApplySettings(s);
    VellUtils::loadConfig();
    EXPECT_TRUE(VellAESUtils::IsConfigured());
    // This fixture does not derive from SdkTest, so the test has to reset the VellUtils statics
    // itself; the last check shows that doing so clears the AES settings too.
    VellUtils::ResetStatics();
    EXPECT_FALSE(VellAESUtils::IsConfigured());
}

}  // namespace

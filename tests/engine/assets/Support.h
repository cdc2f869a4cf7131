/*
 * Supplies content tests with sample types and with a fixture that gives each test its own folder
 * on disk. The types expose their fields through VisitFields, where the string passed is the key
 * under which content sets the field. ContentTest resets the world, registers the types and points
 * Resources at the new folder, after which a test writes files with Content and loads them. What
 * happens to a Probe is read back from the journal, which is shared by the whole program and
 * emptied in SetUp.
 */
#pragma once
// Small components and assets for the content tests, and a fixture with its own content folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"

namespace assets_test {

using namespace engine;
namespace fs = std::filesystem;

enum class Mood { Calm = 0, Happy = 1, Angry = 2 };

// A plain struct, neither asset nor component, so its VisitFields is not virtual; Kitchen holds it
// both singly and in a vector.
struct Slot {
    std::string id;
    int count = 0;
    std::vector<float> weights;
    void VisitFields(FieldVisitor& v) {
        v("id", id);
        v("count", count);
        v("weights", weights);
    }
};

class TestTexture : public Asset {
    RW_ASSET(TestTexture, Asset)
    int width = 0;
    Ref<Asset> partner;  // lets two assets name each other
    void VisitFields(FieldVisitor& v) override {
        v("width", width);
        v("partner", partner);
    }
};

class TestRenderTexture : public TestTexture {
    RW_ASSET(TestRenderTexture, TestTexture)
    int depth = 0;
    void VisitFields(FieldVisitor& v) override {
        // Each level visits only its own fields, so without this call width and partner would be
        // left out for a render texture.
        Super::VisitFields(v);
        v("depth", depth);
    }
};

class TestMaterial : public Asset {
    RW_ASSET(TestMaterial, Asset)
    std::string shader;
    Color color;
    Ref<TestTexture> mainTexture;
    // Counts the OnLoaded calls, so that a test can tell a repeated call from a single one.
    int loadedCalls = 0;
    std::string shaderAtLoad;
    bool textureAtLoad = false;
    void VisitFields(FieldVisitor& v) override {
        v("shader", shader);
        v("color", color);
        v("mainTexture", mainTexture);
    }
    // Keeps a snapshot of the fields as they are at this moment. A later look at shader or
    // mainTexture could not show whether they were already filled in when the hook ran.
    void OnLoaded() override {
        ++loadedCalls;
        shaderAtLoad = shader;
        textureAtLoad = static_cast<bool>(mainTexture);
    }
};

// One field of every kind content can set.
class Kitchen : public Behaviour {
    RW_COMPONENT(Kitchen, Behaviour)
    int count = 0;
    float speed = 0;
    double precise = 0;
    bool flag = false;
    std::string label;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion rot;
    Color tint;
    Mood mood = Mood::Calm;
    int64_t big = 0;
    uint8_t small = 0;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<bool> flags;
    Slot slot;
    std::vector<Slot> slots;
    Ref<GameObject> target;
    Ref<Kitchen> peer;
    Ref<TestMaterial> material;
    Ref<GameObject> prefab;
    std::vector<Ref<GameObject>> targets;
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("count", count);
        v("speed", speed);
        v("precise", precise);
        v("flag", flag);
        v("label", label);
        v("v2", v2);
        v("v3", v3);
        v("v4", v4);
        v("rot", rot);
        v("tint", tint);
        v("mood", mood);
        v("big", big);
        v("small", small);
        v("numbers", numbers);
        v("words", words);
        v("flags", flags);
        v("slot", slot);
        v("slots", slots);
        v("target", target);
        v("peer", peer);
        v("material", material);
        v("prefab", prefab);
        v("targets", targets);
    }
};

// Records its hooks in a shared journal; in Awake it also notes whether it can find another object.
inline std::vector<std::string> journal;
class Probe : public Behaviour {
    RW_COMPONENT(Probe, Behaviour)
    std::string id = "p";
    std::string findInAwake;
    Ref<GameObject> other;
    void VisitFields(FieldVisitor& v) override {
        v("id", id);
        v("findInAwake", findInAwake);
        v("other", other);
    }
    void Awake() override {
        // The id is part of every entry, so it has to be set before Awake; otherwise the entry
        // reads "p.Awake".
        journal.push_back(id + ".Awake");
        if (!findInAwake.empty())
            journal.push_back(id + (GameObject::Find(findInAwake) ? ".found " : ".missed ") + findInAwake);
    }
    void OnEnable() override { journal.push_back(id + ".OnEnable"); }
    void Start() override { journal.push_back(id + ".Start"); }
};

// SetUp calls this before every test, so within one process the same types are added many times.
inline void RegisterTestTypes() {
    RegisterAssetTypes();
    TypeRegistry::Add<Kitchen>();
    TypeRegistry::Add<Probe>();
    AssetTypeRegistry::Add<TestMaterial>();
    AssetTypeRegistry::Add<TestTexture>();
    AssetTypeRegistry::Add<TestRenderTexture>();
}

inline void WriteFile(const fs::path& path, const std::string& text) {
    // An ofstream creates the file but not its folders, so a path such as
    // Prefabs/screen.prefab.json needs them made first.
    fs::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on file
    // before the function returns. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string ReadFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh world and an empty content folder of its own per test.
class ContentTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        World::Reset();
        RegisterTestTypes();
        journal.clear();
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter does so
        // for tests within one process: the names end in -1, -2 and so on.
        dir = fs::temp_directory_path() /
              ("runway-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // A folder may remain from an earlier process that had the same id.
        fs::remove_all(dir);
        fs::create_directories(dir / "content");
        Resources::SetContentRoot((dir / "content").string());
    }
    void TearDown() override {
        World::Reset();
        Resources::ClearCache();
        AssetBundle::UnloadAllAssetBundles(false);
        // With an error code remove_all does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Writes a file under the content folder.
    void Content(const std::string& rel, const std::string& text) { WriteFile(dir / "content" / rel, text); }
};

}  // namespace assets_test

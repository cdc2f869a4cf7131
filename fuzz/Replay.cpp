// Replays a harness's seed corpus and the inputs that once found a fault, one after another in one process, as
// the fuzzer runs them. A harness stops the process at a broken check, as it stops the fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

TEST(FuzzReplay, RUNWAY_FUZZ_TEST) {
    if (LLVMFuzzerInitialize) {
        char name[] = "replay";
        char* args[] = {name, nullptr};
        int argc = 1;
        char** argv = args;
        LLVMFuzzerInitialize(&argc, &argv);
    }
    std::vector<fs::path> inputs;
    for (const char* folder : {"corpus", "crashes"}) {
        const fs::path dir = fs::path(RUNWAY_FUZZ_INPUTS) / folder / RUNWAY_FUZZ_NAME;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << "no seeds for " << RUNWAY_FUZZ_NAME;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        std::ifstream in(input, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

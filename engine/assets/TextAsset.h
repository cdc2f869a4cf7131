#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

// A text or raw-bytes file from content (".json", ".txt", ".bytes"). `text` holds the file's bytes as they are.
class TextAsset : public Asset {
    RW_ASSET(TextAsset, Asset)
    std::string text;

    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
    void VisitFields(FieldVisitor& v) override { v("text", text); }
};

}  // namespace engine

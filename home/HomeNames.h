#pragma once
// Parameters that the home's content carries in object names, split on "_".
#include <cstdint>
#include <string>

#include "foundation/StringConversion.h"

namespace homenames {

// Part `index` of the name split on "_" ("" when the name has fewer parts).
inline std::string Part(const std::string& name, int index) {
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        size_t cut = name.find('_', start);
        if (cut == std::string::npos) return "";
        start = cut + 1;
    }
    return name.substr(start, name.find('_', start) - start);
}

// The part read as an invariant integer; 0 when it does not parse.
inline int32_t IntPart(const std::string& name, int index) {
    int32_t value = 0;
    StringConversion::TryParseInt(Part(name, index), value);
    return value;
}

}  // namespace homenames

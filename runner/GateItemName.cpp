/*
 * Reads a gate's name in stages, filling fields only as far as the parts reach and recording that
 * reach in form; fields not reached keep their defaults.
 */
#include "runner/GateItemName.h"

#include "foundation/StringConversion.h"

// Empty parts are kept so that later positions do not shift: "a__b" gives "a", "" and "b".
std::vector<std::string> GateItemName::Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t cut; (cut = text.find(separator, start)) != std::string::npos; start = cut + 1)
        parts.push_back(text.substr(start, cut - start));
    parts.push_back(text.substr(start));
    return parts;
}

int32_t GateItemName::ParseInt(const std::string& text) {
    int32_t value = 0;
    if (!StringConversion::TryParseInt(text, value)) return 0;
    return value;
}

bool GateItemName::HasFactorPart(const std::string& itemType) {
    return itemType == "egg" || itemType == "jianQian1" || itemType == "gunXueQiu1";
}

const std::string& GateItemName::Part(size_t i) const {
    // Static because a reference to it is returned.
    static const std::string kNone;
    return i < parts.size() ? parts[i] : kNone;
}

GateItemName GateItemName::Parse(const std::string& objName) {
    GateItemName g;
    g.parts = Split(objName, '_');
    if (g.parts.size() < 3) return g;
    g.kind = g.parts[0];
    g.isRightSelect = g.parts[1] == "right";
    g.itemType = g.parts[2];
    g.form = Form::NoNumbers;
    if (g.parts.size() < 5) return g;
    // "door_right_egg_3_5" keeps id 1 and reads value 5.
    if (!HasFactorPart(g.itemType)) g.specificItemType = ParseInt(g.parts[3]);
    g.itemVal = ParseInt(g.parts[4]);
    g.form = Form::Complete;
    return g;
}

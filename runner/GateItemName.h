#pragma once
// The grammar of gate and item names: kind_right_itemType_id_value[_more], split at '_'. Names come from level
// content, which may arrive in downloaded bundles, so reading them is total: a missing part is reported as
// such and a number that does not parse reads 0.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/TriggerContext.h"

struct GateItemName {
    // How far the name carries the grammar.
    enum class Form {
        // Fewer than three parts: no kind, right flag and item type.
        NoItemType,
        // Fewer than five parts: no id and value.
        NoNumbers,
        Complete,
    };

    // The name's parts, as written.
    std::vector<std::string> parts;
    Form form = Form::NoItemType;
    // "door" (the item applies at the contact) or "model" (the item flies onto the girl first).
    std::string kind;
    bool isRightSelect = false;
    std::string itemType;
    // The item id (-1 removes the slot's item); it stays 1 for the factor items "egg", "jianQian1" and
    // "gunXueQiu1", whose part 3 is a factor text.
    int32_t specificItemType = 1;
    // The item value (the lower-body item of an outfit, 2 for a long skirt, the eggs of a flying egg).
    int32_t itemVal = 1;
    // The contact that took the gate; a flying item's dressing step reads it when it lands.
    TriggerContextPtr context;

    static GateItemName Parse(const std::string& objName);
    // The part at index i, or the empty text when the name is shorter.
    const std::string& Part(size_t i) const;
    // Part 3 is a factor text for these item types.
    static bool HasFactorPart(const std::string& itemType);

    // Splits at every separator; an empty name gives one empty part.
    static std::vector<std::string> Split(const std::string& text, char separator);
    // A decimal integer in the invariant culture; 0 when the text is not one.
    static int32_t ParseInt(const std::string& text);
};

using GateItemNamePtr = std::shared_ptr<GateItemName>;

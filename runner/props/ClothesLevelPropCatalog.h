#pragma once
// The level designer's catalogue of clothes-level prop templates: references kept for the editor, read by no
// code. Its fields are declared in the designer's order (with their own names) from one table.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Core.h"

class ClothesLevelPropCatalog : public engine::Behaviour {
    RW_COMPONENT(ClothesLevelPropCatalog, engine::Behaviour)

    // A section of the catalogue: the separator text field that opens it (none for the head) and its template
    // references.
    struct Section {
        const char* separator;
        std::vector<const char*> fields;
    };
    static const std::vector<Section>& Sections();
    // Every reference field, in order.
    static size_t FieldCount();

    // The separators' text.
    static constexpr const char* kSeparator = "----------------------------------------";

    ClothesLevelPropCatalog();

    // The head's note text, the separators s1 to s8 and the references, in the order of Sections().
    std::string note;
    std::array<std::string, 8> separators;
    std::vector<engine::Ref<engine::GameObject>> templates;

    void VisitFields(engine::FieldVisitor& v) override;
};

#pragma once
// The level designer's catalogue of car-level props: layout templates, the heights cards and coin rows are placed
// at, and prop templates, kept for the editor and read by no code. Its fields are declared in the designer's order
// (with their own names) from three tables.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Core.h"

class CarLevelPropCatalog : public engine::Behaviour {
    RW_COMPONENT(CarLevelPropCatalog, engine::Behaviour)

    // A height field with the value a freshly placed catalogue has.
    struct Height {
        const char* field;
        float defaultValue;
    };
    // The layout templates' fields, the heights', the props'.
    static const std::vector<const char*>& LayoutFields();
    static const std::array<Height, 6>& HeightFields();
    static const std::vector<const char*>& PropFields();

    CarLevelPropCatalog();

    // The note text, then the references and values in the order of the tables above.
    std::string note;
    std::vector<engine::Ref<engine::GameObject>> layouts;
    std::array<float, 6> heights{};
    std::vector<engine::Ref<engine::GameObject>> props;

    void VisitFields(engine::FieldVisitor& v) override;
};

#pragma once
// The eleven cars by id: each has one template "Prefabs/zaiJus/" + its name.
#include <cstdint>
#include <string>

namespace runnercars {

// The template name of car id (1 to 11); any other id names car 1.
const std::string& CarTemplateName(int32_t carId);

}  // namespace runnercars

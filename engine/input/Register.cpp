/*
 * Passes the start-up registration of the input module straight to Input::EnsureHooked.
 */
#include "engine/input/Register.h"

#include "engine/input/Input.h"

namespace engine {

void RegisterInputTypes() { Input::EnsureHooked(); }

}  // namespace engine

#pragma once
// Small helpers the screens share.
#include "engine/core/Core.h"

namespace screens {

// The component a handle names, whatever its declared type (the runner's class is not needed to reach its
// transform or object).
inline engine::Component* AsComponent(const engine::RefBase& ref) {
    return dynamic_cast<engine::Component*>(ref.getObject());
}

}  // namespace screens

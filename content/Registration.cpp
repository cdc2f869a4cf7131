/*
 * Initialises the engine first, then has the foundation, screens and SDK modules register their
 * own types.
 */
#include "content/Registration.h"

#include "engine/Engine.h"
#include "foundation/Register.h"
#include "screens/Register.h"
#include "sdk/Register.h"

namespace content {

void RegisterAllTypes() {
    engine::InitEngine();
    RegisterFoundationTypes();
    RegisterScreensTypes();
    RegisterSdkTypes();
}

}  // namespace content

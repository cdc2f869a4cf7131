/*
 * Registers the engine's types first, then those of each game subsystem through that subsystem's
 * own single entry point.
 */
#include "game/Registration.h"

#include "engine/Engine.h"
#include "foundation/Register.h"
#include "home/Register.h"
#include "runner/Register.h"
#include "screens/Register.h"
#include "sdk/Register.h"

namespace game {

void RegisterAllTypes() {
    engine::InitEngine();
    RegisterFoundationTypes();
    RegisterScreensTypes();
    RegisterSdkTypes();
    RegisterHomeTypes();
    RegisterRunnerTypes();
}

}  // namespace game

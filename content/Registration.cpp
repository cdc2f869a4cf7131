#include "content/Registration.h"

#include "engine/Engine.h"

#if __has_include("foundation/Register.h")
#include "foundation/Register.h"
#define RUNWAY_HAS_FOUNDATION 1
#endif
#if __has_include("screens/Register.h")
#include "screens/Register.h"
#define RUNWAY_HAS_SCREENS 1
#endif
#if __has_include("sdk/Register.h")
#include "sdk/Register.h"
#define RUNWAY_HAS_SDK 1
#endif
#if __has_include("runner/Register.h")
#include "runner/Register.h"
#define RUNWAY_HAS_RUNNER 1
#endif
#if __has_include("home/Register.h")
#include "home/Register.h"
#define RUNWAY_HAS_HOME 1
#endif

namespace content {

void RegisterAllTypes() {
    engine::InitEngine();
#ifdef RUNWAY_HAS_FOUNDATION
    RegisterFoundationTypes();
#endif
#ifdef RUNWAY_HAS_SCREENS
    RegisterScreensTypes();
#endif
#ifdef RUNWAY_HAS_SDK
    RegisterSdkTypes();
#endif
#ifdef RUNWAY_HAS_RUNNER
    RegisterRunnerTypes();
#endif
#ifdef RUNWAY_HAS_HOME
    RegisterHomeTypes();
#endif
}

}  // namespace content

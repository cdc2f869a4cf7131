/*
 * Registers the message-delivery hook at startup, before other threads post.
 */
#include "engine/platform/Register.h"

#include "engine/platform/NativeBridge.h"

namespace engine {

void RegisterPlatformTypes() { NativeBridge::EnsureHooked(); }

}  // namespace engine

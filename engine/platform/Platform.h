#pragma once
// Platform identity, application services and the native bridge.
#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/ScriptedNativeLayer.h"

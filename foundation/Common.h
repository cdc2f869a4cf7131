#pragma once
// What every game source needs: the engine's object model and maths, under their plain names.
#include "engine/core/Core.h"
#include "engine/math/Math.h"

using namespace engine;

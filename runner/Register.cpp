#include "runner/Register.h"

#include "engine/core/Core.h"
#include "runner/LevelCharacter.h"

void RegisterRunnerTypes() { engine::TypeRegistry::Add<LevelCharacter>(); }

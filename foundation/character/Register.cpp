/*
 * Hands eight component types to the engine's type registry in one function, which keeps no state
 * of its own.
 */
#include "foundation/character/Register.h"

#include "foundation/character/AutoLoadCharaModeRes.h"
#include "foundation/character/AutoMakeCarPrefab.h"
#include "foundation/character/BonePhysics.h"
#include "foundation/character/CharaModeTxs.h"
#include "foundation/character/ChongWuZuoQi.h"
#include "foundation/character/GuoGuanLevelPlayerModePar.h"
#include "foundation/character/KO_Res_Other.h"

// Each type is passed as a template argument, so a new component needs its header included above
// and its own line here.
void RegisterCharacterTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Add<AutoLoadCharaModeRes>();
    // Has no include under its own name; one of the headers above brings it in.
    TypeRegistry::Add<CharaModeResCache>();
    TypeRegistry::Add<CharaModeTxs>();
    TypeRegistry::Add<BonePhysics>();
    TypeRegistry::Add<ChongWuZuoQi>();
    TypeRegistry::Add<AutoMakeCarPrefab>();
    TypeRegistry::Add<GuoGuanLevelPlayerModePar>();
    TypeRegistry::Add<KO_Res_Other>();
}

/*
 * Hands the runner's component classes to the engine's TypeRegistry, one Add call for each class,
 * given as the template argument. It keeps no state of its own and creates no components. The call
 * has to come before content that uses these types is loaded, because they are found by name. A
 * new component needs its header included here and an Add line below.
 */
#include "runner/Register.h"

#include "engine/core/Core.h"
#include "runner/LevelCharacter.h"
#include "runner/props/AnimalProps.h"
#include "runner/props/CarOrnamentProps.h"
#include "runner/props/CarLevelPropCatalog.h"
#include "runner/props/ChangPianJi.h"
#include "runner/props/ClothesLevelPropCatalog.h"
#include "runner/props/DoorProps.h"
#include "runner/props/GameTool_Left_Right_Move.h"
#include "runner/props/GameTools.h"
#include "runner/props/NiBaRen.h"
#include "runner/props/SmallProps.h"
#include "runner/props/VedioGetTargetChara.h"
#include "runner/props/ZhaDan.h"

void RegisterRunnerTypes() {
    engine::TypeRegistry::Add<LevelCharacter>();
    // Track props (set pieces and props).
    engine::TypeRegistry::Add<GameTools>();
    engine::TypeRegistry::Add<niBaTool_1>();
    engine::TypeRegistry::Add<ClothesLevel_Boom>();
    // The class name is what content has to match, so renaming a class here, even just its
    // spelling, can break content stored under the old name.
    engine::TypeRegistry::Add<AcitveObjWhenMove>();
    engine::TypeRegistry::Add<ShiPinTool>();
    engine::TypeRegistry::Add<AdPointLevel_5>();
    engine::TypeRegistry::Add<ShowKouHongToolColor>();
    engine::TypeRegistry::Add<GameLineTool>();
    engine::TypeRegistry::Add<HuaZhuanTai>();
    engine::TypeRegistry::Add<ActiveDynamianBone>();
    engine::TypeRegistry::Add<CarLevel_LuRen>();
    engine::TypeRegistry::Add<VedioGetTargetChara>();
    engine::TypeRegistry::Add<Vedio_Lu>();
    engine::TypeRegistry::Add<DongWuShouShangAudio>();
    engine::TypeRegistry::Add<CarShiPin_15_PaoPaoJi>();
    engine::TypeRegistry::Add<CarShiPin_17_CharacterDance>();
    engine::TypeRegistry::Add<ChangPianJi>();
    engine::TypeRegistry::Add<ClothesLevelPropCatalog>();
    engine::TypeRegistry::Add<CarLevelPropCatalog>();
    engine::TypeRegistry::Add<GameTool_Left_Right_Move>();
    engine::TypeRegistry::Add<NiBaRen>();
    engine::TypeRegistry::Add<ZhaDan>();
}

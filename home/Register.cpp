/*
 * Binds the home's component types and button handlers to the engine's registries. Types and
 * handlers are separate lists: a new component needs a type line, and each of its buttons a method
 * line as well.
 */
#include "home/Register.h"

#include "engine/core/Core.h"
#include "home/ChongWuZuoQi_HuiLu.h"
#include "home/ChongWuZuoQi_KouLong.h"
#include "home/HomeCharacter.h"
#include "home/HomeUI_ScrenImg.h"
#include "home/KO_HomeUI.h"
#include "home/KO_House.h"
#include "home/KO_ShaYu.h"
#include "home/KO_ShopUI.h"
#include "home/KO_ShouJiFinishUI.h"
#include "home/XiaoWu_Lu.h"
#include "home/XiaoWu_Niao.h"
#include "home/XiaoWu_WuGui.h"

void RegisterHomeTypes() {
    using engine::MethodRegistry;
    using engine::TypeRegistry;
    TypeRegistry::Add<KO_HomeUI>();
    TypeRegistry::Add<KO_House>();
    TypeRegistry::Add<HomeCharacter>();
    TypeRegistry::Add<HomeUI_ScrenImg>();
    TypeRegistry::Add<XiaoWu_Lu>();
    TypeRegistry::Add<XiaoWu_Niao>();
    TypeRegistry::Add<XiaoWu_WuGui>();
    TypeRegistry::Add<ChongWuZuoQi_HuiLu>();
    TypeRegistry::Add<ChongWuZuoQi_KouLong>();
    TypeRegistry::Add<KO_ShaYu>();
    TypeRegistry::Add<KO_ShopUI>();
    TypeRegistry::Add<KO_ShouJiFinishUI>();
    MethodRegistry::Add<KO_HomeUI>("Btn_Back", &KO_HomeUI::Btn_Back);
    // The handler takes the pressed button's object, so the parameter type is given as a second
    // template argument; the other handlers registered here take none. The text is the lookup key
    // and has to stay equal to the name used in the content.
    MethodRegistry::Add<KO_ShopUI, engine::GameObject>("Btn_Dance", &KO_ShopUI::Btn_Dance);
    MethodRegistry::Add<KO_ShopUI>("Btn_VedioGetMoney", &KO_ShopUI::Btn_VedioGetMoney);
    MethodRegistry::Add<KO_ShopUI>("Btn_Back", &KO_ShopUI::Btn_Back);
    MethodRegistry::Add<KO_ShouJiFinishUI>("Btn_Back", &KO_ShouJiFinishUI::Btn_Back);
}

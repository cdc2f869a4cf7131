#include "home/Register.h"

#include "engine/core/Core.h"
#include "home/KO_ShouJiFinishUI.h"

void RegisterHomeTypes() {
    engine::TypeRegistry::Add<KO_ShouJiFinishUI>();
    engine::MethodRegistry::Add<KO_ShouJiFinishUI>("Btn_Back", &KO_ShouJiFinishUI::Btn_Back);
}

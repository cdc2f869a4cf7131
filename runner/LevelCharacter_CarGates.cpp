// The vehicle items of the gates: ride changes, paint, ornaments, wheel swaps and the wheel and body size steps.
#include "engine/core/Log.h"
#include "runner/GateItemName.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"

// Starts a change to the car whose number the gate carries. A refused gate returns End, while a
// number outside 1 to 11 is logged and returns Next with nothing changed.
LevelCharacter::ContactFlow LevelCharacter::CarGateItem(const GateItemName& gate) {
    // The flag is shared with CarSizeGateItem, so a car change and a size step can't overlap on
    // the same car.
    if (isCarChangeing) return ContactFlow::End;
    // A name from content may carry any number: only the eleven cars are a change (others would become car 1).
    if (gate.specificItemType < 1 || gate.specificItemType > 11) {
        engine::Debug::LogWarning("car gate with no such car: " + gate.context->objName);
        return ContactFlow::Next;
    }
    isCarChangeing = true;
    // The change finishes later, when the runner may be gone: the callback holds a Ref and checks
    // it instead of using this.
    Ref<LevelCharacter> self(this);
    CarLevel_ChangeZaiJu("car", gate.specificItemType, [self] {
        if (LevelCharacter* r = self.get()) r->isCarChangeing = false;
    });
    // Of the eleven cars, number 2 alone shows the start rigs; the others hide them.
    if (gate.specificItemType == 2)
        ShowStartRigs();
    else
        HideRigs();
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OtherRideGateItem(const GateItemName& gate) {
    struct Ride {
        const char* itemType;
        const char* zaiJuType;
        bool rigs;
    };
    // The ride names can't be derived from the gate names (changeToXiaoChuan goes with
    // xiaoChuang), hence the table. A gate type without a row changes nothing.
    constexpr Ride kRides[] = {{"changeToFeiXingQi", "feiXingQi", true},
                               {"changeToUFO", "ufo", false},
                               {"changeToXiaoChuan", "xiaoChuang", true},
                               {"changeToKuaiTing", "kuaiTing", true}};
    for (const Ride& ride : kRides) {
        if (gate.itemType != ride.itemType) continue;
        if (ride.rigs)
            ShowStartRigs();
        else
            HideRigs();
        CarLevel_ChangeZaiJu(ride.zaiJuType, gate.specificItemType);
    }
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::PenQiGateItem(const GateItemName& gate) {
    // An active boat or flying ride takes the paint, and the car's stored colour then stays as it
    // was.
    if ((chuangMode && chuangMode->activeInHierarchy()) || (flyToolMode && flyToolMode->activeInHierarchy())) {
        SetOtherZaiJuColor(nullptr, gate.specificItemType);
    } else {
        // SetCarCoor isn't handed the number, so it has to be stored before the call.
        currCarColor = gate.specificItemType;
        SetCarCoor(nullptr);
    }
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::CarShiPinGateItem(const GateItemName& gate) {
    AddCarShiPin(gate.specificItemType);
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::CheLunGateItem(const GateItemName& gate) {
    if (gate.itemType == "cheLunZhanNi")
        Change_CheLun_zhanNiAni(gate.specificItemType, {});
    else
        Change_CheLunAni(gate.specificItemType, {});
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::CarSizeGateItem(const GateItemName& gate) {
    const bool wheels = gate.itemType == "cheLunScale";
    // A wheel step of 0 leaves before the flag is raised; a body step of 0 goes on.
    if (isCarChangeing || (wheels && gate.specificItemType == 0)) return ContactFlow::End;
    isCarChangeing = true;
    Ref<LevelCharacter> self(this);
    auto done = [self] {
        if (LevelCharacter* r = self.get()) r->isCarChangeing = false;
    };
    // Both branches must pass done on: it is what lowers the flag, and without it later car and
    // size gates would be refused.
    if (wheels)
        AdjustScale_CheLun(gate.specificItemType, false, carMode ? carMode->transform()->lossyScale().x : 1, done);
    else
        AdjustScale_CarBody(gate.specificItemType, false, done);
    return ContactFlow::Next;
}

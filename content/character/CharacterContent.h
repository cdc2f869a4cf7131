#pragma once
// The character model service's content: the girl's models, rigs, outfit pieces, skins, animator controller and
// effects; the cars, garage cars, ornaments and other rides; the turtle, bird, snowman and pet mounts.
//
// The Build* functions make inert object trees and assets in memory (owned by the world); the Write* functions
// write them with the content writer. Tests call Write* into a folder of their own and load from it.
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class AnimatorController;
}

namespace content::character {

// ---- the item catalogue: every item the model holds, by slot group ----

struct SlotGroup {
    const char* group;  // the child of "Render"
    std::vector<std::string> items;
};
// The eleven slot groups under "Render", with their items in child order.
const std::vector<SlotGroup>& Slots();
// Items of the rigs (after the long skirt's bone root "Bone_downClothing_7").
const std::vector<std::string>& LongSkirtItems();
const std::vector<std::string>& TailItems();
const std::vector<std::string>& CloakItems();
// The items the template shows before any look is put on.
const std::vector<std::string>& DefaultShownItems();

// Every state of the girl's controller: layer index, state name, clip length, loop.
struct GirlState {
    int layer;
    std::string name;
    float length;
    bool loop;
};
const std::vector<GirlState>& GirlStates();

// ---- the girl ----

engine::AnimatorController* BuildGirlController();
// Inert trees (templates): the full model, the default-clothes model and the three rigs.
engine::GameObject* BuildPlayerMode(engine::AnimatorController* controller);
engine::GameObject* BuildPlayerModeDefault(engine::AnimatorController* controller);
engine::GameObject* BuildLongSkirtRig();
engine::GameObject* BuildTailsRig();
engine::GameObject* BuildCloakRig();

// Writes the controller, skins, mud and "Prefabs/OtherRes", the piece resources, the rigs, both models and the
// two effects.
void WriteGirlContent();

// ---- vehicles ----

struct CarInfo {
    int id;
    const char* name;  // template name, "car_" + id + "_" + word + "_1"
};
const std::vector<CarInfo>& Cars();
// A car template (level and garage versions are alike).
engine::GameObject* BuildCar(const CarInfo& car);
// A car's dirt below body: "wuZhis" (inactive) with the rag "maBu" and "wuZhi_1" holding the car-wash view
// "CameraPoint" and the dirt node "wuZhi", whose check cubes "checkCubes/checkCaChuCube_<n>" lie over the dirt
// spots "zangs/<n>" (twelve, four across and three along the hood). Answers "wuZhis".
engine::GameObject* BuildCarDirt(engine::GameObject* body);
// Ornament n (1 to 21) as fitted on a car.
engine::GameObject* BuildCarOrnament(int n);
// "feiXingQi_1", "ufo_1", "xiaoChuang_1", "kuaiTing_1".
engine::GameObject* BuildOtherRide(const std::string& name);
void WriteVehicleContent();

// ---- animals and pet mounts ----

struct MountInfo {
    const char* name;  // "chongWuZuoQi_" + n + "_" + word
    const char* seatBone;
};
const std::vector<MountInfo>& Mounts();
engine::GameObject* BuildTurtle();
engine::GameObject* BuildBird();
engine::GameObject* BuildSnowman();
engine::GameObject* BuildMount(const MountInfo& mount);
// The animals' animator controller ("idle", "run", the deer's states and more).
engine::AnimatorController* AnimalController();
void WriteAnimalContent();

}  // namespace content::character

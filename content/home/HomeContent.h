#pragma once
// The home's content: the house "House/house" with its rooms, rings, garage and aquarium, the furniture models, the
// animals and mounts of the home with their paths, the shark, the home scene with the walking girl, and the home
// and dance-shop screens.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Material;
}

namespace content::home {

// A furniture piece: its root's name ("furniture_<kind>_<word>_<index>_<price>") and its place on the floor.
struct FurniturePiece {
    const char* root;
    engine::Vector3 position;
};
// The pieces in child order of "checkPoints/furnitures" (the windows fourth, the shark ring last).
const std::vector<FurniturePiece>& FurniturePieces();
// The kinds whose models are swapped, each with "House/xiaoWuJiaJus/" + kind + "_oldMode" and "_newMode" (the wall
// and floor has its four looks instead).
const std::vector<std::string>& FurnitureKinds();
// The four looks of the wall and floor.
const std::vector<std::string>& WallLooks();

// The garage side wall's looks ("buTouMing_oldWall_material_1", "touMing_newWall_material_1", ...), written once
// under "House/materials/": the wall meshes and the home screen share them.
engine::Material* WallMaterial(const std::string& name);

// The house's free-coin ring.
inline constexpr engine::Vector3 kFreeCoinRing{-6, 0, 2};
// Where the girl starts, and the garage's middle (its entrance trigger covers the parking places).
inline constexpr engine::Vector3 kGirlStart{0, 0, 2};
inline constexpr engine::Vector3 kGarage{0, 0, 14};
// The place of parking place n (1 to 11).
engine::Vector3 ParkingPlace(int n);

// The things the home loads from "House/houseChongWuPrefabs/": the asset (and house child) name and its model child.
struct HomeAnimal {
    const char* asset;
    const char* model;
};
const std::vector<HomeAnimal>& HomeAnimals();

// The dance shop's buttons: id and the price shown (coin dances) or 0 (video dances).
struct ShopDance {
    int32_t id;
    int32_t price;
};
const std::vector<ShopDance>& ShopDances();

}  // namespace content::home

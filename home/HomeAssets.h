#pragma once
// The resource paths the home finds its content by; the content code writes them under the same names.
namespace homeassets {

// In the house bundle.
inline constexpr const char* kHouse = "House/house";
inline constexpr const char* kHouseAnimalFolder = "House/houseChongWuPrefabs/";
inline constexpr const char* kFurnitureFolder = "House/xiaoWuJiaJus/";
// In the shared templates.
inline constexpr const char* kShark = "Prefabs/shaYu";
inline constexpr const char* kGarageCarFolder = "Prefabs/zaiJus/HouseCarZaiJus/";
inline constexpr const char* kOrnamentFolder = "Prefabs/zaiJus/zaiJuShiPins/car_";
inline constexpr const char* kSmoke = "Prefabs/OtherRes/tx_smoke";
inline constexpr const char* kSkyBox = "Prefabs/SkyBoxs/MainSceneSkyBoxs/s1/skyBox_mainScene_1";
inline constexpr const char* kCharacterController = "Prefabs/OtherRes/myCharacterAniControl";
inline constexpr const char* kLieKaiClip = "Prefabs/OtherRes/lieKaiClip";
inline constexpr const char* kCuoWuClip = "Prefabs/OtherRes/cuowu";
inline constexpr const char* kHuaQianClip = "Prefabs/OtherRes/huaQianClip";
inline constexpr const char* kJinBiClip = "Prefabs/OtherRes/jinbi";
inline constexpr const char* kJiaoBuClip = "Prefabs/OtherRes/jiaobu";

}  // namespace homeassets

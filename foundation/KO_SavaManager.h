#pragma once
// Everything the game keeps between runs, as typed properties over preference entries. Every read goes to the
// store and every write is stored and saved at once; a list's items are parsed again only when its stored text
// changed since the last read or write of it (the text is compared each time), so a value written anywhere is
// what the next read anywhere sees.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Core.h"

// A strict list read met an item that is not a decimal integer.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class KO_SavaManager : public engine::Behaviour {
    RW_COMPONENT(KO_SavaManager, engine::Behaviour)

    // Level counter the player sees: the next level to play; 1 or less is stored as 1.
    int32_t CuurrLevel() const;
    void CuurrLevel(int32_t value) const;
    // Coins; negative is stored as 0.
    int32_t CurrMoney() const;
    void CurrMoney(int32_t value) const;
    // Keys for the reward-box screen; negative is stored as 0.
    int32_t CurrKey() const;
    void CurrKey(int32_t value) const;
    int32_t CurrDance() const;
    void CurrDance(int32_t value) const;
    std::string OwnDancesStr() const;
    void OwnDancesStr(const std::string& value) const;
    std::vector<int32_t> OwnDancesList() const;
    void AddOwnDances(int32_t id) const;
    bool IsOpenSound() const;
    void IsOpenSound(bool value) const;
    bool IsOpenVirvate() const;
    void IsOpenVirvate(bool value) const;

    // Garage: eleven slots of car ids, -1 for an empty slot.
    std::vector<int32_t> cheKuCars() const;
    bool isRemainCarPos() const;
    void SaveNewCar(int32_t id) const;
    int32_t getCarColor(int32_t carId) const;
    void SaveCarColor(int32_t carId, int32_t color) const;
    std::vector<int32_t> GetCarSavaShiPins(int32_t carId) const;
    // shiPinsObj: the ornament holder "addObjs/mainCarBody/shiPins" of a car model named "car_<id>...".
    void SaveCarShiPins(engine::GameObject* shiPinsObj) const;
    std::vector<int32_t> FurnituresCostMoneys() const;
    void SetFurnituresCostMoneys(int32_t furnitureIndex, int32_t addMoney) const;

    // Owned flags: the setters store 1 whatever they are given.
    int32_t hasGet_wuGui() const;
    void hasGet_wuGui(int32_t) const;
    int32_t hasGet_xiaoNiao() const;
    void hasGet_xiaoNiao(int32_t) const;
    int32_t hasGet_xueRen() const;
    void hasGet_xueRen(int32_t) const;
    int32_t hasGet_chongWuZuoQi_1_huiLu() const;
    void hasGet_chongWuZuoQi_1_huiLu(int32_t) const;
    int32_t hasGet_chongWuZuoQi_2_konLong() const;
    void hasGet_chongWuZuoQi_2_konLong(int32_t) const;
    int32_t hasGet_chongWuZuoQi_3_lang() const;
    void hasGet_chongWuZuoQi_3_lang(int32_t) const;
    int32_t hasGet_chongWuZuoQi_4_niu() const;
    void hasGet_chongWuZuoQi_4_niu(int32_t) const;
    int32_t hasGet_chongWuZuoQi_5_ma() const;
    void hasGet_chongWuZuoQi_5_ma(int32_t) const;
    int32_t hasGet_chongWuZuoQi_6_luoTuo() const;
    void hasGet_chongWuZuoQi_6_luoTuo(int32_t) const;

    // Skin index of each pet mount, stored as given.
    int32_t color_chongWuZuoQi_1_huiLu() const;
    void color_chongWuZuoQi_1_huiLu(int32_t value) const;
    int32_t color_chongWuZuoQi_2_konLong() const;
    void color_chongWuZuoQi_2_konLong(int32_t value) const;
    int32_t color_chongWuZuoQi_3_lang() const;
    void color_chongWuZuoQi_3_lang(int32_t value) const;
    int32_t color_chongWuZuoQi_4_niu() const;
    void color_chongWuZuoQi_4_niu(int32_t value) const;
    int32_t color_chongWuZuoQi_5_ma() const;
    void color_chongWuZuoQi_5_ma(int32_t value) const;
    int32_t color_chongWuZuoQi_6_luoTuo() const;
    void color_chongWuZuoQi_6_luoTuo(int32_t value) const;

    // Collection pieces toward the next reward (at most 20) and collections completed (at most 2).
    int32_t ShouJiPinNum() const;
    void ShouJiPinNum(int32_t value) const;
    int32_t ShouJiPinJinDu() const;
    void ShouJiPinJinDu(int32_t value) const;

    int32_t hasTipHouseTip() const;
    void hasTipHouseTip(int32_t) const;
    int32_t hasTipHouseBackBtnTip() const;
    void hasTipHouseBackBtnTip(int32_t) const;

    int32_t HasCostShaYu() const;
    void HasCostShaYu(int32_t value) const;
    // Sharks bought, 0 to 3.
    int32_t HasUpdateShaYu() const;
    void HasUpdateShaYu(int32_t value) const;
    int32_t HasUpdateFurnitures() const;
    void HasUpdateFurnitures(int32_t value) const;
    int32_t HasWatchLevel_1_Guide() const;
    void HasWatchLevel_1_Guide(int32_t value) const;
    int32_t HasWatchLevel_1_Guide2() const;
    void HasWatchLevel_1_Guide2(int32_t value) const;
};

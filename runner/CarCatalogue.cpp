#include "runner/CarCatalogue.h"

#include <array>

namespace runnercars {

namespace {
const std::array<std::string, 11> kCarNames = {
    "car_1_xiaoJiaoChe_1", "car_2_motuo_1",    "car_3_normalCar_1", "car_4_tuoLaJi_1",
    "car_5_suv_1",         "car_6_paoChe_1",   "car_7_poChe_1",     "car_8_jiPu_1",
    "car_9_sanLunChe_1",   "car_10_luoBoChe_1", "car_11_nanGuangChe_1",
};
}  // namespace

const std::string& CarTemplateName(int32_t carId) {
    if (carId < 1 || carId > 11) return kCarNames[0];
    return kCarNames[static_cast<size_t>(carId - 1)];
}

}  // namespace runnercars

/*
 * Stores the player's progress and settings through VellLocalStorage, as single integers, strings
 * and lists whose items are joined by '_'. The methods keep no state in the object: what they
 * share is the static map behind Lists(), which ReadList fills and WriteList replaces. A list is
 * changed by reading it whole, altering one item and storing the whole text again. List reads are
 * lenient, with an unreadable item counting as 0, except where Strict is applied. Limits on single
 * integers are applied when they are written, not when they are read.
 */
#include "foundation/KO_SavaManager.h"

#include <map>

#include "engine/math/Wrap.h"
#include "foundation/StringConversion.h"
#include "sdk/VellLocalStorage.h"

using namespace engine;

namespace {

// Repeat("-1", 3) gives "-1_-1_-1"; a count of 0 or less gives the empty text.
std::string Repeat(const char* item, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i) s += '_';
        s += item;
    }
    return s;
}

// Eleven empty slots. The count must match the slot vector in cheKuCars, which throws on a longer
// list.
const std::string& DefaultCars() {
    static const std::string s = Repeat("-1", 11);
    return s;
}
// The length sets which cars have a colour: 28 items serve car ids 1 to 28, since the id less one
// is the index.
const std::string& DefaultColors() {
    static const std::string s = Repeat("-1", 28);
    return s;
}
// Item 0 plus one item for each of the 21 ornaments that SaveCarShiPins writes.
const std::string& DefaultShiPins() {
    static const std::string s = Repeat("0", 22);
    return s;
}
// 91 items, so furniture indexes 0 to 90 are valid while this default is in use.
const std::string& DefaultFurnitures() {
    static const std::string s = Repeat("0", 91);
    return s;
}

// Splits at every '_': n separators give n + 1 items, the empty text one empty item.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t p = s.find('_', start);
        if (p == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// Undoes Split: joining the items Split returned gives back the same text, including empty items,
// so a list can be rewritten without disturbing its other entries.
std::string Join(const std::vector<std::string>& items) {
    std::string s;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) s += '_';
        s += items[i];
    }
    return s;
}

int32_t Strict(const std::string& item) {
    int32_t v;
    if (!StringConversion::TryParseInt(item, v))
        throw FormatError("Input string was not in a correct format: \"" + item + "\"");
    return v;
}

// Callers cast a signed index to size_t, so a negative one becomes huge and fails this same test.
// Where size_t has 64 bits, the cast back to long long prints it as the negative number it was.
void CheckIndex(size_t index, size_t size, const char* what) {
    if (index >= size)
        throw std::out_of_range(std::string(what) + ": index " + std::to_string(static_cast<long long>(index)) +
                                " is outside the list of " + std::to_string(size) + " items");
}

// Every read and write goes through the SDK's storage door, so its channel rules apply to the saved state too.
int32_t GetInt(const char* key, int32_t def) { return VellLocalStorage::getIntItem(key, def); }
void SetInt(const char* key, int32_t v) { VellLocalStorage::setIntItem(key, v); }
std::string GetString(const std::string& key, const std::string& def) { return VellLocalStorage::getStringItem(key, def); }
void SetString(const std::string& key, const std::string& v) { VellLocalStorage::setStringItem(key, v); }

// A stored list as read from its text: the items as written, each read leniently, and the first that is not a
// decimal integer (for the strict reads).
struct ParsedList {
    std::string text;
    std::vector<std::string> items;
    std::vector<int32_t> values;
    size_t firstNonNumber = std::string::npos;
};

// The last list read or written under each key. It stands only while the stored text is the same (compared at every
// read), so a write from anywhere is seen at the next read, and a payment, which reads its list twice and writes it
// once, parses it at most once.
std::map<std::string, ParsedList, std::less<>>& Lists() {
    static std::map<std::string, ParsedList, std::less<>> lists;
    return lists;
}

// The reference points into the shared map. It stays valid when other keys are added, but its
// content changes with the next read or write of the same key, so a caller that wants to edit the
// list takes a copy.
const ParsedList& ReadList(const std::string& key, const std::string& def) {
    std::string text = GetString(key, def);
    auto [it, added] = Lists().try_emplace(key);
    ParsedList& list = it->second;
    // A new entry has an empty text, which would equal an empty stored text and pass for already
    // parsed; "added" forces the first parse in that case.
    if (added || list.text != text) {
        // Split has to come before the move on the next line, which empties the local text.
        list.items = Split(text);
        list.text = std::move(text);
        list.values.clear();
        list.firstNonNumber = std::string::npos;
        for (size_t i = 0; i < list.items.size(); ++i) {
            int32_t v;
            // The parse stands first in the condition so that it runs for each item, even after a
            // bad one was found. "1_x_3" gives the values 1, 0, 3 and firstNonNumber 1.
            if (!StringConversion::TryParseInt(list.items[i], v) && list.firstNonNumber == std::string::npos)
                list.firstNonNumber = i;
            list.values.push_back(v);  // an unreadable item counts as 0
        }
    }
    return list;
}

// Stores a list of numbers and keeps it as read, so the next read need not parse what was just written (a failed
// write leaves another text stored, which the next read parses).
void WriteList(const std::string& key, const std::vector<int32_t>& values) {
    // firstNonNumber keeps its npos default, because the text std::to_string makes of an integer
    // is always a decimal number.
    ParsedList list;
    list.values = values;
    for (int32_t v : values) list.items.push_back(std::to_string(v));
    list.text = Join(list.items);
    SetString(key, list.text);
    Lists()[key] = std::move(list);
}

}  // namespace

// ---- counters ----

int32_t KO_SavaManager::CuurrLevel() const { return GetInt("KO_CurrLevel", 1); }
void KO_SavaManager::CuurrLevel(int32_t v) const { SetInt("KO_CurrLevel", v <= 1 ? 1 : v); }
// A store without this entry starts at 1500 coins. A negative number already in the store is
// returned as it is, because only the setter clamps.
int32_t KO_SavaManager::CurrMoney() const { return GetInt("KO_CurrMoney", 1500); }
void KO_SavaManager::CurrMoney(int32_t v) const { SetInt("KO_CurrMoney", v < 0 ? 0 : v); }
int32_t KO_SavaManager::CurrKey() const { return GetInt("KO_CurrKey", 0); }
void KO_SavaManager::CurrKey(int32_t v) const { SetInt("KO_CurrKey", v < 0 ? 0 : v); }
int32_t KO_SavaManager::CurrDance() const { return GetInt("KO_CurrDance", 1); }
void KO_SavaManager::CurrDance(int32_t v) const { SetInt("KO_CurrDance", v); }

std::string KO_SavaManager::OwnDancesStr() const { return GetString("KO_OwnDancesStr", "1"); }
void KO_SavaManager::OwnDancesStr(const std::string& v) const { SetString("KO_OwnDancesStr", v); }

std::vector<int32_t> KO_SavaManager::OwnDancesList() const { return ReadList("KO_OwnDancesStr", "1").values; }

// Appends to the text without looking for the id: on a fresh store, adding 5 gives "1_5", and
// adding 5 again gives "1_5_5". The default dance 1 becomes part of the stored text with the first
// addition.
void KO_SavaManager::AddOwnDances(int32_t id) const { OwnDancesStr(OwnDancesStr() + "_" + std::to_string(id)); }

// Only the exact text "true" means on; any other stored text, "True" included, reads as off.
bool KO_SavaManager::IsOpenSound() const { return GetString("KO_IsOpenSound", "true") == "true"; }
void KO_SavaManager::IsOpenSound(bool v) const { SetString("KO_IsOpenSound", v ? "true" : "false"); }
bool KO_SavaManager::IsOpenVirvate() const { return GetString("KO_IsOpenVirvate", "true") == "true"; }
void KO_SavaManager::IsOpenVirvate(bool v) const { SetString("KO_IsOpenVirvate", v ? "true" : "false"); }

// ---- garage ----

std::vector<int32_t> KO_SavaManager::cheKuCars() const {
    // Slots beyond a shorter stored list stay empty: "4_7" gives 4, 7 and nine times -1. A twelfth
    // item has index 11 and throws. An unreadable item becomes 0, which counts as an occupied
    // slot.
    std::vector<int32_t> slots(11, -1);
    const std::vector<int32_t>& stored = ReadList("KO_GetCars", DefaultCars()).values;
    for (size_t i = 0; i < stored.size(); ++i) {
        CheckIndex(i, slots.size(), "KO_GetCars");
        slots[i] = stored[i];
    }
    return slots;
}

bool KO_SavaManager::isRemainCarPos() const {
    for (int32_t id : cheKuCars())
        if (id == -1) return true;
    return false;
}

// Fills the first empty slot in index order. With no slot free the id goes nowhere and the same
// eleven values are written back, so isRemainCarPos is the test to make beforehand.
void KO_SavaManager::SaveNewCar(int32_t id) const {
    std::vector<int32_t> slots = cheKuCars();
    for (int32_t& slot : slots) {
        if (slot == -1) {
            slot = id;
            break;
        }
    }
    WriteList("KO_GetCars", slots);
}

// Car ids count from 1, so car 3 reads item 2. Widening to 64 bits before subtracting keeps the
// smallest int32_t from overflowing, and id 0 becomes index -1, which CheckIndex rejects.
int32_t KO_SavaManager::getCarColor(int32_t carId) const {
    const std::vector<int32_t>& colors = ReadList("KO_GetCarsColors", DefaultColors()).values;
    size_t index = static_cast<size_t>(static_cast<int64_t>(carId) - 1);
    CheckIndex(index, colors.size(), "KO_GetCarsColors");
    return colors[index];
}

void KO_SavaManager::SaveCarColor(int32_t carId, int32_t color) const {
    // The other items stay as written, numbers or not.
    std::vector<std::string> items = ReadList("KO_GetCarsColors", DefaultColors()).items;
    size_t index = static_cast<size_t>(static_cast<int64_t>(carId) - 1);
    CheckIndex(index, items.size(), "KO_GetCarsColors");
    items[index] = std::to_string(color);
    std::string text = Join(items);
    Debug::Log("savaColors: " + text);
    // The text is stored directly and the cached entry is left alone; the next ReadList sees that
    // the text differs and parses it again.
    SetString("KO_GetCarsColors", text);
}

std::vector<int32_t> KO_SavaManager::GetCarSavaShiPins(int32_t carId) const {
    const ParsedList& list = ReadList("KO_CarSaveShiPins_" + std::to_string(carId), DefaultShiPins());
    Debug::Log("GetCarSavaShiPins: " + list.text);
    // The cached parse only remembers where the first bad item is; passing that item through
    // Strict raises the FormatError with its text. For "1_x_y" the error names "x".
    if (list.firstNonNumber != std::string::npos) Strict(list.items[list.firstNonNumber]);
    return list.values;
}

// Records which ornaments are switched on under the id taken from the car model's name. The
// holder, the name and the id are all checked before the store is touched, so a wrong object
// throws and leaves the saved list as it was.
void KO_SavaManager::SaveCarShiPins(GameObject* shiPinsObj) const {
    if (!shiPinsObj) throw NullReferenceError("SaveCarShiPins: no ornament holder");
    Transform* car = shiPinsObj->transform();
    // Three steps up from the holder, through mainCarBody and addObjs, reach the car model. The
    // loop stops early at a missing parent, which the next check turns into an error.
    for (int up = 0; up < 3 && car; ++up) car = car->parent();
    if (!car) throw NullReferenceError("SaveCarShiPins: the ornament holder has no car model three levels up");
    std::vector<std::string> nameParts = Split(car->gameObject()->name);
    // "car_3_red" splits into "car", "3", "red", giving id 3. A name without '_' has one part and
    // fails here; a second part that is no number fails in Strict.
    CheckIndex(1, nameParts.size(), "SaveCarShiPins car name");
    int32_t carId = Strict(nameParts[1]);
    // Item 0 is a fixed "0", so that the item at index n belongs to shiPin_n and the list has the
    // 22 items of DefaultShiPins.
    std::string text = "0";
    for (int n = 1; n <= 21; ++n) {
        Transform* child = nullptr;
        std::string childName = "shiPin_" + std::to_string(n);
        for (Transform* c : shiPinsObj->transform()->children())
            if (c->gameObject()->name == childName) {
                child = c;
                break;
            }
        // An ornament whose child is not found is stored as 0, the same as one that is switched
        // off.
        text += child && child->gameObject()->activeSelf() ? "_1" : "_0";
    }
    Debug::Log("SaveCarShiPins: " + text);
    SetString("KO_CarSaveShiPins_" + std::to_string(carId), text);
}

std::vector<int32_t> KO_SavaManager::FurnituresCostMoneys() const {
    return ReadList("KO_FurnituresCostMoneys", DefaultFurnitures()).values;
}

// Adds to what the item already holds instead of replacing it: an item at 100 given 50 becomes
// 150. An index outside the list throws before anything is written.
void KO_SavaManager::SetFurnituresCostMoneys(int32_t furnitureIndex, int32_t addMoney) const {
    std::vector<int32_t> values = FurnituresCostMoneys();
    size_t index = static_cast<size_t>(static_cast<int64_t>(furnitureIndex));
    CheckIndex(index, values.size(), "KO_FurnituresCostMoneys");
    values[index] = WrapAdd(values[index], addMoney);
    WriteList("KO_FurnituresCostMoneys", values);
}

// ---- owned flags: always 1 ----

#define KO_OWNED_FLAG(Name, Default)                                                  \
    int32_t KO_SavaManager::Name() const { return GetInt(#Name, Default); }          \
    void KO_SavaManager::Name(int32_t) const { SetInt(#Name, 1); }

// The macros turn the method name into the storage key, so renaming one of these methods also
// changes its key, and values saved under the old name are no longer found.
KO_OWNED_FLAG(hasGet_wuGui, 0)
KO_OWNED_FLAG(hasGet_xiaoNiao, 0)
KO_OWNED_FLAG(hasGet_xueRen, 0)
KO_OWNED_FLAG(hasGet_chongWuZuoQi_1_huiLu, 0)
KO_OWNED_FLAG(hasGet_chongWuZuoQi_2_konLong, 0)
KO_OWNED_FLAG(hasGet_chongWuZuoQi_3_lang, 0)
KO_OWNED_FLAG(hasGet_chongWuZuoQi_4_niu, 0)
KO_OWNED_FLAG(hasGet_chongWuZuoQi_5_ma, 0)
KO_OWNED_FLAG(hasGet_chongWuZuoQi_6_luoTuo, 0)
KO_OWNED_FLAG(hasTipHouseTip, 0)
KO_OWNED_FLAG(hasTipHouseBackBtnTip, 1)
#undef KO_OWNED_FLAG

// ---- plain integers ----

#define KO_PLAIN_INT(Name, Default)                                                   \
    int32_t KO_SavaManager::Name() const { return GetInt(#Name, Default); }          \
    void KO_SavaManager::Name(int32_t v) const { SetInt(#Name, v); }

KO_PLAIN_INT(color_chongWuZuoQi_1_huiLu, 0)
KO_PLAIN_INT(color_chongWuZuoQi_2_konLong, 0)
KO_PLAIN_INT(color_chongWuZuoQi_3_lang, 7)
KO_PLAIN_INT(color_chongWuZuoQi_4_niu, 7)
KO_PLAIN_INT(color_chongWuZuoQi_5_ma, 7)
KO_PLAIN_INT(color_chongWuZuoQi_6_luoTuo, 6)
KO_PLAIN_INT(HasCostShaYu, 0)
#undef KO_PLAIN_INT

int32_t KO_SavaManager::ShouJiPinNum() const { return GetInt("ShouJiPinNum", 0); }
// Only the upper end is limited: 25 is stored as 20, while a negative number is stored as given.
void KO_SavaManager::ShouJiPinNum(int32_t v) const { SetInt("ShouJiPinNum", v > 20 ? 20 : v); }
int32_t KO_SavaManager::ShouJiPinJinDu() const { return GetInt("ShouJiPinJinDu", 0); }
void KO_SavaManager::ShouJiPinJinDu(int32_t v) const { SetInt("ShouJiPinJinDu", v > 2 ? 2 : v); }
int32_t KO_SavaManager::HasUpdateShaYu() const { return GetInt("HasUpdateShaYu", 0); }
// Limited at both ends: 5 is stored as 3 and -1 as 0.
void KO_SavaManager::HasUpdateShaYu(int32_t v) const { SetInt("HasUpdateShaYu", v < 0 ? 0 : (v > 3 ? 3 : v)); }
int32_t KO_SavaManager::HasUpdateFurnitures() const { return GetInt("HasUpdateFurnitures", 0); }
void KO_SavaManager::HasUpdateFurnitures(int32_t v) const { SetInt("HasUpdateFurnitures", v < 0 ? 0 : v); }
int32_t KO_SavaManager::HasWatchLevel_1_Guide() const { return GetInt("HasWatchLevel_1_Guide", 0); }
void KO_SavaManager::HasWatchLevel_1_Guide(int32_t v) const { SetInt("HasWatchLevel_1_Guide", v < 0 ? 0 : v); }
int32_t KO_SavaManager::HasWatchLevel_1_Guide2() const { return GetInt("HasWatchLevel_1_Guide2", 0); }
void KO_SavaManager::HasWatchLevel_1_Guide2(int32_t v) const { SetInt("HasWatchLevel_1_Guide2", v < 0 ? 0 : v); }

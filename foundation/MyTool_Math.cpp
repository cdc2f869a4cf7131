// Clamps, the line through two points, rounding, random numbers and frame conversions.
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>

#include "foundation/MyTool.h"
#include "foundation/StringConversion.h"

using namespace engine;

namespace {

// Supplies number formatting, rounding, limits, random draws and conversions between an object's
// frame and the world. Formatting first reduces a float to seven significant decimal digits and
// then builds text from those integers; the rounding helpers go through that text, and the line
// fit goes through the rounding. Random draws share one generator, held in this slot and created
// on demand or replaced by a reset. The transform helpers pass their arguments through a null
// check that throws with the caller's name.
std::unique_ptr<SystemRandom>& SharedSlot() {
    static std::unique_ptr<SystemRandom> rng;
    return rng;
}

// The shared generator, made at first use.
SystemRandom& Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_unique<SystemRandom>();
    return *slot;
}

// A float's value rounded to 7 significant decimal digits, half away from zero: digits * 10^(exponent - 6),
// digits in [1000000, 9999999] (or 0).
struct Digits7 {
    int64_t digits = 0;
    // Power of ten of the leading digit: 12.5 is stored as digits 1250000 with exponent 1, that is
    // 1250000 * 10^-5.
    int exponent = 0;
    // Also set for negative zero, so the formatters have to drop that sign themselves.
    bool negative = false;
};

Digits7 ToDigits7(float value) {
    Digits7 d;
    d.negative = std::signbit(value);
    double v = std::fabs(static_cast<double>(value));
    if (v == 0) return d;
    // The exact expansion of a float fits comfortably in 80 significant digits for rounding purposes.
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.80e", v);
    const char* p = buf;
    std::string mantissa;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') mantissa.push_back(*p);
    int exponent = std::atoi(p + 1);
    int64_t first7 = 0;
    for (int i = 0; i < 7; ++i) first7 = first7 * 10 + (mantissa[static_cast<size_t>(i)] - '0');
    // The eighth digit alone settles the rounding, since a 5 there already means at least half.
    if (mantissa[7] >= '5') ++first7;
    // A carry out of 9999999 would leave eight digits. For example 1e11f is held as 99999997952:
    // 9999999 followed by 7 becomes 10000000, stored as 1000000 with exponent 11.
    if (first7 == 10000000) {
        first7 = 1000000;
        ++exponent;
    }
    d.digits = first7;
    d.exponent = exponent;
    return d;
}

std::string NonFinite(float value) {
    // NaN is tested first because it compares false with 0 and would otherwise be written as
    // "Infinity".
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

// Rounds twice, first to seven digits and then to the requested decimals, so 0.49999997 with 0
// decimals becomes 0.5 and then "1". Non-finite values return their names before decimals is
// checked.
std::string MyTool::FormatFixed7(float val, int decimals) {
    if (!std::isfinite(val)) return NonFinite(val);
    if (decimals < 0) throw std::invalid_argument("FormatFixed7: negative number of decimals");
    Digits7 d = ToDigits7(val);
    std::string whole;  // the value times 10^decimals, as decimal digits
    // Power of ten that turns digits into the value times 10^decimals. For 1.25 with 1 decimal it
    // is 0 - 6 + 1 = -5, so 1250000 / 100000 gives 12 with remainder 50000, exactly half, and the
    // result is "1.3".
    int shift = d.exponent - 6 + decimals;
    if (d.digits == 0) {
        whole = "0";
    } else if (shift >= 0) {
        // More decimals are wanted than the seven digits supply, so zeros fill the rest.
        whole = std::to_string(d.digits) + std::string(static_cast<size_t>(shift), '0');
    } else if (-shift > 7) {
        // Dividing at most 9999999 by 10^8 or more stays below one half. A shift of -7 must still
        // be divided: 0.05 with 1 decimal gives "0.1".
        whole = "0";
    } else {
        int64_t div = 1;
        for (int i = 0; i < -shift; ++i) div *= 10;
        int64_t q = d.digits / div, rem = d.digits % div;
        if (rem * 2 >= div) ++q;  // halves away from zero
        whole = std::to_string(q);
    }
    // Guarantees one digit before the point: 0.05 with 2 decimals gives "5", padded to "005" and
    // then split into "0.05".
    if (static_cast<int>(whole.size()) <= decimals) whole.insert(0, static_cast<size_t>(decimals) + 1 - whole.size(), '0');
    if (decimals > 0) whole.insert(whole.size() - static_cast<size_t>(decimals), ".");
    // A negative value that rounds to nothing loses its sign: -0.04 with 1 decimal gives "0.0".
    bool zero = whole.find_first_not_of("0.") == std::string::npos;
    return (d.negative && !zero ? "-" : "") + whole;
}

std::string MyTool::FormatGeneral7(float val) {
    if (!std::isfinite(val)) return NonFinite(val);
    Digits7 d = ToDigits7(val);
    if (d.digits == 0) return "0";
    std::string digits = std::to_string(d.digits);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = d.negative ? "-" : "";
    int e = d.exponent;
    // Scientific form starts at 10^7 and below 10^-4: 12345678 gives "1.234568E+07", while 0.0001
    // stays plain.
    if (e >= 7 || e < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
        return out + exp;
    }
    if (e < 0) return out + "0." + std::string(static_cast<size_t>(-e - 1), '0') + digits;
    // Restores the zeros stripped above when the number is whole: 1500 has digits "15" and
    // exponent 3, so two zeros are added.
    if (static_cast<int>(digits.size()) <= e + 1) return out + digits + std::string(static_cast<size_t>(e + 1) - digits.size(), '0');
    return out + digits.substr(0, static_cast<size_t>(e) + 1) + "." + digits.substr(static_cast<size_t>(e) + 1);
}

// Destroys the previous generator, so a reference obtained from Shared() must not be kept across
// this call.
void MyTool::ResetSharedRandom() { SharedSlot() = std::make_unique<SystemRandom>(); }

int32_t MyTool::GetRandomIntNum(int32_t minVal, int32_t maxVal) {
    // The upper bound passed to Next is one past maxVal, which would overflow at INT_MAX; that
    // case takes the path below.
    if (maxVal < INT_MAX) return Shared().Next(minVal, maxVal + 1);
    // The whole range up to the largest integer: draw from the double in [0, 1).
    double span = static_cast<double>(maxVal) - minVal + 1.0;
    // The sum is done in 64 bits because the offset can exceed an int: from INT_MIN to INT_MAX the
    // span is 4294967296.
    return static_cast<int32_t>(minVal + static_cast<int64_t>(Shared().NextDouble() * span));
}

float MyTool::GetRandomFloatNum(float minVal, float maxVal) {
    float diff = maxVal - minVal;
    // The draw is below 1, but narrowing the sum to float can round it up to maxVal.
    return static_cast<float>(static_cast<double>(minVal) + Shared().NextDouble() * static_cast<double>(diff));
}

// If the limits are crossed, min wins: value 5 with min 10 and max 3 gives 10.
int32_t MyTool::LimitIntValue(int32_t value, int32_t min, int32_t max) { return std::max(min, std::min(max, value)); }
// With min not above max, a NaN value comes out as max, because the inner comparison is false and
// keeps its first argument.
float MyTool::LimitFloatValue(float value, float min, float max) { return std::max(min, std::min(max, value)); }

namespace {
Transform* T(GameObject* obj, const char* what) {
    if (!obj) throw NullReferenceError(std::string(what) + ": the object is null");
    return obj->transform();
}
// Hands back the same pointer, so some callers use it purely as a check and ignore the result.
Transform* T(Transform* t, const char* what) {
    if (!t) throw NullReferenceError(std::string(what) + ": the transform is null");
    return t;
}
}  // namespace

void MyTool::LimitObj_LocalAngle_Y(GameObject* obj, float minRotaY, float maxRotaY) {
    Transform* t = T(obj, "LimitObj_LocalAngle_Y");
    Quaternion q = t->localRotation();
    q.y = Mathf::Clamp(q.y, minRotaY, maxRotaY);
    t->localRotation(q);
}

void MyTool::LimitObj_LocalMove_X(GameObject* obj, float minX, float maxX) {
    Transform* t = T(obj, "LimitObj_LocalMove_X");
    Vector3 p = t->localPosition();
    t->localPosition(Vector3(Mathf::Clamp(p.x, minX, maxX), p.y, p.z));
}

void MyTool::LimitObj_LocalPos_X_Z(GameObject* obj, float minX, float maxX, float minZ, float maxZ) {
    Transform* t = T(obj, "LimitObj_LocalPos_X_Z");
    Vector3 p = t->localPosition();
    t->localPosition(Vector3(Mathf::Clamp(p.x, minX, maxX), p.y, Mathf::Clamp(p.z, minZ, maxZ)));
}

void MyTool::LimitObj_LocalMove_X_FixVal_Y_Z(GameObject* obj, float minX, float maxX, float yVal, float zVal) {
    Transform* t = T(obj, "LimitObj_LocalMove_X_FixVal_Y_Z");
    t->localPosition(Vector3(Mathf::Clamp(t->localPosition().x, minX, maxX), yVal, zVal));
}

void MyTool::LimitObj_LocalPos_FixVal_Y_Z(GameObject* obj, float limiY, float limiZ) {
    Transform* t = T(obj, "LimitObj_LocalPos_FixVal_Y_Z");
    t->localPosition(Vector3(t->localPosition().x, limiY, limiZ));
}

float MyTool::GetFloatSubXiaoShu(float val, int xiaoShuWeiShu) {
    float result;
    StringConversion::TryParseFloat(FormatFixed7(val, xiaoShuWeiShu), result);  // unreadable text gives 0
    return result;
}

// The two x values must still differ after rounding to 3 decimals, since their difference is the
// divisor. The intercept uses the rounded slope: (1, 2) and (4, 3) give k = 0.333 and b = 2 -
// 0.333 = 1.667.
std::vector<float> MyTool::GetFun_kxb(float x1, float y1, float x2, float y2) {
    auto r = [](float v) { return GetFloatSubXiaoShu(v, 3); };
    x1 = r(x1);
    x2 = r(x2);
    y1 = r(y1);
    y2 = r(y2);
    float k = r((y2 - y1) / (x2 - x1));
    float b = r(y1 - x1 * k);
    return {k, b};
}

float MyTool::BaoLiuXiaoShu_YiWei(float value) {
    std::string text = FormatGeneral7(value);
    size_t dot = text.find('.');
    if (dot != std::string::npos) {
        Debug::Log("BaoLiuXiaoShu_YiWei: " + text);
        // Judged on the seven-digit text, so 1.2999998, which reads "1.3", returns unchanged where
        // the floor below would give 1.2.
        if (text.size() - dot - 1 == 1) return value;
    }
    // Cuts towards minus infinity instead of rounding: 1.29 gives 1.2, but -1.25 gives -1.3.
    return Mathf::Floor(value * 10.0f) / 10.0f;
}

// Projects the offset onto the origin's unit axes: x is right, y is up, z is forward. Distances
// stay in world units because the axes are normalized.
Vector3 MyTool::GetRelativePosition(Transform* origin, Vector3 point) {
    T(origin, "GetRelativePosition");
    Vector3 d = point - origin->position();
    return Vector3(Vector3::Dot(d, origin->right().normalized()), Vector3::Dot(d, origin->up().normalized()),
                   Vector3::Dot(d, origin->forward().normalized()));
}

bool MyTool::IsBehindOnOtherObj(GameObject* originObj, GameObject* getObj) {
    // Tests the plane through originObj across its forward direction; a point exactly level with
    // it has z = 0 and does not count as behind.
    return GetRelativePosition(T(originObj, "IsBehindOnOtherObj"), T(getObj, "IsBehindOnOtherObj")->position()).z < 0;
}

// The first argument is the reference and the second is the one tested.
bool MyTool::Objb_IsBehindof_Obja(GameObject* a, GameObject* b) { return IsBehindOnOtherObj(a, b); }

Vector3 MyTool::GetPointForward(Transform* origin, float distance) {
    T(origin, "GetPointForward");
    return origin->position() + origin->forward() * distance;
}

Vector3 MyTool::GetPointBehind(Transform* origin, float distance) {
    T(origin, "GetPointBehind");
    return origin->position() - origin->forward() * distance;
}

Vector3 MyTool::getObjChildLocalPosToWorldPos(GameObject* originObj, Vector3 localPos) {
    return T(originObj, "getObjChildLocalPosToWorldPos")->TransformPoint(localPos);
}

Vector3 MyTool::getObjChildLocalAngleToWorldAngle(GameObject* originObj, Vector3 localAngle) {
    // The parent's rotation stands on the left, so localAngle is applied inside the parent's
    // frame.
    return (T(originObj, "getObjChildLocalAngleToWorldAngle")->rotation() * Quaternion::Euler(localAngle)).eulerAngles();
}

Vector3 MyTool::GetInspectorRotaAngle(Transform* trans) {
    T(trans, "GetInspectorRotaAngle");
    Vector3 e = trans->eulerAngles();
    float u = Vector3::Dot(trans->up(), Vector3::up());
    auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
    // The up vector tells an upright object from an overturned one, which the x angle alone
    // cannot: 10 becomes 170 when overturned, while 350 becomes -170 overturned and -10 upright.
    if (u < 0 && (within(e.x, 0, 90) || within(e.x, 270, 360)))
        e.x = 180 - e.x;
    else if (u >= 0 && within(e.x, 270, 360))
        e.x = e.x - 360;
    // Brings y and z to the signed range, so 270 becomes -90 and exactly 180 stays.
    if (e.y > 180) e.y -= 360;
    if (e.z > 180) e.z -= 360;
    return Vector3(Mathf::Round(e.x), Mathf::Round(e.y), Mathf::Round(e.z));
}

#pragma once
// The game's shared static helpers: showing and hiding children, walking hierarchies, clamps, the line
// through two points, rounding, random numbers from one shared generator, and frame conversions.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/math/Math.h"

class MyTool {
public:
    using GameObject = engine::GameObject;
    using Transform = engine::Transform;
    using Vector3 = engine::Vector3;

    // ---- scene-object helpers ----

    // Shows the parent and, of its direct children, exactly those named targetChildObjName; answers the last
    // of them (null when none has the name, or when the parent is null).
    static GameObject* ShowObjTargetChildObj(GameObject* parObj, const std::string& targetChildObjName);
    static void ShowObjTargetChildObjs(GameObject* parObj, const std::vector<std::string>& targetChildObjNames);
    // Among the children named in the candidates, shows the target and hides the others; the rest stay as they are.
    static void ShowTargetChildInCandidates(GameObject* parObj, const std::vector<std::string>& candidateChildObjNames,
                                            const std::string& targetChildObjName);
    static void ShowParObjAndHideAllSonObj(GameObject* parObj);
    static void ShowObjAllChildObj(GameObject* obj);
    static void HideObjAllChildObj(GameObject* obj);
    static bool AreAllChildrenHidden(GameObject* parent);
    static GameObject* FoundTrueActiveSonObj(GameObject* parObj);
    static GameObject* FoundLocalActiveSonObj(GameObject* parObj);
    // The first direct child not active in the hierarchy: the free slot of an object pool.
    static GameObject* FoundObjectPoolCanUseObj(GameObject* poolPar);
    static bool IsSubObjectExist(GameObject* parentObj, const std::string& childObjName);
    // The first object of that name in the hierarchy of parObj, itself first, inactive ones included.
    static GameObject* GetChildObj(GameObject* parObj, const std::string& childObjName);
    static void GetObjChilds(GameObject* gameObject, std::vector<GameObject*>& list);
    static void GetObjAllChild(GameObject* obj, std::vector<GameObject*>& list);
    static void FindObjAllChildWhoNameContainTarStr(GameObject* parobj, const std::string& nameContainStr,
                                                   std::vector<GameObject*>& list);
    // The part of cloneObj at the path that leads from useObj down to useObjSonObj.
    static GameObject* FoundCloneObjTargetSonObj(GameObject* useObj, GameObject* useObjSonObj, GameObject* cloneObj);
    // Copies the own active flags of targetObj's tree onto setObj's tree of the same shape.
    static void SetObjCompareActiveTargetObj(GameObject* setObj, GameObject* targetObj);
    static void ChangeObjAllChildLayer(GameObject* obj, int layer);
    static void SetLayerRecursively(GameObject* parent, int targetLayer);
    // After 10 s marks the object and its descendants static.
    static void SetObjAndAllChildsIsStatic(GameObject* obj);
    static void DestroyObjAllChilds(GameObject* parObj);
    static void SetObjLocalTransToZero(GameObject* obj);
    static void SetObjPar_LocalTransToZero(GameObject* sonObj, GameObject* parObj);
    // Shows the current language's group and hides the other (nothing for the language empty).
    static void ShowLanguageObjs(const std::vector<engine::Ref<GameObject>>& cnObjs,
                                 const std::vector<engine::Ref<GameObject>>& enObjs);
    // Shuffles in place with the engine's global random numbers.
    template <class T>
    static std::vector<T>& ShuffleArray(std::vector<T>& array) {
        for (size_t n = array.size(); n > 1; --n) {
            size_t j = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
            std::swap(array[j], array[n - 1]);
        }
        return array;
    }

    // ---- transform, limit, maths and random helpers ----

    // Uniform in [minVal, maxVal], the maximum included, from the shared generator.
    static int32_t GetRandomIntNum(int32_t minVal, int32_t maxVal);
    // minVal + r * (maxVal - minVal), r uniform in [0, 1).
    static float GetRandomFloatNum(float minVal, float maxVal);
    static int32_t LimitIntValue(int32_t value, int32_t min, int32_t max);
    static float LimitFloatValue(float value, float min, float max);
    static void LimitObj_LocalAngle_Y(GameObject* obj, float minRotaY, float maxRotaY);
    static void LimitObj_LocalMove_X(GameObject* obj, float minX, float maxX);
    static void LimitObj_LocalPos_X_Z(GameObject* obj, float minX, float maxX, float minZ, float maxZ);
    static void LimitObj_LocalMove_X_FixVal_Y_Z(GameObject* obj, float minX, float maxX, float yVal, float zVal);
    static void LimitObj_LocalPos_FixVal_Y_Z(GameObject* obj, float limiY, float limiZ);
    // Slope and intercept of the line through two points, each rounded to 3 decimals.
    static std::vector<float> GetFun_kxb(float x1, float y1, float x2, float y2);
    // Rounded to n decimals through the value's 7 significant digits (halves away from zero).
    static float GetFloatSubXiaoShu(float val, int xiaoShuWeiShu);
    static float BaoLiuXiaoShu_YiWei(float value);
    static Vector3 GetRelativePosition(Transform* origin, Vector3 point);
    static bool IsBehindOnOtherObj(GameObject* originObj, GameObject* getObj);
    static bool Objb_IsBehindof_Obja(GameObject* a, GameObject* b);
    static Vector3 GetPointForward(Transform* origin, float distance);
    static Vector3 GetPointBehind(Transform* origin, float distance);
    static Vector3 getObjChildLocalPosToWorldPos(GameObject* originObj, Vector3 localPos);
    static Vector3 getObjChildLocalAngleToWorldAngle(GameObject* originObj, Vector3 localAngle);
    static Vector3 GetInspectorRotaAngle(Transform* trans);

    // The float's text with n decimals from its 7 significant digits, invariant culture.
    static std::string FormatFixed7(float val, int decimals);
    // The float's default text: at most 7 significant digits, invariant culture.
    static std::string FormatGeneral7(float val);
    // Makes the shared generator again (from the engine's seed source when one is set).
    static void ResetSharedRandom();
};

// Helpers that create their own generator per call.
class MyTool_Static {
public:
    template <class T>
    static void ShuffleList(std::vector<T>& list) {
        engine::SystemRandom rng;
        size_t n = list.size();
        while (n > 1) {
            size_t k = static_cast<size_t>(rng.Next(static_cast<int>(n)));
            --n;
            std::swap(list[k], list[n]);
        }
    }
};

/*
 * Small visual components that change objects while enabled: press feedback, looping fades, a
 * sliding hint, a glinting material, pose locks, spinning and child switches. The looping tweens
 * never end by themselves, so they are collected in a list when enabled and killed when disabled.
 * Since a killed tween leaves its target midway, enabling first restores the starting state. The
 * glint runs as a coroutine instead, and its settings can be corrected while it runs.
 */
#include "foundation/UiEffects.h"

#include "engine/anim/Skeleton.h"
#include "engine/render/ColorUtility.h"

using namespace engine;

// ---- ButtonEffect ----

void ButtonEffect::Show(bool pressed) {
    // The colour is replaced whole: a tint set on a target is lost.
    const Color tint(1, 1, 1, pressed ? 200.0f / 255.0f : 1.0f);
    // Scale mode overwrites the whole local scale, so an object's own scale is lost as well. In
    // the other mode an object may carry an image, a skeleton, both or neither; pressed alpha is
    // 200/255, about 0.78.
    for (const Ref<GameObject>& obj : transObjs) {
        if (buttonEffectEnum == ButtonEffectEnum::scale) {
            obj->transform()->localScale(pressed ? downScale : upScale);
        } else {
            if (Image* image = obj->GetComponent<Image>()) image->color(tint);
            if (UISkeletonPlayer* skeleton = obj->GetComponent<UISkeletonPlayer>()) skeleton->color(tint);
        }
    }
}

// Clears a pressed look left over when the object was disabled before the pointer was released.
void ButtonEffect::OnEnable() { Show(false); }

void ButtonEffect::OnPointerDown(PointerEventData&) {
    Show(true);
    // The handler fires on the press, not on the release, and after the pressed look is applied.
    if (onDownHandle) onDownHandle();
}

void ButtonEffect::OnPointerUp(PointerEventData&) { Show(false); }

// ---- ImageEffect ----

namespace {

// Full alpha with the colour kept at 8 bits per channel.
Color Opaque(Color c) {
    Color32 c32(c);
    c32.a = 255;
    return c32;
}

}  // namespace

void ImageEffect::OnEnable() {
    if (imageEffectEnum != ImageEffectEnum::ColorFadeAni) return;
    for (const Ref<Image>& image : targetImages) {
        Ref<Image> img = image;
        // Must come before the tween, which reads its starting alpha from the image; a fade killed
        // halfway would otherwise restart from a partial alpha.
        img->color(Opaque(img->color()));
        // The lambdas hold their own copy of the reference and test it at each call, so an image
        // that has gone is left alone. The setter reads the colour afresh and replaces only alpha,
        // which keeps colour changes made during the fade.
        Tween t = tw::To([img] { return img ? img->color().a : 0.0f; },
                         [img](float a) {
                             if (!img) return;
                             Color c = img->color();
                             c.a = a;
                             img->color(c);
                         },
                         doFadeTime, doFadeVal);
        t.SetTarget(img.get()).SetLoops(-1, LoopType::Yoyo);
        allTweens.push_back(t);
    }
    for (const Ref<SpriteRenderer>& sprite : targetSprites) {
        Ref<SpriteRenderer> spr = sprite;
        spr->color(Opaque(spr->color()));
        Tween t = tw::To([spr] { return spr ? spr->color().a : 0.0f; },
                         [spr](float a) {
                             if (!spr) return;
                             Color c = spr->color();
                             c.a = a;
                             spr->color(c);
                         },
                         doFadeTime, doFadeVal);
        t.SetTarget(spr.get()).SetLoops(-1, LoopType::Yoyo);
        allTweens.push_back(t);
    }
}

void ImageEffect::OnDisable() { KillTweenList(allTweens); }

// ---- TipOreapeater ----

void TipOreapeater::Awake() { handLocalPos = hand->transform()->localPosition(); }

void TipOreapeater::OnEnable() {
    // Without this the hand would start from wherever the last killed tween left it.
    hand->transform()->localPosition(handLocalPos);
    // One second to local x 240 and one second back, without end.
    allTweens.push_back(tw::DOLocalMoveX(hand->transform(), 240, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo));
}

void TipOreapeater::OnDisable() { KillTweenList(allTweens); }

// ---- Tarve_Glinting ----

void Tarve_Glinting::OnEnable() {
    _renderer = GetComponent<SkinnedMeshRenderer>();
    // With no skinned renderer the list is empty, and glinting then only sets its flag.
    _materials = _renderer ? _renderer->materials() : std::vector<Ref<Material>>{};
    if (_autoStart) StartGlinting();
}

void Tarve_Glinting::StartGlinting() {
    isGlinting = true;
    if (_materials.empty()) return;
    for (const Ref<Material>& m : _materials)
        if (m) m->EnableKeyword(_keyword);
    // Two loops running at once would both advance _v and double the pace, so the old one is
    // stopped first.
    if (_glinting) StopCoroutine(_glinting);
    _glinting = StartCoroutine(Glint());
}

void Tarve_Glinting::StopGlinting() {
    isGlinting = false;
    for (const Ref<Material>& m : _materials)
        if (m) m->DisableKeyword(_keyword);
    if (_glinting) StopCoroutine(_glinting);
    // Drops the stopped routine's handle so that the next start does not try to stop it again.
    _glinting = RoutineHandle();
}

Routine Tarve_Glinting::Glint() {
    float value;
    // Only hue and saturation are kept from the colour; its own brightness is discarded and
    // replaced by the sweeping _v.
    ColorUtility::RGBToHSV(color, _h, _s, value);
    _v = minBrightness;
    _deltaBrightness = maxBrightness - minBrightness;
    bool rising = true;
    while (true) {
        // The rate is sweeps per second: with brightness 0 to 1 and rate 1, a 0.02 s frame moves
        // 0.02, and a rise or a fall takes about 1 s.
        float step = _deltaBrightness * Time::deltaTime * rate;
        float bound;
        if (rising) {
            _v += step;
            bound = maxBrightness;
        } else {
            _v -= step;
            bound = minBrightness;
        }
        // One test serves both directions. Rising to 1.01 past a maximum of 1 makes it false, so
        // the next frame falls; falling, it stays false until _v reaches the minimum. The value
        // can pass a bound by up to one step.
        rising = _v <= bound;
        Color c = ColorUtility::HSVToRGB(_h, _s, _v, true);
        for (const Ref<Material>& m : _materials)
            if (m) m->SetColor(_colorName, c);
        co_await NextFrame();
    }
}

void Tarve_Glinting::OnValidate() {
    if (minBrightness < 0 || minBrightness > 1) {
        minBrightness = 0;
        Debug::LogError("最低亮度超出取值范围[0, 1]，已重置为0。");
    }
    if (maxBrightness < 0 || maxBrightness > 1) {
        maxBrightness = 1;
        Debug::LogError("最高亮度超出取值范围[0, 1]，已重置为1。");
    }
    // Runs after the single range checks because their resets can create a bad pair: a minimum of
    // -1 becomes 0, which is not below a maximum of 0.
    if (maxBrightness <= minBrightness) {
        minBrightness = 0;
        maxBrightness = 1;
        Debug::LogError("最低亮度[MinBrightness]必须低于最高亮度[MaxBrightness]，已分别重置为0/1！");
    }
    if (rate < 0.2f || rate > 30) {
        rate = 1;
        Debug::LogError("闪烁频率超出取值范围[0.2, 30.0]，已重置为1.0。");
    }
    // Refreshes the values a running glint reads each frame, so an edited colour or range takes
    // effect without a restart.
    _deltaBrightness = maxBrightness - minBrightness;
    float value;
    ColorUtility::RGBToHSV(color, _h, _s, value);
}

// ---- locks, spin, language and child switches ----

void LockPosAndRota::OnEnable() {
    worldPos = transform()->position();
    worldAngle = transform()->eulerAngles();
}

void LockPosAndRota::Update() {
    transform()->position(worldPos);
    transform()->eulerAngles(worldAngle);
}

// Taken once, so enabling again later keeps the first angle; the position stays free.
void LockWrldAngle::Start() { worldAngle = transform()->eulerAngles(); }

void LockWrldAngle::Update() { transform()->eulerAngles(worldAngle); }

void Rotation::Update() {
    // A zero axis leaves the object still.
    if (axis.sqrMagnitude() == 0) return;
    transform()->Rotate(axis, speed * Time::deltaTime, Space::Self);
}

void ShowLanguageObj::OnEnable() { MyTool::ShowLanguageObjs(cnObjs, enObjs); }

void ShowTargetSonObj::Start() {
    std::vector<Ref<GameObject>> children;
    // The children are copied first because switching one can run code that changes the hierarchy
    // during the loop. Every child with the wanted name is shown, and if none has it all are
    // hidden.
    for (Transform* t : transform()->children()) children.emplace_back(t->gameObject());
    for (const Ref<GameObject>& c : children)
        if (c) c->SetActive(c->name == tarObjName);
}

/*
 * Enters the animation components and assets in their registries, gives the UI player its base
 * type for registered methods, and starts the frame clock.
 */
#include "engine/anim/Register.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Clock.h"
#include "engine/anim/Skeleton.h"

namespace engine {

void RegisterAnimTypes() {
    TypeRegistry::Add<Animator>();
    TypeRegistry::Add<SkeletonPlayer>();
    TypeRegistry::Add<UISkeletonPlayer>();
    AssetTypeRegistry::Add<AnimatorController>();
    AssetTypeRegistry::Add<SkeletonData>();
    MethodRegistry::AddBase(UISkeletonPlayer::TypeName, SkeletonPlayer::TypeName);
    AnimClock::Ensure();
}

}  // namespace engine

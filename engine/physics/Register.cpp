/*
 * Adds the 3D and 2D collider and body components to TypeRegistry, then ensures the physics hook
 * once all seven types are in.
 */
#include "engine/physics/Register.h"

#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry::Add<BoxCollider>();
    TypeRegistry::Add<SphereCollider>();
    TypeRegistry::Add<CapsuleCollider>();
    TypeRegistry::Add<MeshCollider>();
    TypeRegistry::Add<Rigidbody>();
    TypeRegistry::Add<BoxCollider2D>();
    TypeRegistry::Add<Rigidbody2D>();
    detail::EnsurePhysicsHook();
}

}  // namespace engine

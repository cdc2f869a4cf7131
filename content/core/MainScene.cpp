// The smallest scene "Main": a camera and a light, until the game's own scene builder replaces it.
#include "content/Builder.h"
#include "content/Writer.h"

using namespace engine;

RW_CONTENT_BUILDER(core_main_scene) {
    GameObject* cam = GameObject::Create("Main Camera", false);
    cam->tag = "MainCamera";
    cam->transform()->localPosition({0, 5, -10});
    content::AddSceneRoot("Main", cam);
    GameObject* lights = GameObject::Create("Lights", false);
    content::AddSceneRoot("Main", lights);
}

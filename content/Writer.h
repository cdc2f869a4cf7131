#pragma once
// Writes objects built with the engine API as content data files (the formats of docs/content-format.md).
#include <string>

#include "engine/core/Core.h"

namespace content {

// The folder data files go to; WritePrefab etc. write below it.
void SetOutputRoot(const std::string& dir);
const std::string& OutputRoot();

// "<root>/<path>.prefab.json" from an object tree. References inside the tree are written by path; references to
// objects written before (prefabs, assets) by resource path; any other reference is logged and written as null.
void WritePrefab(const std::string& resourcePath, engine::GameObject* root);
// "<root>/<path>.asset.json".
void WriteAsset(const std::string& resourcePath, engine::Asset* asset);
// "<root>/<path><extension>" (a text asset).
void WriteText(const std::string& resourcePath, const std::string& text, const std::string& extension = ".json");
// Adds a root object to a scene; Finish writes "<root>/<scene>.scene.json" with the roots in the order added.
void AddSceneRoot(const std::string& scene, engine::GameObject* root);
// Makes a resource path known for an object that is not written by this program (e.g. loaded from elsewhere).
void NameResource(const engine::Object* object, const std::string& resourcePath);
// The resource path an object was written under; "" when none.
std::string ResourcePathOf(const engine::Object* object);
// Writes the scenes. Answers the number of problems logged while writing.
int Finish();
int ProblemCount();

}  // namespace content

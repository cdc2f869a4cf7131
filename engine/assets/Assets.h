#pragma once
// Everything game code needs of content loading.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ContentFormat.h"
#include "engine/assets/Register.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/TextAsset.h"

#pragma once
// The mini games' content: the make-up table and its paint textures, the make-up materials, the sounds, and the
// UI parts the make-up and car-wash screens share.
#include "engine/core/Core.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

namespace minigamecontent {

inline constexpr const char* kScrubClip = "Prefabs/OtherRes/caCheClip";
inline constexpr const char* kMakeupDoneClip = "Prefabs/OtherRes/huaWanZhuangClip";
// The paint textures' side in pixels: the final 3000-pixel dab of the one-texel brush covers them from any point.
inline constexpr int kPaintTextureSize = 512;

// The top bar with the level text, the coin panel and the key counter.
struct TopPanel {
    engine::GameObject* panel;
    engine::Text* levelText;
    engine::GameObject* coinPanel;
    engine::Text* coinText;
    engine::Text* keyText;
};
TopPanel AddTopPanel(engine::GameObject* screen);

// A horizontal bar filled by progress, with its percentage text.
struct ProgressBar {
    engine::Image* fill;
    engine::Text* text;
};
ProgressBar AddProgressBar(engine::GameObject* screen);

// The three paint textures ([0] left eye, [1] right eye, [2] lips), the brush and the blank, made once and
// written as assets when the content program writes.
struct PaintAssets {
    engine::RenderTexture* textures[3];
    engine::Texture2D* brush;
    engine::Texture2D* blank;
};
const PaintAssets& Paint();

// The whole make-up table for a line's row: the trigger "HuazhuangtaiToolTrigget", the sinking "mode" with a
// face and its make-up sets "mode/huaZhuangPins/Level_<set>" (paint surfaces, 16 eye-shadow or 5 lipstick check
// points and the make-up meshes showing the paint textures), the brush and lipstick "tool" with heads "1".."9",
// the "tip", the effects under "txs" and the camera place "point/cameraPos". Built as an inert tree under row
// (or alone when row is null).
engine::GameObject* BuildMakeupTable(engine::GameObject* row);

// The sounds and the girl's make-up materials "Prefabs/OtherRes/playModeYanYingMateriasl_<id>" and
// "playModeKouHongMateriasl_<id>" for colour ids 1 to 9 (the builder "minigames_content").
void WriteResources();

// Where the make-up table puts things, relative to the table (tests and the autoplayer aim with them).
inline constexpr float kFaceHeight = 2.4f;
inline constexpr float kFaceDepth = 0.8f;

}  // namespace minigamecontent

// What the set pieces and the track props load by resource path.
#include "content/runner/SetPieceContent.h"

#include "content/Builder.h"
#include "content/Writer.h"
#include "content/screens/UiKit.h"

using namespace engine;

namespace content::setpieces {

// The table is static, built on the first call, so the returned reference stays valid; a row added
// here is also picked up by WriteSetPieceResources.
const std::vector<std::pair<std::string, float>>& SetPieceClips() {
    static const std::vector<std::pair<std::string, float>> clips = {
        {"danceMusic_1", 30}, {"danceMusic_2", 30}, {"danceMusic_3", 30}, {"danceMusic_4", 30},
        {"danceMusic_5", 30},
    };
    return clips;
}

void WriteSetPieceResources() {
    // Names carry no folder: "danceMusic_1" is passed on as "Prefabs/OtherRes/danceMusic_1" with
    // length 30.
    for (const auto& [name, length] : SetPieceClips()) uikit::ClipOf("Prefabs/OtherRes/" + name, length);
}

}  // namespace content::setpieces

RW_CONTENT_BUILDER(setpiece_resources) { content::setpieces::WriteSetPieceResources(); }

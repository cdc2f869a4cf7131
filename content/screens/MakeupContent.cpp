// The make-up screen and table: the screen's counters, titles, bar and colour buttons; the paint textures, the
// brush and the blank; the table with its face, paint surfaces, check points, make-up meshes and tool; the
// make-up materials the girl gets and the sounds. Also the UI parts the car-wash screen shares.
#include <map>

#include "content/Builder.h"
#include "content/TreeKit.h"
#include "content/Writer.h"
#include "content/screens/MiniGameContent.h"
#include "content/screens/UiKit.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/FoundationContent.h"
#include "runner/props/SmallProps.h"
#include "screens/KO_HuaZhuangUI.h"

using namespace engine;
using namespace content::uikit;

namespace minigamecontent {

namespace {

// The colour of each make-up colour id.
const Color kColours[10] = {
    Color::white(),          Color(0.85f, 0.2f, 0.35f, 1), Color(0.6f, 0.25f, 0.7f, 1), Color(0.95f, 0.5f, 0.3f, 1),
    Color(0.2f, 0.45f, 0.8f, 1), Color(0.3f, 0.7f, 0.5f, 1),  Color(0.9f, 0.75f, 0.3f, 1), Color(0.7f, 0.1f, 0.15f, 1),
    Color(0.95f, 0.6f, 0.75f, 1), Color(0.4f, 0.3f, 0.25f, 1),
};

// Assets made once per world and written once when the content program writes.
template <class T>
T* Once(Ref<T>& slot, const std::string& path, T* (*make)()) {
    // The slot is a static in the caller, so making and writing happen together on the first call.
    // A first call made while the output root is empty fills the slot without writing, and later
    // calls then return the object without writing it either.
    if (!slot) {
        slot = Ref<T>(make());
        if (!content::OutputRoot().empty()) content::WriteAsset(path, slot.get());
    }
    return slot.get();
}

// Materials are cached by path alone: colour and texture count only on the call that makes the
// material, and later calls with that path ignore them. Whatever varies must therefore be part of
// the path. Make-up sets that share a colour id share one material.
Material* MaterialOf(const std::string& path, Color colour, Texture* texture = nullptr) {
    static std::map<std::string, Ref<Material>> made;
    // Looking up a new path inserts an empty Ref, which the next lines fill through this
    // reference.
    Ref<Material>& m = made[path];
    if (!m) {
        m = Ref<Material>(Material::New(LeafName(path), "Lit"));
        m->SetColor("_BaseColor", colour);
        if (texture) m->SetTexture("_BaseMap", texture);
        if (!content::OutputRoot().empty()) content::WriteAsset(path, m.get());
    }
    return m.get();
}

// One unit quad serves the drawn parts and the paint surfaces alike. It measures 1 by 1, so the
// scale given to Sized is the part's width and height in its parent's units.
Mesh* Quad() {
    static Ref<Mesh> quad;
    return Once<Mesh>(quad, "Models/minigames/makeupQuad", [] { return Mesh::NewQuad(1, 1, "makeupQuad"); });
}

// A table built onto a row of a running level lives in the world like its row; without a parent it is an asset.
GameObject* Node3(const std::string& name, GameObject* parent, Vector3 position = {}, bool active = true) {
    return content::treekit::Node(parent, name, position, active);
}

GameObject* Sized(GameObject* go, Vector3 scale) {
    go->transform()->localScale(scale);
    return go;
}

// A drawn quad facing the table's camera.
void DrawQuad(GameObject* go, Material* material) {
    go->AddComponent<MeshFilter>()->sharedMesh(Quad());
    go->AddComponent<MeshRenderer>()->sharedMaterial(material);
}

// A paint surface: the quad's triangles with their texture coordinates, for the brush's ray.
void PaintSurface(GameObject* go) {
    // No renderer is added, so a paint surface stays invisible. The colour appears on separate
    // quads of the same size and place, whose materials show the paint textures.
    go->tag = "huaZhuangPin";
    go->AddComponent<MeshFilter>()->sharedMesh(Quad());
    go->AddComponent<MeshCollider>();
}

void CheckPoint(GameObject* parent, const std::string& name, Vector3 position) {
    GameObject* go = Node3(name, parent, position);
    go->tag = "huaZhuangCheckCollider";
    go->AddComponent<BoxCollider>()->size(Vector3(0.02f, 0.02f, 0.01f));
}

// Eye surfaces and check points in face space (x across, y up, z towards the camera negative).
constexpr float kEyeX = 0.1f, kEyeY = 0.05f, kEyeW = 0.16f, kEyeH = 0.08f;
constexpr float kLipsY = -0.12f, kLipsW = 0.14f, kLipsH = 0.05f;

void EyeShadowSet(GameObject* set, const MakeupSet& row) {
    // Fetched first so that the paint textures exist, and are written if writing is on, before the
    // materials below refer to them.
    const PaintAssets& paint = Paint();
    PaintSurface(Sized(Node3("yanYing_1_L_1", set, {-kEyeX, kEyeY, -0.01f}), {kEyeW, kEyeH, 1}));
    PaintSurface(Sized(Node3("yanYing_1_R_2", set, {kEyeX, kEyeY, -0.01f}), {kEyeW, kEyeH, 1}));
    GameObject* checks = Node3("checkColliders", set);
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 8; ++k) {
            // Four columns 0.04 apart in two rows, all inside the eye's surface. For the left eye
            // and k = 5, the column is 1, so x = -0.1 - 0.06 + 0.04 = -0.12 and y = 0.05 - 0.02 =
            // 0.03, named "checkCollider_L_6".
            float x = (side ? kEyeX : -kEyeX) - 0.06f + 0.04f * static_cast<float>(k % 4);
            float y = kEyeY + (k < 4 ? 0.02f : -0.02f);
            CheckPoint(checks, std::string("checkCollider_") + (side ? "R_" : "L_") + std::to_string(k + 1),
                       {x, y, -0.03f});
        }
    GameObject* meshes = Node3("yanYings", set);
    for (int b = 0; b < 3; ++b) {
        // The row must hold at least three ids, each from 0 to 9, because the id indexes kColours
        // unchecked.
        int id = row.ids[static_cast<size_t>(b)];
        for (int side = 0; side < 2; ++side) {
            // The object name carries the place in the row, while the material path carries the
            // colour id. If ids[1] is 7, the left quad is "yanYing_L_2" and uses the material
            // "yanYing_L_7".
            GameObject* m = Sized(Node3(std::string("yanYing_") + (side ? "R_" : "L_") + std::to_string(b + 1), meshes,
                                        {side ? kEyeX : -kEyeX, kEyeY, -0.005f}),
                                  {kEyeW, kEyeH, 1});
            // The side belongs in the path because each eye shows its own texture, 0 for left and
            // 1 for right. Without it the cache would give both eyes the material made first.
            DrawQuad(m, MaterialOf("Materials/minigames/yanYing_" + std::string(side ? "R_" : "L_") + std::to_string(id),
                                   kColours[id], paint.textures[side]));
        }
    }
}

// Built like the eye-shadow set, but with one surface and one quad per colour, since the lips are
// a single area with the third paint texture.
void LipstickSet(GameObject* set, const MakeupSet& row) {
    const PaintAssets& paint = Paint();
    PaintSurface(Sized(Node3("kouHong_1", set, {0, kLipsY, -0.01f}), {kLipsW, kLipsH, 1}));
    GameObject* checks = Node3("checkColliders", set);
    // The points run from x = -0.05 to 0.05 in steps of 0.025. With boxes 0.02 wide, neighbours
    // keep a gap of 0.005 and the row fits inside the 0.14 wide lips.
    for (int k = 0; k < 5; ++k)
        CheckPoint(checks, "checkCollider_" + std::to_string(k + 1), {-0.05f + 0.025f * static_cast<float>(k), kLipsY, -0.03f});
    GameObject* meshes = Node3("kouHongs", set);
    for (int b = 0; b < 3; ++b) {
        int id = row.ids[static_cast<size_t>(b)];
        GameObject* m = Sized(Node3("kouHong_" + std::to_string(b + 1), meshes, {0, kLipsY, -0.005f}), {kLipsW, kLipsH, 1});
        DrawQuad(m, MaterialOf("Materials/minigames/kouHong_" + std::to_string(id), kColours[id], paint.textures[2]));
    }
}

void ToolHeads(GameObject* tool, const char* path) {
    GameObject* heads = tool;
    std::string rest = path;
    // Each pass makes a node for the part before the slash and descends into it. "ShuaZi/tous" is
    // cut at 6, giving "ShuaZi" under the tool; "tous" has no slash, so it ends the loop and
    // becomes the last node below. A path without a slash skips the loop.
    for (size_t cut; (cut = rest.find('/')) != std::string::npos; rest = rest.substr(cut + 1))
        heads = Node3(rest.substr(0, cut), heads);
    heads = Node3(rest, heads);
    // Heads are named by colour id and start at 1, leaving out the white entry 0. Both tools use
    // the same nine "head_" materials through the cache.
    for (int id = 1; id <= 9; ++id)
        DrawQuad(Sized(Node3(std::to_string(id), heads), {0.03f, 0.03f, 1}), MaterialOf("Materials/minigames/head_" + std::to_string(id), kColours[id]));
}

GameObject* Effect(GameObject* parent, const std::string& name) {
    GameObject* fx = Node3(name, parent, {}, false);
    fx->AddComponent<ParticleSystem>();
    return fx;
}

}  // namespace

// The static Refs keep the assets alive, so the raw pointers in the returned struct stay usable
// between calls. The table's materials and the screen both get their textures here, which is how
// painting done by the screen shows up on the face.
const PaintAssets& Paint() {
    static Ref<RenderTexture> rts[3];
    static Ref<Texture2D> brush, blank;
    static PaintAssets assets;
    const char* names[3] = {"huaZhuang_yanYing_L", "huaZhuang_yanYing_R", "huaZhuang_kouHong"};
    // The order of the names fixes the meaning of the index for the set builders and the screen's
    // renderTextures list; reordering it would swap eyes and lips.
    for (int i = 0; i < 3; ++i) {
        if (!rts[i]) {
            rts[i] = Ref<RenderTexture>(RenderTexture::New(kPaintTextureSize, kPaintTextureSize, 0, names[i]));
            if (!content::OutputRoot().empty()) content::WriteAsset(std::string("Textures/minigames/") + names[i], rts[i].get());
        }
        assets.textures[i] = rts[i].get();
    }
    // The brush: one opaque texel that each dab scales up to its size in pixels; the blank: opaque black, "nothing painted".
    assets.brush = Once<Texture2D>(brush, "Textures/minigames/huaZhuang_brush",
                                   [] { return Texture2D::New(1, 1, Color::white(), "huaZhuang_brush"); });
    assets.blank = Once<Texture2D>(blank, "Textures/minigames/huaZhuang_blank",
                                   [] { return Texture2D::New(1, 1, Color::black(), "huaZhuang_blank"); });
    return assets;
}

// Only the face sets and the standing lipstick go under "mode". The tool, tip, effects and camera
// place hang from the table itself, so moving or hiding "mode" leaves them in place.
GameObject* BuildMakeupTable(GameObject* row) {
    GameObject* table = Node3("HuazhuangtaiTool", row);
    auto* trigger = Node3("HuazhuangtaiToolTrigget", table, {0, 1, -0.5f})->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size(Vector3(4, 2, 0.4f));
    GameObject* mode = Node3("mode", table);
    // The face sits above the runner's head, so the camera's rays from "point/cameraPos" never pass her.
    GameObject* pins = Node3("huaZhuangPins", mode, {0, kFaceHeight, kFaceDepth});
    for (const MakeupSet& row2 : KO_HuaZhuangUI::MakeupSets()) {
        // Every set starts hidden and is told apart by its number, so the numbers must be distinct
        // and one set has to be activated before a face is seen.
        GameObject* set = Node3("Level_" + std::to_string(row2.set), pins, {}, false);
        // The scale sits on the face's own node and not on the set, so surfaces and check points
        // beside it keep their face-space sizes.
        DrawQuad(Sized(Node3("face", set), {0.45f, 0.6f, 1}), MaterialOf("Materials/minigames/face", Color(1, 0.85f, 0.75f, 1)));
        if (row2.kind == HuaZhungType::KouHong)
            LipstickSet(set, row2);
        else
            EyeShadowSet(set, row2);
    }
    // The lipstick standing on the table: its second colour, or its first on the layouts that paint lipstick.
    GameObject* lipstick = Node3("kouHongTool", mode, {0.4f, 0.9f, 0});
    // These ids are fixed at 1 to 3 and do not come from a make-up row; number 2 starts visible.
    for (int id = 1; id <= 3; ++id)
        DrawQuad(Sized(Node3("kouHongTou_" + std::to_string(id), lipstick, {}, id == 2), {0.05f, 0.12f, 1}),
                 MaterialOf("Materials/minigames/kouHongTou_" + std::to_string(id), kColours[id]));
    lipstick->AddComponent<ShowKouHongToolColor>();
    // Along z the camera place is at -0.2, the tool at 0.5, the tip at 0.7 and the face at 0.8, so
    // the tool starts between camera and face.
    GameObject* tool = Node3("tool", table, {0, kFaceHeight - 0.1f, kFaceDepth - 0.3f});
    ToolHeads(tool, "ShuaZi/tous");
    ToolHeads(tool, "kouhong/tous");
    Node3("tip", table, {0, kFaceHeight, kFaceDepth - 0.1f});
    GameObject* txs = Node3("txs", table);
    Effect(txs, "skelShangGuanTx");
    Effect(txs, "huaZhuangTaiFallTx");
    Node3("cameraPos", Node3("point", table), {0, kFaceHeight, -0.2f});
    return table;
}

void WriteResources() {
    // The results are dropped on purpose: the first call for a path writes the asset. The output
    // root must be set before that call.
    ClipOf(kMakeupDoneClip, 1.5f);
    ClipOf(kScrubClip, 1.0f);
    for (int id = 1; id <= 9; ++id) {
        MaterialOf("Prefabs/OtherRes/playModeYanYingMateriasl_" + std::to_string(id), kColours[id]);
        MaterialOf("Prefabs/OtherRes/playModeKouHongMateriasl_" + std::to_string(id), kColours[id]);
    }
}

TopPanel AddTopPanel(GameObject* screen) {
    TopPanel top{};
    top.panel = Ui("upUIPanel", screen, {1080, 160}, {0, 850});
    top.levelText = Label(top.panel, "levelText", "Level 1", {-350, 0});
    top.coinPanel = Ui("coinPanel", top.panel, {300, 100}, {50, 0});
    Ui("icon", top.coinPanel, {80, 80}, {-100, 0});
    top.coinText = Label(top.coinPanel, "Text", "0", {40, 0});
    top.keyText = Label(top.panel, "keyText", "0", {380, 0});
    return top;
}

ProgressBar AddProgressBar(GameObject* screen) {
    GameObject* bar = Ui("progress", screen, {700, 50}, {0, 700});
    GameObject* fill = Ui("progreImg", bar, {700, 50});
    Image* image = uibuild::AddImage(fill, Color(1, 0.5f, 0.7f, 1), false);
    // As a filled image the bar keeps its full 700 width, and progress is shown by how much of it
    // is drawn from one side.
    image->type(ImageType::Filled);
    image->fillMethod(FillMethod::Horizontal);
    return {image, Label(bar, "progtessText", "0%", {0, 0})};
}

}  // namespace minigamecontent

namespace {

using namespace minigamecontent;

// The screen must already carry its KO_HuaZhuangUI component, which is used without a null check.
// Lists are appended to, so filling the same screen twice would double the buttons, textures and
// language labels.
void FillMakeupUI(GameObject* screen) {
    auto* ui = screen->GetComponent<KO_HuaZhuangUI>();
    TopPanel top = AddTopPanel(screen);
    ui->upUIPanel = top.panel;
    ui->levelText = top.levelText;
    ui->coinPanel = top.coinPanel;
    ui->coinText = top.coinText;
    ui->keyText = top.keyText;
    GameObject* titles = Ui("titles", screen, {600, 100}, {0, 550});
    LanguagePair(Ui("tuYanYing", titles, {600, 100}), "title", "涂眼影", "Eye shadow", {0, 0}, ui->cnObjs, ui->enObjs);
    LanguagePair(Ui("tuKouHong", titles, {600, 100}), "title", "涂口红", "Lipstick", {0, 0}, ui->cnObjs, ui->enObjs);
    ui->titles = titles;
    ProgressBar bar = AddProgressBar(screen);
    ui->progreImg = bar.fill;
    ui->progtessText = bar.text;
    GameObject* buttons = Ui("btns", screen, {1080, 300}, {0, -900});
    const char* names[3] = {"btn_free", "btn_money", "btn_vedio"};
    for (int i = 0; i < 3; ++i) {
        GameObject* b = ButtonTo(buttons, names[i], {-312.0f + 312 * i, i == 0 ? 80.0f : 23.0f}, screen, "Btn_ClickBtn");
        auto* button = b->GetComponent<Button>();
        // ButtonTo has just added the click call without an argument; here it is changed to pass
        // the button's own object. This must come before the coin button gets its second call,
        // because back() would then be that one.
        PersistentCall& call = button->onClick.persistentCalls.back();
        call.argument = CallArgument::Object;
        call.objectArgument = b;
        GameObject* swatches = Ui("ShowVal", b, {100, 100});
        // Swatches carry the same "Level_<set>" names as the table's sets, so one set number
        // selects both.
        for (const MakeupSet& row : KO_HuaZhuangUI::MakeupSets()) Ui("Level_" + std::to_string(row.set), swatches, {100, 100});
        if (i == 1) {
            Ui("moneyIcon", b, {60, 60}, {90, 30});
            // The coin colour's button pulses the coin counter it spends from.
            button->onClick.AddPersistentCall(screen, "PlayCoinPanelAni", CallArgument::None);
        }
        if (i == 2) Ui("vedioIcon", b, {60, 60}, {90, 30});
        // The list order is free, money, video, matching the loop index.
        ui->btns.emplace_back(b);
    }
    ui->btn_Sure = Hidden(ButtonTo(screen, "btn_Sure", {0, -650}, screen, "Btn_Sure"));
    const PaintAssets& paint = Paint();
    for (RenderTexture* rt : paint.textures) ui->renderTextures.emplace_back(rt);
    ui->brushTexture = paint.brush;
    ui->blankTexture = paint.blank;
}

// Initialising this constant runs the lambda at program start, which registers the filler without
// an explicit call from elsewhere.
const bool registered = [] {
    foundationcontent::AddScreenFiller("huaZhuangUI", FillMakeupUI);
    return true;
}();

}  // namespace

RW_CONTENT_BUILDER(minigames_content) { minigamecontent::WriteResources(); }

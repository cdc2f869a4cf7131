/*
 * Exposes a component's fields from static name tables instead of one member per field. The
 * constructor sizes the reference lists by their tables and fills in the default heights;
 * VisitFields then pairs entry i of a table with element i of its list. The index is the only link
 * between a name and its value.
 */
#include "runner/props/CarLevelPropCatalog.h"

using namespace engine;

const std::vector<const char*>& CarLevelPropCatalog::LayoutFields() {
    static const std::vector<const char*> fields = {"纯赛车关卡_带上传送门", "纯赛车关卡_带上彩虹桥", "水路关卡_海马",
                                                    "空路关卡", "水路_空路关卡", "直的彩虹桥"};
    return fields;
}

// The size 6 is shared with the heights member, so a new height needs both changed.
const std::array<CarLevelPropCatalog::Height, 6>& CarLevelPropCatalog::HeightFields() {
    static const std::array<Height, 6> fields = {{
        {"卡片放在水面的Y坐标", 0},
        {"卡片放在地面的Y坐标", 0},
        {"卡片放在空中的Y坐标", 1},
        {"钱队列放在水面的Y坐标", 0.5f},
        {"钱队列放在地面的Y坐标", 1},
        {"钱队列放在空中的Y坐标", 2.5f},
    }};
    return fields;
}

// These strings are the keys given to the field visitor, so changing one changes the name its
// reference is visited under.
const std::vector<const char*>& CarLevelPropCatalog::PropFields() {
    static const std::vector<const char*> fields = {
        "卡片_钱",         "钱_队列",          "卡片_饰品_1",       "护盾_看广告",      "泥粑粑_会动",
        "泥粑粑_不会动",   "泥管",             "正向翻越",          "清洗",             "齿轮_1",
        "锤子_扫锤的_左边", "锤子_扫锤的_右边", "锤子_往下锤的_左边", "ufo",              "飞行器",
        "小船",            "快挺",             "回到赛道变成车的触发器", "加速",         "轮盘",
        "卡片_贴纸_1",     "卡片_车轮_1",      "卡片_车轮_2",       "卡片_喷漆_1",      "躲避道具_翻左墙",
        "躲避道具_翻右墙", "钥匙",             "车轮减100",         "车轮减200",        "车轮x1",
        "车轮x2",          "车轮加100",        "车身减100",         "车身减200",        "车身加100",
        "车身加200",       "车身x1",           "车身x2",            "车身除2",          "石头",
        "卡片_摩托车",     "卡片_面包车",      "卡片_拖拉机",       "卡片_SUV",         "卡片_跑车",
        "卡片_破车",       "卡片_吉普车",      "卡片_三轮车",       "卡片_特殊载具_10", "卡片_特殊载具_11",
        "传送门",          "路人",             "擦车",              "海马",             "老鼠",
        "蟑螂",            "炸弹",             "海底场景_车关卡用",
    };
    return fields;
}

// The lists get their size here because VisitFields loops over them and indexes the tables without
// a bounds check; a list grown past its table would read outside it.
CarLevelPropCatalog::CarLevelPropCatalog() : layouts(LayoutFields().size()), props(PropFields().size()) {
    for (size_t i = 0; i < heights.size(); ++i) heights[i] = HeightFields()[i].defaultValue;
}

void CarLevelPropCatalog::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("说明", note);
    for (size_t i = 0; i < layouts.size(); ++i) v(LayoutFields()[i], layouts[i]);
    for (size_t i = 0; i < heights.size(); ++i) v(HeightFields()[i].field, heights[i]);
    for (size_t i = 0; i < props.size(); ++i) v(PropFields()[i], props[i]);
}

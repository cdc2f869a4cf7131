#pragma once
// A behaviour's own tween list. A copy of the behaviour (an instance of a live object) starts with an empty list, so
// it never kills the original's running tweens.
#include "foundation/MyTool.h"

struct OwnTweenList : TweenList {
    OwnTweenList() = default;
    OwnTweenList(const OwnTweenList&) : TweenList() {}
    OwnTweenList& operator=(const OwnTweenList&) { return *this; }
};

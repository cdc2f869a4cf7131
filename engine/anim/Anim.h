#pragma once
// Animator controllers and animators, and the skeleton-animation players.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Register.h"
#include "engine/anim/Skeleton.h"

#pragma once
// The end of the first playthrough: nothing is left to open. Every building the level places is
// unlocked and every island with a link point is open; the next-goal line has nothing left to
// point at then either (only tasks, which come back for ever, remain). The level decides what
// that is, so a new island or building moves the end by itself.
#include "guide/NextGoal.h"

/// True when every placed building is unlocked and every linked island is open. False in a world
/// that places neither (a bare test world has no end to reach) or lacks the managers to tell.
bool EverythingOpen(const NextGoalSources& sources);

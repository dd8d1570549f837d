#pragma once
// The figures of the player's first playthrough, kept at the end of the "UserDatas" record and
// shown by the summary window: counted from the first start until everything is open, then kept
// as they were at that moment. A record from before these members reads them as zero.
#include "engine/core/Json.h"

/// What the summary counts as it happens, one call each time.
enum class PlayEvent { TreeFelled, StoneBroken, FishCaught, FruitShaken, TaskHandedIn, GoldEarned };

struct PlaySummary {
    int playSeconds = 0;  ///< seconds of play, loading screens and pauses left out
    int treesFelled = 0;
    int stonesBroken = 0;
    int fishCaught = 0;   ///< fish landed (a catch may bring more than one)
    int fruitShaken = 0;  ///< fruit shaken off the trees
    int tasksHandedIn = 0;
    int goldEarned = 0;  ///< every gold coin that came in, whatever was spent since
    /// Everything was open: the figures stand still from then on and the closing celebration
    /// has been shown.
    bool finished = false;
};

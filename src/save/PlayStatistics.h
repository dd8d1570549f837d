#pragma once
// The rules of the first playthrough's figures (PlaySummary): each event adds what it brought,
// once, where it happens; nothing is added once the playthrough is finished; a figure stops at
// its ceiling instead of wrapping. The stored figures are checked against the same ceilings when
// the record is read.
#include "save/PlaySummaryData.h"

class SavedValueCheck;

/// Adds `amount` (fish landed, fruit shaken, gold earned; 1 for a tree, a stone or a task) to the
/// figure of `event`. Ignored for an amount of 0 or less and after the end.
void CountPlayEvent(PlaySummary& summary, PlayEvent event, int amount = 1);
/// Adds whole seconds of play; ignored after the end.
void CountPlaySeconds(PlaySummary& summary, int seconds);
/// Ends the first playthrough: true the first time, false when it had ended already.
bool FinishPlaythrough(PlaySummary& summary);
/// The stored figure of `event`.
int PlayFigure(const PlaySummary& summary, PlayEvent event);

/// The most a stored count of events (trees, stones, fish, fruit, tasks) is read as: the ceiling
/// of every saved count. Gold earned and seconds played are amounts (up to the integer maximum).
int PlayFigureCeiling(PlayEvent event);
/// Brings each stored figure into 0 .. its ceiling, one error per figure that was outside.
void CheckPlaySummary(PlaySummary& summary, SavedValueCheck& check);

#pragma once
// A screen label that shows the text of a fixed language key.
#include "engine/ui/Text.h"
#include "tables/LocalisedLabel.h"

class LanguageText : public LocalisedLabel<engine::Text> {};

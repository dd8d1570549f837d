#pragma once
// World text that shows the text of a fixed language key.
#include "engine/render/WorldText.h"
#include "tables/LocalisedLabel.h"

class LanguageTMP : public LocalisedLabel<engine::WorldText> {};

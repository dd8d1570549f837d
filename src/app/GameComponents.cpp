#include "app/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "player/PlayerComponents.h"
#include "production/ProductionComponents.h"
#include "tables/LanguageTMP.h"
#include "tables/LanguageText.h"
#include "tasks/TaskComponents.h"
#include "ui/WindowComponents.h"
#include "world/LevelBuilder.h"
#include "world/WorldComponents.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // The subsystems' own components.
    LevelBuilder::RegisterComponents(registry);
    RegisterWorldComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterProductionComponents(registry);
    RegisterTaskComponents(registry);
    RegisterWindowComponents(registry);

    // Localised labels: a screen label or world text, each reads the language key it shows.
    const auto readKey = [](auto& label, engine::FieldReader& f) { f.Read("languageID", label.languageID); };
    registry.Register<LanguageText>("LanguageText", readKey);
    registry.Register<LanguageTMP>("LanguageTMP", readKey);
}

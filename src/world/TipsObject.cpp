/*
 * Shows a hint sign's attention mark while the save data counts the sign as unread, and records it
 * as read once the player opens it. `Init` fetches the services, checks both text keys and sets
 * the mark. `Clicked` uses the save service that `Init` stored, so `Init` must have run first.
 */
#include "world/TipsObject.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/GameLookup.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"

void TipsObject::Init() {
    LanguageServices* language = nullptr;
    userDataServices = &Game().Service<UserDataServices>();
    language = &Game().Service<LanguageServices>();
    if (language) {
        // The first key without a text ends the set-up: the mark is hidden and the sign made inert
        // before its read state is looked at.
        for (const std::string* key : {&tipsTileLanguage, &tipsLanguage}) {
            if (language->languageConfigDIC.count(*key)) continue;
            engine::Log::Error("提示牌配置缺失: hint sign '" + Owner().Name() + "' (ID " +
                               std::to_string(tipsID) + ") names the text '" + *key +
                               "', which Store_LanguageConfig does not hold");
            if (engine::SceneObject* mark = guideObject.Get()) mark->SetActive(false);
            MakeInert(Owner());
            return;
        }
    }
    const bool read = userDataServices->GetTipsIsLooked(tipsID);
    if (engine::SceneObject* mark = guideObject.Get()) {
        // A blue "i" badge: a character's yellow "!" means a task, this one an unread sign.
        if (auto* picture = mark->GetComponent<engine::SpriteRenderer>())
            picture->sprite = engine::Sprite(kUnreadMarkSprite);
        mark->SetActive(!read);
    }
}

void TipsObject::Clicked() {
    if (engine::SceneObject* mark = guideObject.Get()) mark->SetActive(false);
    userDataServices->SetTipsLooked(tipsID);
}

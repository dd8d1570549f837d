#pragma once
// A screen label that shows the text of a fixed language key, filled once start-up has ended
// (at once when it starts later than that).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"

namespace engine {
class Text;
}
class LanguageServices;

class LanguageText : public engine::Component {
  public:
    int languageID = 0;
    engine::Ref<engine::Text> text;
    LanguageServices* languageServices = nullptr;
    engine::rx::Subscription loadedDB;

  protected:
    void Created() override;
    void FirstFrame() override;
    void Destroyed() override { loadedDB.Dispose(); }

  private:
    void Fill();
};

#pragma once
// Reading a picture from template data: a sprite field is the picture's reference as a string
// ("ui/HUD_Btn_Context"); an absent field leaves the sprite as it was.
#include <string>

#include "engine/core/FieldReader.h"
#include "engine/render/Sprite.h"

namespace engine {

inline void ReadSprite(FieldReader& f, const char* name, Sprite& out) {
    std::string ref = out.ref;
    f.Read(name, ref);
    out.ref = ref;
}

}  // namespace engine

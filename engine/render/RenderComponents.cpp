/*
 * Hands the registry one reader function per drawing component, each of which copies JSON fields
 * into that component's members. Members are passed to the FieldReader by reference, so a value
 * already held serves as the starting value. Clip lists, tiles, states and parameters are taken as
 * raw JSON instead and checked by hand. Problems in these are mostly reported through
 * FieldReader::Error under the field's name, and reading goes on with what remains usable.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/render/AnimStateMachine.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/FieldEnums.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteField.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "engine/render/WorldText.h"

namespace engine {

namespace {

// A null value, or one that is not a list, leaves `out` as it was; the old clips are dropped only
// once a list is known to be there. An empty list therefore empties `out`.
void ReadClips(FieldReader& f, const char* name, std::vector<AnimClip>& out) {
    const Json& raw = f.Raw(name);
    if (raw.is_null()) return;
    if (!raw.is_array()) {
        f.Error(name, "expected a list of clips");
        return;
    }
    out.clear();
    for (const Json& c : raw) {
        // A clip that cannot be read is reported and left out, so later clips move up: if the
        // second of three fails, the third lands at index 1.
        AnimClip clip;
        std::string error;
        if (ReadClip(c, clip, error))
            out.push_back(std::move(clip));
        else
            f.Error(name, error);
    }
}

// Both forms may be present. The list is applied first and the grid second, so for a cell named in
// both the grid's SetTile call comes last. Nothing is cleared here: tiles are added to what the
// map holds.
void ReadTiles(TileMap& m, FieldReader& f) {
    // "tiles": [[x, y, "key"], ...]
    const Json& tiles = f.Raw("tiles");
    if (!tiles.is_null()) {
        bool ok = tiles.is_array();
        if (ok)
            for (const Json& t : tiles) {
                // The tests run left to right, so the elements are looked at only once the size is
                // known to be 3, and the get calls below meet only matching types. They stand
                // outside the try block further down. The first bad entry ends the list, but the
                // tiles before it stay set.
                if (!t.is_array() || t.size() != 3 || !t[0].is_number_integer() ||
                    !t[1].is_number_integer() || !t[2].is_string()) {
                    ok = false;
                    break;
                }
                m.SetTile(t[0].get<int>(), t[1].get<int>(), t[2].get<std::string>());
            }
        if (!ok) f.Error("tiles", "expected [[x, y, \"picture\"], ...]");
    }
    // "grid": {"origin": [x, y], "width": W, "palette": ["", "a", ...], "rows": [[...], ...]}
    // rows from the top row down, each a list of palette indexes (0: no tile, when palette[0] is "").
    const Json& grid = f.Raw("grid");
    if (grid.is_null()) return;
    // at() and get() throw on a missing key or a wrong type, and the catch turns that into a field
    // error. Palette, rows and origin are all converted before the first SetTile, so such a
    // failure sets no tile from the grid.
    try {
        const std::vector<std::string> palette = grid.at("palette").get<std::vector<std::string>>();
        const auto rows = grid.at("rows").get<std::vector<std::vector<int>>>();
        int ox = 0, oy = 0;
        // The const operator[] must not be given a missing key, hence the contains test. Without
        // an origin the grid starts at cell 0, 0.
        if (grid.contains("origin")) {
            ox = grid["origin"].at(0).get<int>();
            oy = grid["origin"].at(1).get<int>();
        }
        const int h = static_cast<int>(rows.size());
        for (int r = 0; r < h; ++r)
            for (size_t x = 0; x < rows[r].size(); ++x) {
                const int idx = rows[r][x];
                // Must come before the palette is indexed. With 3 entries, index 3 is already out
                // of range. The return ends the grid there, keeping the tiles set so far.
                if (idx < 0 || idx >= static_cast<int>(palette.size())) {
                    f.Error("grid", "a palette index is out of range");
                    return;
                }
                // Row 0 is the top one, so y counts down as r grows: with 3 rows and origin [10,
                // 5], row 0 lands at y 7 and row 2 at y 5, while column 2 lands at x 12. An empty
                // palette entry makes no call, so a tile from the list stays.
                if (!palette[idx].empty())
                    m.SetTile(ox + static_cast<int>(x), oy + (h - 1 - r), palette[idx]);
            }
    } catch (const Json::exception& e) {
        f.Error("grid", std::string("expected {\"origin\", \"palette\", \"rows\"}: ") + e.what());
    }
}

}  // namespace

void RegisterRenderComponents(ComponentRegistry& reg) {
    reg.Register<Camera>("Camera", [](Camera& c, FieldReader& f) {
        f.Read("orthographicSize", c.orthographicSize);
        f.Read("backgroundColor", c.backgroundColor);
        f.Read("clearBackground", c.clearBackground);
        f.Read("depth", c.depth);
        // Read into a temporary list, so that a wrong count leaves the camera's four values alone.
        // An empty list counts as not given and raises no error.
        std::vector<float> vp;
        f.Read("viewport", vp);
        if (vp.size() == 4)
            for (int i = 0; i < 4; ++i) c.viewport[i] = vp[i];
        else if (!vp.empty())
            f.Error("viewport", "expected [x, y, width, height]");
        // The mask passes through a signed int and keeps its bits on the way back: -1 in the JSON
        // selects all 32 layers. Starting from the current mask keeps it when the field is not
        // read.
        int mask = static_cast<int>(c.cullingMask);
        f.Read("cullingMask", mask);
        c.cullingMask = static_cast<uint32_t>(mask);
    });
    reg.Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& s, FieldReader& f) {
        ReadSprite(f, "sprite", s.sprite);
        f.Read("color", s.color);
        f.Read("pivot", s.pivot);
        f.Read("flipX", s.flipX);
        f.Read("flipY", s.flipY);
        f.Read("size", s.size);
        f.Read("pixelsPerUnit", s.pixelsPerUnit);
        f.Read("sortingOrder", s.sortingOrder);
    });
    reg.Register<SortingGroup>(
        "SortingGroup", [](SortingGroup& g, FieldReader& f) { f.Read("sortingOrder", g.sortingOrder); });
    reg.Register<TileMap>("TileMap", [](TileMap& m, FieldReader& f) {
        f.Read("drawEnabled", m.drawEnabled);
        f.Read("color", m.color);
        f.Read("pixelsPerUnit", m.pixelsPerUnit);
        f.Read("sortingOrder", m.sortingOrder);
        ReadTiles(m, f);
    });
    reg.Register<WorldText>("WorldText", [](WorldText& t, FieldReader& f) {
        f.Read("text", t.text);
        f.Read("fontSize", t.fontSize);
        f.Read("color", t.color);
        ReadAlign(f, "alignment", t.alignment);
        f.Read("richText", t.richText);
        f.Read("wrapWidth", t.wrapWidth);
        f.Read("sortingOrder", t.sortingOrder);
    });
    reg.Register<AnimStateMachine>("AnimStateMachine", [](AnimStateMachine& a, FieldReader& f) {
        const Json& states = f.Raw("states");
        // Only a list replaces the states already held; null keeps them.
        if (states.is_array()) {
            a.states.clear();
            for (const Json& s : states) {
                AnimStateMachine::State st;
                std::string error;
                // A state without a readable clip is dropped whole, whereas a fault in its 'when'
                // costs only the conditions concerned.
                if (!ReadClip(s, st.clip, error)) {
                    f.Error("states", error);
                    continue;
                }
                if (s.contains("when")) {
                    if (!s["when"].is_object()) {
                        f.Error("states", "'when' must be {\"Parameter\": value}");
                    } else {
                        // For {"Run": 1, "Dir": "up"} the state keeps Run = 1 and an error is
                        // reported for Dir.
                        for (auto& [k, v] : s["when"].items())
                            if (v.is_number_integer())
                                st.when[k] = v.get<int>();
                            else
                                f.Error("states", "a 'when' value must be an integer");
                    }
                }
                a.states.push_back(std::move(st));
            }
        } else if (!states.is_null()) {
            f.Error("states", "expected a list of states");
        }
        f.Read("defaultState", a.defaultState);
        f.Read("speed", a.speed);
        f.ReadRef("target", a.target);
        // Integers are merged by name: parameters not named here keep their values, and values of
        // another kind are passed over without an error.
        const Json& params = f.Raw("parameters");
        if (params.is_object())
            for (auto& [k, v] : params.items())
                if (v.is_number_integer()) a.parameters[k] = v.get<int>();
    });
    reg.Register<ClipPlayer>("ClipPlayer", [](ClipPlayer& p, FieldReader& f) {
        ReadClips(f, "clips", p.clips);
        f.Read("defaultClip", p.defaultClip);
        f.Read("playOnActivate", p.playOnActivate);
        f.ReadRef("target", p.target);
    });
    reg.Register<ParticleEmitter>("ParticleEmitter", [](ParticleEmitter& e, FieldReader& f) {
        ReadSprite(f, "sprite", e.sprite);
        f.Read("rate", e.rate);
        f.Read("burst", e.burst);
        f.Read("lifetime", e.lifetime);
        f.Read("speed", e.speed);
        f.Read("direction", e.direction);
        f.Read("spread", e.spread);
        f.Read("gravity", e.gravity);
        f.Read("startSize", e.startSize);
        f.Read("endSize", e.endSize);
        f.Read("startColor", e.startColor);
        f.Read("endColor", e.endColor);
        f.Read("maxParticles", e.maxParticles);
        f.Read("playOnActivate", e.playOnActivate);
        f.Read("duration", e.duration);
        // Zero stands for "not given" and keeps the emitter's own seed. A negative seed is
        // sign-extended by the cast, so -1 sets all 64 bits.
        int seed = 0;
        f.Read("seed", seed);
        if (seed != 0) e.seed = static_cast<uint64_t>(seed);
        f.Read("sortingOrder", e.sortingOrder);
    });
}

}  // namespace engine

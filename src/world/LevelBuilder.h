#pragma once
// Builds the level from its Tiled map (content/level/<key>.json) into the scene.
//
// The map is turned into one object tree and built with the template loader, so every rule of
// templates holds (component fields, {"ref": ...} references from the level root, one error per
// broken element naming the file, the object and the field). How map elements become objects:
//  - the level root is named by the map property "root" (default "Level");
//  - a tile layer becomes an object named after the layer with a TileMap holding its tiles; layer
//    properties: "parent" (path from the root; missing objects on the path are made), "layer"
//    (physics layer), "tag", "sortingOrder", "components" (a JSON array of extra components);
//  - an object layer becomes a group object named after the layer ("parent" as above) holding one
//    object per map object; a group layer becomes a group object holding its layers;
//  - a map object: its name; its position (a rectangle's centre, or the point); properties
//    "template" (build that template here), "parent" (path from the root of an object made
//    earlier), "tag", "layer", "active", "components" (a JSON array), and "Type.field" (the field
//    of that component type on the object: it is added when missing);
//  - property values: a string "ref:Path" is the reference {"ref": "Path"}; a string that starts
//    with "[" or "{" is read as JSON; an "object" property refers to that map object;
//  - a rectangle's BoxCollider2D gets the rectangle's size unless the map gives one.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace engine {
class Scene;
class SceneObject;
class TemplateLoader;
class ComponentRegistry;
}  // namespace engine

class LevelBuilder {
    static engine::Json ObjectTreeOf(const engine::Json& tiledMap, const std::string& mapDir,
                                     std::vector<std::string>& errors);

  public:
    /// The object tree for a parsed Tiled map text; problems go into `errors`.
    static engine::Json ToObjectTree(const engine::Json& tiledMap, const std::string& mapDir,
                                     std::vector<std::string>& errors);
    /// A level file read and turned into its object tree. Reading needs no scene, so it can run
    /// on another thread while the start-up goes on; building it is the scene's part.
    struct LevelFile {
        std::string relative;              ///< "level/<key>.json"
        std::optional<engine::Json> tree;  ///< none when the file is missing, not JSON or refused whole
        std::vector<std::string> errors;   ///< the problems met reading it, in order
    };
    /// Reads content/level/<key>.json through `contentRoot`; logs nothing.
    static LevelFile Read(const std::string& contentRoot, const std::string& key);
    /// Reads content/level/<key>.json through `contentRoot` and builds it; nullptr when the file
    /// is missing or not a map (one error naming it). Every problem is logged and added to
    /// `problems` when given.
    static engine::SceneObject* Build(engine::Scene& scene, const engine::TemplateLoader& loader,
                                      const std::string& contentRoot, const std::string& key,
                                      std::vector<std::string>* problems = nullptr, bool runHooks = true);
    /// Builds a level read before; its reading problems are logged and reported here, as above.
    static engine::SceneObject* Build(engine::Scene& scene, const engine::TemplateLoader& loader,
                                      const LevelFile& level, std::vector<std::string>* problems = nullptr,
                                      bool runHooks = true);
    /// Registers the component that puts a layer's tiles into its TileMap.
    static void RegisterComponents(engine::ComponentRegistry& registry);
};

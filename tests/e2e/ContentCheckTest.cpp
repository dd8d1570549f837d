// `tarnwick --check-content` on the shipped content and on copies broken in one way each: every
// class of broken content is found and reported by its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

/// Replaces the English text of language row `key` by `english` (a `"English": ...` member), or
/// removes the row when `english` is empty.
void EditLanguageRow(const TempDir& c, const std::string& key, const std::string& english) {
    const std::string path = c.Path() + "/content/tables/Store_LanguageConfig.json";
    // Matches one row from its opening brace to the line break, so it relies on the shipped table
    // keeping each row on a line of its own, with "ID" first and one space after the colon.
    const std::regex row("\\{\"ID\": \"" + key + "\"[^\\n]*\\n");
    std::string text = ReadTextFile(path);
    std::smatch m;
    // A failed assertion leaves just this helper: the failure is recorded, the table stays as it
    // was, and the calling test carries on with the unbroken copy.
    ASSERT_TRUE(std::regex_search(text, m, row)) << key;
    // Stays empty when `english` is empty, so the replace below cuts out the whole line, line
    // break included. Otherwise it is the matched row with its English member exchanged. `english`
    // serves as a regex replacement format, so a "$" in it would be read specially, while braces
    // such as {0} pass through unchanged.
    std::string replacement;
    if (!english.empty())
        replacement = std::regex_replace(m.str(), std::regex(R"("English": "[^"]*")"), english);
    // `m` points into `text`, so this edit must come after its last other use: changing the string
    // makes the match unusable.
    text.replace(m.position(), m.length(), replacement);
    c.Write("content/tables/Store_LanguageConfig.json", text);
}

/// Rewrites the JSON file `relative` of the copied content through `change`.
void EditJson(const TempDir& c, const std::string& relative,
              const std::function<void(engine::Json&)>& change) {
    const std::string path = c.Path() + "/content/" + relative;
    engine::Json j = engine::Json::parse(ReadTextFile(path));
    change(j);
    // Indented output spreads a row over several lines. The edits that search for a row on one
    // line (EditLanguageRow and the regex cases) would therefore find nothing in a file already
    // rewritten here.
    c.Write("content/" + relative, j.dump(1));
}

/// The row of table `relative` whose `idColumn` is `id`.
engine::Json& RowOf(engine::Json& table, const char* idColumn, const engine::Json& id) {
    // Returns a reference into `table`, so callers change the row in place. It must not be kept
    // across an insertion into the table, which may move the rows. When an id occurs twice, the
    // first row is taken.
    for (engine::Json& row : table)
        if (row[idColumn] == id) return row;
    // There is no row to refer to, so it throws. The exception passes through the case's edit and
    // ends the whole test instead of letting a case run on unchanged content.
    throw std::runtime_error("no row " + id.dump());
}

/// Calls `change` on every layer of the map `level`, those inside groups too.
void ForEachMapLayer(engine::Json& level, const std::function<void(engine::Json&)>& change) {
    // An explicit stack takes the place of recursion: the map itself is opened first, then each
    // layer in turn, since a group holds its own "layers" list. The stack keeps pointers into
    // those lists, so `change` may edit a layer but must not add or remove entries in a list being
    // walked.
    std::vector<engine::Json*> open{&level};
    while (!open.empty()) {
        engine::Json* owner = open.back();
        open.pop_back();
        if (!owner->contains("layers")) continue;
        for (engine::Json& layer : (*owner)["layers"]) {
            // Called before the layer is pushed, so a group is changed ahead of the layers inside
            // it. Groups are opened last in, first out, so callers should not count on the file's
            // order.
            change(layer);
            open.push_back(&layer);
        }
    }
}

/// Moves the map object named `name` to the open sea by the map's bottom-left corner (cell 2, 2).
void MoveIntoTheSea(const TempDir& c, const std::string& name) {
    // Edits the named object's own x and y and nothing else. Objects that name it as their parent
    // keep their stored values, yet the fishing spot's case expects the ripple to be reported at
    // the new place, because positions are read relative to the parent.
    EditJson(c, "level/Level.json", [&](engine::Json& level) {
        int moved = 0;
        ForEachMapLayer(level, [&](engine::Json& layer) {
            if (!layer.contains("objects")) return;
            for (engine::Json& o : layer["objects"])
                if (o["name"] == name) {
                    // A cell is 128 pixels wide, so 2.5 * 128 = 320 is the middle of column 2,
                    // counted from 0.
                    o["x"] = 2.5 * 128;
                    // The file measures y downwards from the top while the check reports it
                    // upwards from the bottom, hence the subtraction. In a map 100 cells high, y
                    // becomes 97.5 * 128 = 12480, which is reported as 2.50.
                    o["y"] = (level["height"].get<double>() - 2.5) * 128;
                    ++moved;
                }
        });
        // Guards against a renamed or repeated object: with no match the content would stay whole,
        // and with two the reported problem might belong to the other one.
        ASSERT_EQ(moved, 1) << name;
    });
}

/// The id the shipped map gives its object named `name` (under `parent`, when given): the check
/// names objects by id, and regenerating the map renumbers them.
std::string ShippedObjectId(const std::string& name, const std::string& parent = "") {
    // Reads the source tree's map, not a case's copy: the ids are needed while the list of cases
    // is being built, before a copy exists.
    engine::Json level =
        engine::Json::parse(ReadTextFile(std::string(TARNWICK_SOURCE_DIR) + "/content/level/Level.json"));
    std::vector<std::string> found;
    ForEachMapLayer(level, [&](engine::Json& layer) {
        if (!layer.contains("objects")) return;
        for (const engine::Json& o : layer["objects"]) {
            if (o["name"] != name) continue;
            // Stays empty for an object without a "parent" property, so such an object is found
            // only when the caller gives no parent. The ripple's case gives the full parent path
            // to pick out one fishing spot's ripple.
            std::string under;
            if (o.contains("properties"))
                for (const engine::Json& p : o["properties"])
                    if (p["name"] == "parent") under = p["value"].get<std::string>();
            if (parent.empty() || under == parent) found.push_back(std::to_string(o["id"].get<int>()));
        }
    });
    // Exactly one match is required, as a guessed id would make the expected text wrong. It throws
    // because a function that returns a value cannot use ASSERT. Thrown while the cases are being
    // built, it stops the test before the first case.
    if (found.size() != 1)
        throw std::runtime_error("the shipped map has " + std::to_string(found.size()) + " objects named " +
                                 name);
    return found.front();
}

// Both tests judge the run by its exit status, 0 for no problems and 1 when some were found, and
// by the problem lines on its standard output.
GameRun Check(const std::string& content, const TempDir& out) {
    return RunGame("--check-content --content " + content, out.Path());
}

// The baseline for the cases below: they start from copies of this same folder, so while this
// holds, a problem reported there comes from the case's own change.
TEST(ContentCheck, TheShippedContentHasNoProblems) {
    TempDir out;
    GameRun r = Check(std::string(TARNWICK_SOURCE_DIR) + "/content", out);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("content check: 0 problem(s)"), std::string::npos) << r.out;
}

struct Breakage {
    const char* name;
    // Gets the directory that holds the copy under "content". Write and Path() therefore need the
    // "content/" prefix, while EditJson adds it itself and takes a path such as
    // "tables/Store_ItemConfig.json".
    std::function<void(const TempDir&)> breakIt;
    std::string reported;  ///< a part of the problem line, naming the file
};

TEST(ContentCheck, EachClassOfBrokenContentIsFoundAndNamedByFile) {
    const Breakage cases[] = {
        {"a truncated table",
         [](const TempDir& c) {
             // Neither the row nor the list is closed, so the text fails as JSON before any column
             // can be looked at.
             c.Write("content/tables/Store_ItemConfig.json", R"([{"ID": 0, "ItemType": 1)");
         },
         "Store_ItemConfig.json"},
        {"a wrong-typed table",
         [](const TempDir& c) { c.Write("content/tables/Store_DropConfig.json", R"([{"ID": "one"}])"); },
         "Store_DropConfig"},
        {"a table that is not a list",
         [](const TempDir& c) { c.Write("content/tables/Store_Common.json", R"({"Knapsack": 3})"); },
         "Store_Common"},
        {"a missing table",
         [](const TempDir& c) { fs::remove(c.Path() + "/content/tables/Store_TaskConfig.json"); },
         "Store_TaskConfig.json"},
        {"a missing sprite",
         [](const TempDir& c) { fs::remove_all(c.Path() + "/content/sprites/characters/player"); },
         "characters/player/"},
        {"a missing item picture",
         [](const TempDir& c) { fs::remove(c.Path() + "/content/sprites/ItemSpriteAssets/Item_1001.svg"); },
         "Store_ItemConfig"},
        {"a broken SVG",
         [](const TempDir& c) {
             // The text stops in the middle of a tag, so this is malformed XML, unlike the next
             // case, whose file holds no markup at all.
             c.Write("content/sprites/ui/Win_Panel.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"><pa)");
         },
         "sprites/ui/Win_Panel.svg"},
        {"an SVG that is no SVG",
         [](const TempDir& c) { c.Write("content/sprites/ItemSpriteAssets/Item_0.svg", "hello"); },
         "sprites/ItemSpriteAssets/Item_0.svg"},
        {"a missing window layout",
         [](const TempDir& c) { fs::remove(c.Path() + "/content/ui/UI_ControlMenu.json"); },
         "ui/UI_ControlMenu.json"},
        {"an empty level", [](const TempDir& c) { c.Write("content/level/Level.json", "{}"); }, "Level"},
        {"broken settings",
         [](const TempDir& c) { c.Write("content/settings.json", R"({"minLoadingSeconds": )"); },
         "settings.json"},
        {"a missing audio folder", [](const TempDir& c) { fs::remove_all(c.Path() + "/content/audio"); },
         "audio/"},
        {"a missing sound", [](const TempDir& c) { fs::remove(c.Path() + "/content/audio/sfx_chop.wav"); },
         "audio/sfx_chop.wav"},
        {"a task description without its English text",
         [](const TempDir& c) { EditLanguageRow(c, "60065", R"("English": "")"); },
         "\"60065\" has no English text"},
        {"a character line missing from the language table",
         [](const TempDir& c) { EditLanguageRow(c, "51031", ""); },
         "\"51031\", which Store_LanguageConfig lacks"},
        {"a task for a character without a row",
         [](const TempDir& c) {
             // Cuts character 4's row out of the table and leaves the tasks alone, so a task still
             // names the character. If the row's layout changed, the regex would match nothing and
             // the case would fail for want of a problem.
             const std::string path = c.Path() + "/content/tables/Store_NpcConfig.json";
             c.Write("content/tables/Store_NpcConfig.json",
                     std::regex_replace(ReadTextFile(path), std::regex(R"(\{"ID": 4,[^\n]*\n)"), ""));
         },
         "names character 4, which Store_NpcConfig lacks"},
        {"a chest reward line that lost its count",
         [](const TempDir& c) { EditLanguageRow(c, "10016", R"("English": "You found {1}!")"); },
         "key 10016 (English) \"You found {1}!\" lacks {0}"},
        {"a character without lines",
         [](const TempDir& c) {
             // Empties the list but keeps the column, so the row still reads well and just the
             // lack of lines is wrong. The three keys must match the shipped row exactly, spaces
             // included.
             const std::string path = c.Path() + "/content/tables/Store_NpcConfig.json";
             c.Write("content/tables/Store_NpcConfig.json",
                     std::regex_replace(ReadTextFile(path), std::regex(R"(\["51031", "51032", "51033"\])"),
                                        "[]"));
         },
         "character 4 DialogueLanguage has no lines"},
        {"a placeholder beyond what the chest reward line gets",
         [](const TempDir& c) { EditLanguageRow(c, "10016", R"("English": "You found {0} {1} {2}!")"); },
         "has {2}, which the game does not fill"},
        {"a placeholder beyond what a task description gets",
         [](const TempDir& c) { EditLanguageRow(c, "60065", R"("English": "Bring {0} of {3}")"); },
         "uses {3}; the HUD fills only {0}, {1} and {2}"},
        // What counts as absurd is listed in docs/reliability.md.
        {"a missing column: everything would sell for 0",
         [](const TempDir& c) {
             // The column goes from every row, and the expected text pins one of them. Rows are
             // counted from 0, so row 3 is the fourth.
             EditJson(c, "tables/Store_ItemConfig.json", [](engine::Json& t) {
                 for (engine::Json& row : t) row.erase("Money");
             });
         },
         "row 3 (ID 1001): lacks column 'Money'"},
        {"a repeated ID",
         [](const TempDir& c) {
             // Appends a copy of the row at the end, which makes the original the "earlier row" of
             // the message.
             EditJson(c, "tables/Store_ItemConfig.json",
                      [](engine::Json& t) { t.push_back(RowOf(t, "ID", 1001)); });
         },
         "the ID 1001 is used by an earlier row too"},
        {"a drop of an unknown item",
         [](const TempDir& c) {
             // Changes one entry and keeps the list's length, so the unknown item is the fault
             // rather than lists of unequal size. The case needs 4242 to stay unused as an item
             // ID.
             EditJson(c, "tables/Store_DropConfig.json",
                      [](engine::Json& t) { RowOf(t, "ID", 1)["DropItem"][1] = 4242; });
         },
         "row 0 (ID 1): column 'DropItem' names 4242, which Store_ItemConfig lacks"},
        {"a negative drop weight",
         [](const TempDir& c) {
             EditJson(c, "tables/Store_DropConfig.json",
                      [](engine::Json& t) { RowOf(t, "ID", 1)["DropWeight"][0] = -40; });
         },
         "column 'DropWeight' must be a list of whole numbers from 0 to 1000000"},
        {"drop weights whose sum passes the int range",
         [](const TempDir& c) {
             EditJson(c, "tables/Store_DropConfig.json", [](engine::Json& t) {
                 engine::Json& row = RowOf(t, "ID", 1);
                 // Each weight is the largest one allowed, so no single entry is at fault. The sum
                 // is 2200 * 1000000 = 2200000000, above the int maximum of 2147483647. The three
                 // lists share one length to keep that the point of the case.
                 row["DropItem"] = std::vector<int>(2200, 1);
                 row["DropWeight"] = std::vector<int>(2200, 1000000);
                 row["DropCount"] = std::vector<int>(2200, 1);
             });
         },
         "the weights sum to 2200000000, past the int range"},
        {"an ID out of any sane range",
         [](const TempDir& c) {
             // The row is looked up by its old ID and then renumbered through the reference.
             // Whatever still names 1001 may cause further problems, which the test allows.
             EditJson(c, "tables/Store_ItemConfig.json",
                      [](engine::Json& t) { RowOf(t, "ID", 1001)["ID"] = 5000000; });
         },
         "column 'ID' must be a whole number from 0 to 999999, not 5000000"},
        {"a backpack grid out of range",
         [](const TempDir& c) {
             EditJson(c, "tables/Store_Common.json", [](engine::Json& t) { t[0]["BackpackGrid"] = 1000; });
         },
         "column 'BackpackGrid' must be a whole number from 1 to 64, not 1000"},
        {"a spawning time of 0",
         [](const TempDir& c) {
             // 0 lies just below the lowest accepted value, 1, so this tests the edge of the
             // range.
             EditJson(c, "tables/Store_Common.json", [](engine::Json& t) { t[0]["Common_0"] = 0; });
         },
         "column 'Common_0' must be a whole number from 1 to 86400"},
        {"a fruit interval of 0",
         [](const TempDir& c) {
             EditJson(c, "tables/Store_FruiterConfig.json",
                      [](engine::Json& t) { RowOf(t, "ID", 2)["Interval"] = 0; });
         },
         "row 1 (ID 2): column 'Interval' must be a number from 1 to 86400, not 0"},
        {"a negative task target",
         [](const TempDir& c) {
             EditJson(c, "tables/Store_TaskConfig.json", [](engine::Json& t) { t[0]["C_param1"] = -5; });
         },
         "column 'C_param1' must be a whole number from 0 to 1000000, not -5"},
        {"a drone level of a thousand",
         [](const TempDir& c) {
             EditJson(c, "tables/Store_DroneLevelConfig.json",
                      [](engine::Json& t) { t.back()["Level"] = 1000; });
         },
         "column 'Level' must be a whole number from 1 to 100, not 1000"},
        {"a livestock limit of 0",
         [](const TempDir& c) {
             EditJson(c, "tables/Store_LivestockConfig.json", [](engine::Json& t) { t[0]["Limit"] = 0; });
         },
         "column 'Limit' must be a whole number from 1 to 1000, not 0"},
        {"a chest lifetime of a day",
         [](const TempDir& c) {
             // The settings are one object rather than a list of rows, so the key is set directly.
             // A day is 86400 seconds, far above the limit of 3600.
             EditJson(c, "settings.json", [](engine::Json& s) { s["chestLifetime"] = 86400; });
         },
         "setting 'chestLifetime' must be a whole number of seconds from 0 to 3600, not 86400"},
        {"a loading time of 1e30",
         [](const TempDir& c) {
             // 1e30 is well-formed JSON, so the file still parses and it is the range that must
             // turn the value down.
             EditJson(c, "settings.json", [](engine::Json& s) { s["loadedWaitingTime"] = 1e30; });
         },
         "setting 'loadedWaitingTime' must be from 0 to 60 seconds"},
        {"a text row without its Chinese text",
         [](const TempDir& c) {
             EditJson(c, "tables/Store_LanguageConfig.json",
                      [](engine::Json& t) { RowOf(t, "ID", "10016")["Chinese"] = ""; });
         },
         "(key \"10016\"): has no Chinese text"},
        {"placeholders that differ between the languages",
         [](const TempDir& c) {
             // Works on the first row because its text has no placeholder in either language; if
             // it gained one, the expected "Chinese none, English {0}" would no longer fit.
             EditJson(c, "tables/Store_LanguageConfig.json",
                      [](engine::Json& t) { t[0]["English"] = t[0]["English"].get<std::string>() + " {0}"; });
         },
         "the languages fill different placeholders (Chinese none, English {0})"},
        {"a picture of absurd size",
         [](const TempDir& c) {
             // The file itself is tiny: the size is merely declared, 100000 against a limit of
             // 8192 a side, so it must be judged from the declaration.
             c.Write(
                 "content/sprites/ItemSpriteAssets/Item_0.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="100000"><rect width="1" height="1"/></svg>)");
         },
         "sprites/ItemSpriteAssets/Item_0.svg: broken: its size 100000 x 100000 is not 1 to 8192 pixels a "
         "side"},
        {"an SVG that expands entities",
         [](const TempDir& c) {
             // The expansion is harmless in size, four times ten letters or 40 characters. The
             // case shows that declaring entities is refused in itself, however little they expand
             // to.
             c.Write("content/sprites/ItemSpriteAssets/Item_0.svg",
                     "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                     "\"&a;&a;&a;&a;\">]>"
                     R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"><text>&b;</text></svg>)");
         },
         "Item_0.svg: broken: it declares a document type or entities"},
        {"a sound whose header lies about its length",
         [](const TempDir& c) {
             const std::string path = c.Path() + "/content/audio/sfx_chop.wav";
             std::string wav = ReadTextFile(path);
             // In a WAV file the four bytes after the "data" mark give the length of the samples.
             // The first occurrence is taken, so the mark must not turn up earlier in the file.
             const size_t data = wav.find("data");
             ASSERT_NE(data, std::string::npos);
             // With all four bytes equal the byte order makes no difference: 0x7f7f7f7f is
             // 2139062143, the number in the expected message. The samples themselves are left as
             // they are.
             for (int i = 0; i < 4; ++i) wav[data + 4 + i] = '\x7f';  // 2 GB of samples promised
             c.Write("content/audio/sfx_chop.wav", wav);
         },
         "audio/sfx_chop.wav: the header promises 2139062143 bytes of samples"},
        {"an object far off the map",
         [](const TempDir& c) {
             EditJson(c, "level/Level.json", [](engine::Json& level) {
                 // Looks at the outermost layers and not inside groups. Were "Actors" moved into a
                 // group, nothing would change and the case would fail.
                 for (engine::Json& layer : level["layers"])
                     if (layer["name"] == "Actors") layer["objects"][0]["x"] = 1e9;
             });
         },
         "lies far off the map"},
        {"a sign moved into the sea", [](const TempDir& c) { MoveIntoTheSea(c, "Tips_1"); },
         "level/Level.json: layer 'Tips': object 'Tips_1' (id " + ShippedObjectId("Tips_1") +
             ") at 2.50, 2.50 stands over no island's ground"},
        {"the player's start in the sea", [](const TempDir& c) { MoveIntoTheSea(c, "Player"); },
         "level/Level.json: layer 'Actors': object 'Player' (id " + ShippedObjectId("Player") +
             ") at 2.50, 2.50 stands over no"},
        {"a character moved into the sea", [](const TempDir& c) { MoveIntoTheSea(c, "NPC_3"); },
         "object 'NPC_3' (id " + ShippedObjectId("NPC_3") + ") at 2.50, 2.50 stands over no island's ground"},
        {"a fishing spot moved out to sea (its ripple goes with it)",
         [](const TempDir& c) { MoveIntoTheSea(c, "FishingPoint_1"); },
         "layer 'FishingPoints': object 'Ripple' (id " +
             ShippedObjectId("Ripple", "World/FishingPoints/FishingPoint_1") +
             ") at 2.50, 2.05 lies more than 3 cells out in the sea"},
        {"a tree's spawn cell in the sea",
         [](const TempDir& c) {
             EditJson(c, "level/Level.json", [](engine::Json& level) {
                 const int width = level["width"], height = level["height"];
                 ForEachMapLayer(level, [&](engine::Json& layer) {
                     if (layer["name"] != "tile_TreeResourcePoint") return;
                     engine::Json& data = layer["data"];
                     // Borrows the first tile in use in the layer, so the new spawn cell carries a
                     // number the map already knows and its place is the one thing wrong. 0 means
                     // an empty cell.
                     const auto marker = std::find_if(data.begin(), data.end(),
                                                      [](const engine::Json& gid) { return gid != 0; });
                     ASSERT_NE(marker, data.end());
                     // The cells are stored row by row from the top, while cell 2, 2 is counted
                     // from the bottom, both from 0. In a map 10 wide and 8 high the index is (8 -
                     // 1 - 2) * 10 + 2 = 52.
                     data[(height - 1 - 2) * width + 2] = *marker;
                 });
             });
         },
         "level/Level.json: tile layer 'tile_TreeResourcePoint': the spawn cell 2, 2 is over no island's "
         "ground"},
        {"a template that lists itself twice",
         [](const TempDir& c) {
             // Each copy brings two more, so the total grows 1, 3, 7 and so on without end;
             // sixteen levels below the first it is already 131071. The map is not edited to use
             // the template, so the file must be found by itself.
             c.Write("content/templates/Twice.json",
                     R"({"name": "Twice", "children": [{"template": "Twice"}, {"template": "Twice"}]})");
         },
         "templates/Twice.json: one copy would make 100000 objects or more"},
        {"a single-row table written twice",
         [](const TempDir& c) {
             const std::string path = c.Path() + "/content/tables/Store_Common.json";
             std::string text = ReadTextFile(path);
             // The first opening and the last closing brace enclose the row just because the
             // shipped table holds a single one. The copy goes in right after that closing brace,
             // still inside the list.
             const size_t open = text.find('{'), close = text.rfind('}');
             const std::string row = text.substr(open, close - open + 1);
             text.insert(close + 1, ",\n  " + row);
             c.Write("content/tables/Store_Common.json", text);
         },
         "holds 2 readable rows; the game reads exactly one"},
    };
    for (const Breakage& b : cases) {
        SCOPED_TRACE(b.name);
        // A new directory and a full copy for each case, so that one breakage cannot show up in
        // the next case's output.
        TempDir c;
        fs::create_directories(c.Path() + "/content");
        fs::copy(fs::path(TARNWICK_SOURCE_DIR) / "content", c.Path() + "/content",
                 fs::copy_options::recursive);
        // An assertion that fails in here leaves the edit but not this loop, so the check still
        // runs, perhaps on unbroken content, and the expectations below may fail as well.
        b.breakIt(c);
        GameRun r = Check(c.Path() + "/content", c);
        // Expectations rather than assertions, so that one failing case does not keep the later
        // ones from running. Asking for exactly 1 also tells a reported problem from a run that
        // ended some other way.
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(r.out.find("content check: 0 problem(s)"), std::string::npos) << r.out;
        // A plain text search, so braces, dots and brackets in `reported` stand for themselves.
        // Other problem lines may appear beside the expected one.
        EXPECT_NE(r.out.find(b.reported), std::string::npos) << r.out;
    }
}

}  // namespace

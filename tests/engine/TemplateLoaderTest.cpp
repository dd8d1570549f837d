// Building objects from template data: fields, references, nested templates, and content errors.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"

using namespace engine;

namespace {

// Has one field for each kind of value the reader handles. The defaults differ from what the tests
// write, so a field that was never read can be told from one that was: id stays -1, title stays
// "none".
struct Sign : Component {
    int id = -1;
    float speed = 1;
    std::string title = "none";
    bool lit = false;
    Vec3 offset{};
    Color tint{};
    std::vector<int> items;
    Ref<SceneObject> target;
    Ref<Sign> partner;
    std::vector<Ref<SceneObject>> points;
    // Records whether target was already set when Created ran; checking it after the build could
    // not show the order.
    bool targetKnownAtCreation = false;
    void Created() override { targetKnownAtCreation = static_cast<bool>(target); }
};

// A component with no fields, used where an object must exist and have a component but no Sign.
struct Plain : Component {};

/// Made by the registry with no arguments, so it logs to a list the test points it at.
struct Counter : Component {
    // Shared by all instances and null at first, so a test must set it before it builds a Counter:
    // the hooks do not check it.
    static inline std::vector<std::string>* log = nullptr;
    std::string label;
    void Created() override { log->push_back("created " + label); }
    void Activated() override { log->push_back("activated " + label); }
};

// Holds what a build needs: the scene that receives the objects, the registry that turns a type
// name into a component, and the templates that can be named by key. A test fills templates_ and
// then builds from JSON text; googletest makes a new fixture for each test, so nothing carries
// over.
class TemplateLoaderTest : public ::testing::Test {
  protected:
    TemplateLoaderTest() {
        // The reader names each JSON key and the member it fills. The ReadRef calls take a
        // reference to another object or component, which may come later in the same document.
        registry_.Register<Sign>("Sign", [](Sign& s, FieldReader& f) {
            f.Read("id", s.id);
            f.Read("speed", s.speed);
            f.Read("title", s.title);
            f.Read("lit", s.lit);
            f.Read("offset", s.offset);
            f.Read("tint", s.tint);
            f.Read("items", s.items);
            f.ReadRef("target", s.target);
            f.ReadRef("partner", s.partner);
            f.ReadRefList("points", s.points);
        });
        // Registered without a reader, since there are no fields to fill.
        registry_.Register<Plain>("Plain");
    }

    // Makes a new loader for each call. It looks templates up through this fixture, so a template
    // added to templates_ before the build is found. A key that is not there gives null, which the
    // loader reports as an error.
    TemplateLoader Loader() {
        return TemplateLoader(TemplateEnvironment{&registry_, [this](const std::string& key) -> const Json* {
                                                      auto it = templates_.find(key);
                                                      return it == templates_.end() ? nullptr : &it->second;
                                                  }});
    }

    // Builds with no parent, so the result is a root of scene_. The path is only a label for error
    // messages here; the JSON comes from text.
    SceneObject* Build(const char* text, BuildReport* report = nullptr) {
        return Loader().Build(scene_, Json::parse(text), nullptr, "level/Test.json", report);
    }

    Scene scene_;
    ComponentRegistry registry_;
    // A std::map leaves its elements in place when others are added, so the pointers handed to the
    // loader stay valid while a test adds more templates.
    std::map<std::string, Json> templates_;
};

TEST_F(TemplateLoaderTest, ReadsObjectMembersFieldsAndReferences) {
    BuildReport report;
    // Shop refers to Dock and Dock/Pier, which come after it, so references can only be filled
    // once the objects of the tree exist. Dock is inactive and must be found all the same.
    SceneObject* root = Build(R"({
        "name": "Island", "tag": "Ground", "layer": 8, "position": [1, 2],
        "children": [
            {"name": "Shop", "position": [3, 4, 0], "scale": [2, 2], "components": [
                {"type": "Sign", "id": 7, "speed": 2.5, "title": "商店", "lit": true, "offset": [0, 1, 0],
                 "tint": "#FF000080", "items": [1001, 1002],
                 "target": {"ref": "Dock/Pier"}, "partner": {"ref": "Dock"},
                 "points": [{"ref": "Dock/Pier"}, {"ref": "."}]}]},
            {"name": "Dock", "active": false, "components": [{"type": "Sign"}], "children": [{"name": "Pier"}]}
        ]})",
                              &report);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(report.Ok()) << report.errors.front();
    EXPECT_EQ(root->Tag(), "Ground");
    EXPECT_EQ(root->Layer(), 8);
    SceneObject* shop = root->Find("Shop");
    ASSERT_NE(shop, nullptr);
    // The root's [1, 2] plus the child's [3, 4, 0]. With two numbers a position gets z = 0 and a
    // scale gets z = 1.
    EXPECT_EQ(shop->transform().Position(), (Vec3{4, 6, 0}));
    EXPECT_EQ(shop->transform().LocalScale(), (Vec3{2, 2, 1}));
    Sign* s = shop->GetComponent<Sign>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->id, 7);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->title, "商店");
    EXPECT_TRUE(s->lit);
    EXPECT_EQ(s->offset, (Vec3{0, 1, 0}));
    EXPECT_FLOAT_EQ(s->tint.r, 1.f);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(s->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(s->items, (std::vector<int>{1001, 1002}));
    EXPECT_EQ(s->target.Get(), root->Find("Dock/Pier"));
    // The reference names an object, and the field's type picks the component on it.
    EXPECT_EQ(s->partner.Get(), root->Find("Dock")->GetComponent<Sign>());
    ASSERT_EQ(s->points.size(), 2u);
    EXPECT_EQ(s->points[1].Get(), root) << "\".\" is the root of the build";
    EXPECT_TRUE(s->targetKnownAtCreation) << "references are in place before Created runs";
    EXPECT_FALSE(root->Find("Dock")->ActiveSelf());
}

// Each broken entry gives one error naming the file, the object and the field; the rest builds.
TEST_F(TemplateLoaderTest, EachContentErrorIsOneLineAndTheRestBuilds) {
    // The pieces in mustName must all appear in the one error, so a message has to point at the
    // cause and not just say that something failed.
    struct Case {
        const char* what;
        const char* brokenComponent;
        std::vector<std::string> mustName;
    };
    // Each row breaks one thing only, as the test expects exactly one error. The last number,
    // 2147483648, is one more than the largest 32-bit int.
    const Case cases[] = {
        {"unknown component type", R"({"type": "Lantern", "id": 3})", {"Lantern"}},
        {"wrong field type",
         R"({"type": "Sign", "id": "seven", "title": "kept"})",
         {"Sign", "'id'", "integer"}},
        {"missing reference",
         R"({"type": "Sign", "target": {"ref": "Nowhere/At/All"}})",
         {"'target'", "Nowhere/At/All"}},
        {"reference to an object without the component",
         R"({"type": "Sign", "partner": {"ref": "Other"}})",
         {"'partner'", "Sign"}},
        {"reference that is not a reference", R"({"type": "Sign", "target": "Other"})", {"'target'", "ref"}},
        {"a component without a type", R"({"id": 3})", {"type"}},
        // Past the int range a number has no int value: converting it was undefined behaviour.
        {"a whole-number field past the int range", R"({"type": "Sign", "id": 1e30})", {"'id'", "1e+30"}},
        {"a whole-number field a little past the int range",
         R"({"type": "Sign", "id": 2147483648.0})",
         {"'id'", "int range"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the count below does not include errors logged by earlier
        // ones.
        LogCapture log;
        BuildReport report;
        // Broken comes first, so Other and Fine show that the build goes on after the error. Other
        // has a Plain but no Sign, which is what the partner case needs.
        std::string text = std::string(R"({"name": "Root", "children": [
            {"name": "Broken", "components": [)") +
                           c.brokenComponent + R"(]},
            {"name": "Other", "components": [{"type": "Plain"}]},
            {"name": "Fine", "components": [{"type": "Sign", "id": 5, "target": {"ref": "Other"}}]}]})";
        SceneObject* root =
            Loader().Build(scene_, Json::parse(text), nullptr, "templates/Case.json", &report);
        ASSERT_NE(root, nullptr);
        // One error in the report and one in the log: the same problem must not be told twice, nor
        // by a second message that follows from the first.
        ASSERT_EQ(report.errors.size(), 1u);
        EXPECT_EQ(log.ErrorCount(), 1);
        const std::string& e = report.errors[0];
        EXPECT_NE(e.find("templates/Case.json"), std::string::npos) << e;
        EXPECT_NE(e.find("Root/Broken"), std::string::npos) << e;
        for (const std::string& part : c.mustName)
            EXPECT_NE(e.find(part), std::string::npos) << part << " in " << e;

        Sign* fine = root->Find("Fine")->GetComponent<Sign>();
        ASSERT_NE(fine, nullptr);
        EXPECT_EQ(fine->id, 5);
        EXPECT_EQ(fine->target.Get(), root->Find("Other"));
        // The rows with an unknown type or none leave Broken without a Sign, so there is nothing
        // more to check for them.
        if (Sign* broken = root->Find("Broken")->GetComponent<Sign>()) {
            EXPECT_EQ(broken->id, -1) << "a field of the wrong type keeps its default";
            // In this row title comes after the bad id and must still be read: one bad field does
            // not end the reading of the component.
            if (std::string(c.what) == "wrong field type") {
                EXPECT_EQ(broken->title, "kept");
            }
            EXPECT_FALSE(broken->target);
            EXPECT_FALSE(broken->partner);
        }
        // Destroy only marks the tree; FlushDestroys removes it now without running a frame, so
        // the next case does not share the scene with this one.
        root->Destroy();
        scene_.FlushDestroys();
    }
}

TEST_F(TemplateLoaderTest, NestedTemplatesWithSetAndOverrides) {
    // Fruit refers to ".", which is the root of the template here and has to become the root of
    // each copy.
    templates_["Tree"] = Json::parse(R"({
        "name": "Tree", "tag": "Tree", "components": [{"type": "Sign", "id": 1, "title": "tree"}],
        "children": [{"name": "Fruit", "components": [{"type": "Sign", "id": 2, "title": "fruit", "target": {"ref": "."}}]}]})");
    BuildReport report;
    // Members beside "template" replace those of the copy's root. In "set" the first key is a path
    // inside the copy, with "." for its root, then comes the component type, then the fields to
    // change.
    SceneObject* root = Build(R"({"name": "Island", "children": [
        {"template": "Tree", "name": "Tree_7", "position": [3, 4], "set": {
            "Fruit": {"Sign": {"id": 99}},
            ".": {"Sign": {"title": "old oak"}}}},
        {"template": "Tree", "name": "Tree_8", "active": false}
    ]})",
                              &report);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(report.Ok()) << report.errors.front();
    SceneObject* t7 = root->Find("Tree_7");
    ASSERT_NE(t7, nullptr);
    // The tag is not given beside the template, so it comes from the template itself.
    EXPECT_EQ(t7->Tag(), "Tree");
    EXPECT_EQ(t7->transform().LocalPosition(), (Vec3{3, 4, 0}));
    EXPECT_EQ(t7->GetComponents<Sign>().size(), 1u) << "set changes the copy's component, it adds none";
    EXPECT_EQ(t7->GetComponent<Sign>()->title, "old oak");
    EXPECT_EQ(t7->GetComponent<Sign>()->id, 1) << "fields not set keep the template's values";
    Sign* fruit = t7->Find("Fruit")->GetComponent<Sign>();
    EXPECT_EQ(fruit->id, 99);
    EXPECT_EQ(fruit->title, "fruit");
    EXPECT_EQ(fruit->target.Get(), t7) << "a reference inside a copy resolves inside that copy";

    SceneObject* t8 = root->FindDescendant("Tree_8");
    ASSERT_NE(t8, nullptr);
    EXPECT_FALSE(t8->ActiveSelf()) << "\"active\" beside a template applies to the copy";
    // Tree_7 set this id to 99. The 2 here shows that the change went to that copy alone and not
    // into the shared template.
    EXPECT_EQ(t8->Find("Fruit")->GetComponent<Sign>()->id, 2) << "each copy has its own values";
}

TEST_F(TemplateLoaderTest, ReferencesGivenBesideATemplateResolveInTheOuterTree) {
    templates_["Tree"] = Json::parse(R"({"name": "Tree", "components": [{"type": "Sign", "id": 1}]})");
    BuildReport report;
    // The template has no Shop, so the reference in "set" can only be found from Level. Mark is an
    // extra child written beside the template and uses the name Tree_1, which is given there too.
    SceneObject* root = Build(R"({"name": "Level", "children": [
        {"name": "Shop"},
        {"template": "Tree", "name": "Tree_1", "set": {".": {"Sign": {"target": {"ref": "Shop"}}}},
         "children": [{"name": "Mark", "components": [{"type": "Sign", "target": {"ref": "Tree_1"}}]}]}
    ]})",
                              &report);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(report.Ok()) << report.errors.front();
    SceneObject* tree = root->Find("Tree_1");
    EXPECT_EQ(tree->GetComponent<Sign>()->target.Get(), root->Find("Shop"));
    EXPECT_EQ(tree->Find("Mark")->GetComponent<Sign>()->target.Get(), tree);
}

TEST_F(TemplateLoaderTest, AnOutermostTemplateIsTheRootForItsExtraChildren) {
    templates_["Tree"] = Json::parse(R"({"name": "Tree"})");
    BuildReport report;
    // No outer object exists here, so the copy of Tree is itself the root of the build, and "A"
    // has to be found among its extra children.
    SceneObject* root = Build(R"({"template": "Tree", "children": [
        {"name": "A"}, {"name": "B", "components": [{"type": "Sign", "target": {"ref": "A"}}]}]})",
                              &report);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(report.Ok()) << report.errors.front();
    EXPECT_EQ(root->Find("B")->GetComponent<Sign>()->target.Get(), root->Find("A"));
}

TEST_F(TemplateLoaderTest, TemplateProblemsAreReported) {
    templates_["Tree"] = Json::parse(R"({"name": "Tree", "children": [{"name": "Fruit"}]})");
    // Would nest without end, so the loader has to stop it by itself.
    templates_["Loop"] = Json::parse(R"({"template": "Loop"})");
    struct Case {
        const char* what;
        const char* text;
        const char* fragment;
    };
    // The fragment is a part of the message that tells the problems apart: the missing key, the
    // missing path, or the word about nesting.
    const Case cases[] = {
        {"unknown template", R"({"name": "R", "children": [{"template": "Bush"}]})", "Bush"},
        {"set on a missing child",
         R"({"name": "R", "children": [{"template": "Tree", "set": {"Leaf": {"Plain": {}}}}]})", "Leaf"},
        {"a template that contains itself", R"({"name": "R", "children": [{"template": "Loop"}]})", "nest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildReport report;
        SceneObject* root = Build(c.text, &report);
        // A problem in a child does not lose the tree: the root R is still built and returned.
        ASSERT_NE(root, nullptr);
        ASSERT_FALSE(report.errors.empty());
        EXPECT_NE(report.errors[0].find(c.fragment), std::string::npos) << report.errors[0];
        EXPECT_NE(report.errors[0].find("level/Test.json"), std::string::npos) << report.errors[0];
    }
    BuildReport report;
    // When the outermost template itself is unknown there is nothing to build, so the result is
    // null, with one error in the report.
    EXPECT_EQ(Loader().Instantiate(scene_, "Nothing", nullptr, &report), nullptr);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("Nothing"), std::string::npos);
    // The report is optional; the known key still gives an object without it.
    EXPECT_NE(Loader().Instantiate(scene_, "Tree", nullptr), nullptr);
}

TEST_F(TemplateLoaderTest, CreationHooksRunOnceTheWholeTreeExists) {
    std::vector<std::string> log;
    // The list is local and goes before scene_ does. Counter logs only Created and Activated; a
    // hook that runs on teardown would write to a list that no longer exists.
    Counter::log = &log;
    // The fixture does not register Counter, so only this test can build one.
    registry_.Register<Counter>("Counter", [](Counter& c, FieldReader& f) { f.Read("label", c.label); });
    Build(R"({"name": "P", "components": [{"type": "Counter", "label": "parent"}],
              "children": [{"name": "C", "components": [{"type": "Counter", "label": "child"}]},
                           {"name": "Off", "active": false, "components": [{"type": "Counter", "label": "off"}]}]})");
    // All objects are created first, parent before child, and only then are the active ones
    // activated. Off is inactive but still gets its Created; it just never reaches the second
    // part.
    EXPECT_EQ(log, (std::vector<std::string>{"created parent", "created child", "created off",
                                             "activated parent", "activated child"}));
}

}  // namespace

// A template that lists itself twice doubles at every level of nesting: 2^64 objects before the
// nesting limit. The build stops at its object limit with one error, and the count says so
// before anything is built.
TEST_F(TemplateLoaderTest, ATemplateThatListsItselfTwiceStopsAtTheObjectLimit) {
    templates_["Twice"] =
        Json::parse(R"({"name": "T", "children": [{"template": "Twice"}, {"template": "Twice"}]})");
    templates_["Leaf"] = Json::parse(R"({"name": "L", "children": [{"name": "A"}, {"name": "B"}]})");
    const Json twice = Json::parse(R"({"name": "R", "children": [{"template": "Twice"}]})");
    // The count stops at the limit and returns it, so it does not walk the 2^64 objects to the
    // end.
    EXPECT_EQ(Loader().CountObjects(twice), TemplateLoader::kMaxObjectsPerBuild);
    // R is one, and each of the two copies of Leaf adds L, A and B: 1 + 2 * 3 = 7.
    EXPECT_EQ(Loader().CountObjects(
                  Json::parse(R"({"name": "R", "children": [{"template": "Leaf"}, {"template": "Leaf"}]})")),
              7u);
    LogCapture log;
    BuildReport report;
    SceneObject* root = Loader().Build(scene_, twice, nullptr, "templates/Twice.json", &report, false);
    ASSERT_NE(root, nullptr);
    // Counts an object and everything below it. It is a std::function because a plain lambda
    // cannot call itself by name.
    std::function<size_t(const SceneObject&)> count = [&](const SceneObject& o) {
        size_t n = 1;
        for (const auto& c : o.Children()) n += count(*c);
        return n;
    };
    // The tree holds exactly the limit, root included, so what was built before the stop is kept.
    EXPECT_EQ(count(*root), TemplateLoader::kMaxObjectsPerBuild);
    // Many branches are cut off at the limit, but the message must come once and not once for each
    // of them.
    EXPECT_EQ(log.Count(LogLevel::Error, "makes more than 100000 objects"), 1);
    EXPECT_NE(report.errors.back().find("templates/Twice.json"), std::string::npos);
}

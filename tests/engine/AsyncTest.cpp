// Background work with main-thread completions, and the asset store built on it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "TempFolder.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"

using namespace engine;
using enginetest::TempFolder;

namespace {

// Follows one Post through its two halves: the first function runs on a worker thread, the second
// waits in a queue until RunCompletions is called and runs on the caller's thread.
TEST(Dispatcher, CompletionsRunOnlyInRunCompletionsOnTheCallingThread) {
    Dispatcher d;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id workThread, doneThread;
    bool done = false;
    d.Post([&] { workThread = std::this_thread::get_id(); },
           [&] {
               done = true;
               doneThread = std::this_thread::get_id();
           });
    EXPECT_FALSE(done) << "never inside Post";
    // WaitIdle covers the work and not the completion. That is why PendingWork is 0 below while
    // the completion is still queued. It also makes it sound to read workThread here, which the
    // worker wrote.
    d.WaitIdle();
    EXPECT_FALSE(done) << "finished work waits for the main thread";
    EXPECT_EQ(d.PendingWork(), 0);
    EXPECT_EQ(d.RunCompletions(), 1);
    EXPECT_TRUE(done);
    EXPECT_NE(workThread, mainThread);
    EXPECT_EQ(doneThread, mainThread);
    // The queue was emptied by the first call, so a completion is not run twice.
    EXPECT_EQ(d.RunCompletions(), 0);
}

TEST(Dispatcher, ACompletionQueuedByACompletionWaitsForTheNextRound) {
    Dispatcher d;
    std::vector<int> order;
    // PostToMain queues a completion with no background work before it. The inner call happens
    // while the first round is running, so 3 lands behind 2 and is left for the second round. Were
    // it taken into the same round, a completion that posts itself again would keep RunCompletions
    // from returning.
    d.PostToMain([&] {
        order.push_back(1);
        d.PostToMain([&] { order.push_back(3); });
    });
    d.PostToMain([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(d.RunCompletions(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(d.RunCompletions(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Dispatcher, WaitIdleWaitsForEveryPieceOfWork) {
    Dispatcher d(3);
    // The counter is atomic because pieces of work may run on several threads at once. The other
    // counter is a plain int, since the completions all run on this thread.
    std::atomic<int> worked{0};
    int completed = 0;
    for (int i = 0; i < 24; ++i)
        d.Post(
            [&] {
                // The short sleep makes it likely that work is still under way when WaitIdle is
                // called, so that a version returning too early would show a count below 24.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ++worked;
            },
            [&] { ++completed; });
    d.WaitIdle();
    EXPECT_EQ(worked.load(), 24);
    EXPECT_EQ(d.PendingWork(), 0);
    EXPECT_EQ(d.RunCompletions(), 24);
    EXPECT_EQ(completed, 24);
    d.WaitIdle();  // with nothing posted it returns at once
}

TEST(Dispatcher, WorkThatThrowsIsLoggedAndStillCompletes) {
    Dispatcher d;
    LogCapture log;
    bool done = false;
    // An exception that leaves a thread's function ends the program, so the dispatcher has to
    // catch it on the worker. The completion still runs, and code waiting for it is not left
    // hanging.
    d.Post([] { throw std::runtime_error("disk on fire"); }, [&] { done = true; });
    d.WaitIdle();
    d.RunCompletions();
    EXPECT_TRUE(done);
    EXPECT_EQ(log.Count(LogLevel::Error, "disk on fire"), 1);
}

// ---- the asset store --------------------------------------------------------------------------

class AssetStoreTest : public testing::Test {
  protected:
    // Writes one file for each folder a key can lead to, and a picture folder with things that
    // must be left out. The store member is constructed before SetUp runs, so it starts on an
    // empty folder and has to find these files when asked.
    void SetUp() override {
        Write("tables/Store_ItemConfig.json", R"([{"ID": 1001, "Name": "木头"}])");
        Write("ui/UI_Packer.json", R"({"name": "UI_Packer"})");
        Write("ui/UILoading.json", R"({"name": "UILoading"})");
        Write("templates/Tree.json", R"({"name": "Tree"})");
        Write("level/Island.json", R"({"layers": []})");
        Write("settings.json", R"({"defaultLanguage": "cn"})");
        // The JSON stops after the colon, so the file can be read but not parsed.
        Write("templates/Broken.json", R"({"name": )");
        for (const char* f :
             {"Item_1002.svg", "Item_1001.SVG", "Item_0999.png", "notes.txt", "Item_1003.svg"})
            Write(std::string("sprites/ItemIcons/") + f, "<svg/>");
        // A folder with a picture's extension: the listing has to check the kind of entry as well
        // as the name.
        std::filesystem::create_directories(folder_.Path() / "sprites/ItemIcons/sub.svg");
    }
    // Writing to an existing path replaces its content, which the test of kept templates uses to
    // change a file after it was read.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::path p = folder_.Path() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    std::string Under(const std::string& rel) const { return (folder_.Path() / rel).string(); }

    // The order of these members matters: the store is built from the folder and the dispatcher,
    // so both come first. Destruction runs the other way round, so the store goes before the
    // things it was built from.
    TempFolder folder_;
    Dispatcher dispatcher_;
    AssetStore assets_{dispatcher_, folder_.Path().string()};
};

TEST_F(AssetStoreTest, KeysResolveToFilesUnderTheContentFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"Store_ItemConfig", "tables/Store_ItemConfig.json"},
        {"Store_NotThere", "tables/Store_NotThere.json"},
        {"UI_Packer", "ui/UI_Packer.json"},
        {"UILoading", "ui/UILoading.json"},
        {"Tree", "templates/Tree.json"},
        {"Island", "level/Island.json"},
        {"settings.json", "settings.json"},
        {"Unheard", "templates/Unheard.json"},
    };
    // A path comes back whether or not the file exists: Store_NotThere and Unheard have none.
    // Unheard also shows that an unknown key leads to the templates folder.
    for (auto& [key, rel] : cases) EXPECT_EQ(assets_.PathForKey(key), Under(rel)) << key;
    EXPECT_EQ(assets_.PictureSetPath("ItemIcons"), Under("sprites/ItemIcons"));
}

TEST_F(AssetStoreTest, LoadsCompleteInALaterRoundWithTheParsedJson) {
    bool done = false;
    JsonAsset got;
    // The callback runs later, inside RunCompletions, so the variables it captures by reference
    // must still be alive then. The asset is copied out because the callback is handed a
    // reference.
    assets_.LoadJson("Store_ItemConfig", [&](const JsonAsset& a) {
        done = true;
        got = a;
    });
    EXPECT_FALSE(done) << "never inside the call";
    dispatcher_.WaitIdle();
    EXPECT_FALSE(done);
    dispatcher_.RunCompletions();
    ASSERT_TRUE(done);
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.json[0]["Name"], "木头");

    TextAsset text;
    assets_.LoadText("UI_Packer", [&](const TextAsset& a) { text = a; });
    dispatcher_.WaitIdle();
    dispatcher_.RunCompletions();
    EXPECT_TRUE(text.ok);
    EXPECT_EQ(text.text, R"({"name": "UI_Packer"})");
}

// Covers two ways to fail, a file that is not there and one that does not parse. Both must
// complete with ok false and log one line naming the key and the full path.
TEST_F(AssetStoreTest, AMissingOrBrokenAssetLogsOneErrorAndFails) {
    struct Case {
        const char* key;
        const char* rel;
    };
    const Case cases[] = {{"Store_NotThere", "tables/Store_NotThere.json"},
                          {"Broken", "templates/Broken.json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        LogCapture log;
        bool done = false;
        JsonAsset got;
        // Starts as true so that the later check for false proves the callback delivered the
        // failure, and does not just see an initial value.
        got.ok = true;
        assets_.LoadJson(c.key, [&](const JsonAsset& a) {
            done = true;
            got = a;
        });
        dispatcher_.WaitIdle();
        dispatcher_.RunCompletions();
        ASSERT_TRUE(done) << "a failure completes too, so nothing waits forever";
        EXPECT_FALSE(got.ok);
        EXPECT_FALSE(got.error.empty());
        EXPECT_EQ(log.ErrorCount(), 1);
        const auto lines = log.Lines();
        // Stops the test here if the count is wrong, because the next line reads the first entry.
        ASSERT_EQ(lines.size(), 1u);
        const std::string& line = lines[0].text;
        EXPECT_NE(line.find(c.key), std::string::npos) << line;
        EXPECT_NE(line.find(Under(c.rel)), std::string::npos) << line;
    }
    LogCapture log;
    // ReadJsonNow and FindTemplate answer within the call, with no dispatcher round in between.
    // The missing template is remembered, so the second request for it adds no log line.
    EXPECT_FALSE(assets_.ReadJsonNow("Store_NotThere").ok);
    EXPECT_EQ(assets_.FindTemplate("Missing"), nullptr);
    EXPECT_EQ(assets_.FindTemplate("Missing"), nullptr);
    EXPECT_EQ(log.ErrorCount(), 2) << "one for the read, one for the template however often it is asked";
}

TEST_F(AssetStoreTest, PictureSetsListTheirPicturesSortedByName) {
    PictureSetAsset set;
    assets_.LoadPictureSet("ItemIcons", [&](const PictureSetAsset& a) { set = a; });
    dispatcher_.WaitIdle();
    dispatcher_.RunCompletions();
    ASSERT_TRUE(set.ok) << set.error;
    std::vector<std::string> names;
    for (auto& p : set.pictures) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Item_0999", "Item_1001", "Item_1002", "Item_1003"}))
        << "pictures only (any case of extension), no folders, no other files";
    // The name loses its extension but the path keeps the file's own spelling, here in capitals,
    // so it still opens where case matters.
    EXPECT_EQ(set.pictures[1].path, Under("sprites/ItemIcons/Item_1001.SVG"));

    LogCapture log;
    PictureSetAsset missing;
    missing.ok = true;
    assets_.LoadPictureSet("NoSuchSet", [&](const PictureSetAsset& a) { missing = a; });
    dispatcher_.WaitIdle();
    dispatcher_.RunCompletions();
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(log.Count(LogLevel::Error, Under("sprites/NoSuchSet")), 1);
}

TEST_F(AssetStoreTest, TemplatesAreReadOnceAndKept) {
    const Json* first = assets_.FindTemplate("Tree");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)["name"], "Tree");
    Write("templates/Tree.json", R"({"name": "Changed"})");
    // The pointer is the same one as before the file changed, so callers may keep it between
    // calls. It also means that an edit to a template file does not show in a store that has
    // already read it.
    EXPECT_EQ(assets_.FindTemplate("Tree"), first);
    EXPECT_EQ((*assets_.FindTemplate("Tree"))["name"], "Tree");
}

}  // namespace

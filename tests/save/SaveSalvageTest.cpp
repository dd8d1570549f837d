// Salvage of a save file whose first page, the table of contents SQLite finds the table by, is
// damaged: the rows are found by the table's fixed shape, page by page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "engine/storage/SaveSalvage.h"
#include "engine/storage/SqliteStore.h"
#include "support/GameFixture.h"

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SaveSalvage, RowsAreFoundByTheirShapeWhenTheFirstPageIsDamaged) {
    const std::map<std::string, std::string> stored = {
        {"UserDatas", R"({"resources":[321,4,5],"guideStep":4,"guideComplete":true})"},
        {"MapData", R"({"unlockMapChunks":[0,1,2]})"},
        {"Preferences", R"({"music":false})"},
        // Longer than a page: the text goes on in a chain of overflow pages.
        {"zzLongNote", std::string(30000, 'n') + "end"},
    };
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    const Damage damages[] = {
        {"the table of contents overwritten, the header kept",
         [](std::string& b) { b.replace(100, 4096 - 100, std::string(4096 - 100, '\xEE')); }},
        {"the whole first page zeroed", [](std::string& b) { b.replace(0, 4096, std::string(4096, '\0')); }},
        {"the first page random, the page size in the header a wrong one",
         [](std::string& b) {
             for (size_t i = 0; i < 4096; ++i) b[i] = static_cast<char>((i * 2654435761u) >> 13);
             b[16] = 0x02;  // 512
             b[17] = 0x00;
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        TempDir dir;
        const std::string db = dir.Path() + "/save.db";
        {
            std::string error;
            auto store = engine::SqliteStore::Open(db, &error);
            ASSERT_TRUE(store) << error;
            // Older values first: the salvage must give the ones written last.
            ASSERT_TRUE(store->Set("UserDatas", R"({"resources":[10,0,0]})"));
            ASSERT_TRUE(store->Set("zzLongNote", std::string(20000, 'o')));
            for (const auto& [key, value] : stored) ASSERT_TRUE(store->Set(key, value));
        }  // closing writes everything into the file itself
        std::string bytes = FileBytes(db);
        ASSERT_GT(bytes.size(), 8u * 4096);
        damage.apply(bytes);
        std::ofstream(db, std::ios::binary | std::ios::trunc) << bytes;

        std::string why;
        EXPECT_EQ(engine::CheckSaveFile(db, &why), engine::SaveFileState::Damaged);
        EXPECT_EQ(engine::SalvageRows(db, {"UserDatas", "MapData", "Preferences"}), stored);
    }
}

TEST(SaveSalvage, AFileOfNoSaveGivesNoRows) {
    TempDir dir;
    const std::string db = dir.Path() + "/save.db";
    std::string noise(64 * 1024, '\0');
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 40503u) >> 7);
    dir.Write("save.db", noise);
    EXPECT_TRUE(engine::SalvageRows(db, {"UserDatas"}).empty());
}

}  // namespace

#include "engine/storage/SaveSalvage.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/storage/SqliteStore.h"
#include "engine/storage/TableLeafScan.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string UriOf(const std::string& path, const char* query) {
    return "file:" + SqliteUriPath(fs::absolute(path).string()) + query;
}

bool IsDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Column(sqlite3_stmt* stmt, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

/// Adds the rows `sql` returns (key, value) until the first one that cannot be read.
void Collect(sqlite3* db, const char* sql, std::map<std::string, std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        if (sqlite3_column_type(stmt, 0) == SQLITE_TEXT) rows.emplace(Column(stmt, 0), Column(stmt, 1));
    sqlite3_finalize(stmt);
}

/// What reads from the file at `path`, opened as never changing; false when it opens as no save.
bool ReadRows(const std::string& path, const std::vector<std::string>& knownKeys,
              std::map<std::string, std::string>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(UriOf(path, "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* byKey = nullptr;
    const bool readable =
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &byKey, nullptr) == SQLITE_OK;
    if (readable) {
        Collect(db, "SELECT key, value FROM kv", rows);
        Collect(db, "SELECT key, value FROM kv ORDER BY rowid DESC", rows);
        for (const std::string& key : knownKeys) {
            if (rows.count(key)) continue;
            sqlite3_bind_text(byKey, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(byKey) == SQLITE_ROW) rows.emplace(key, Column(byKey, 0));
            sqlite3_reset(byKey);
            sqlite3_clear_bindings(byKey);
        }
    }
    sqlite3_finalize(byKey);
    sqlite3_close(db);
    return readable;
}

/// The 100 bytes a fresh file of `pageSize` starts with; the page count is left 0, so SQLite
/// takes it from the file's size.
std::string SoundHeader(uint32_t pageSize) {
    std::string h(100, '\0');
    h.replace(0, 16, std::string("SQLite format 3\0", 16));
    const uint32_t stored = pageSize == 65536 ? 1 : pageSize;
    h[16] = static_cast<char>(stored >> 8);
    h[17] = static_cast<char>(stored & 0xFF);
    h[18] = h[19] = 1;  // a rollback journal: nothing to read beside the copy
    h[21] = 64;
    h[22] = 32;
    h[23] = 32;
    h[27] = 1;  // change counter
    h[43] = 1;  // schema cookie
    h[47] = 4;  // schema format
    h[59] = 1;  // UTF-8
    return h;
}

}  // namespace

SaveFileState CheckSaveFile(const std::string& path, std::string* why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(UriOf(path, "?mode=ro").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return IsDamage(rc) ? SaveFileState::Damaged : SaveFileState::Unknown;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_stmt* stmt = nullptr;
    SaveFileState state = SaveFileState::Healthy;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            if (verdict.empty()) verdict = Column(stmt, 0);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (IsDamage(rc) || (rc == SQLITE_OK && verdict != "ok")) {
        state = SaveFileState::Damaged;
        if (why) *why = rc == SQLITE_OK ? verdict : sqlite3_errmsg(db);
    } else if (rc != SQLITE_OK) {
        state = SaveFileState::Unknown;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return state;
}

std::map<std::string, std::string> SalvageRows(const std::string& path,
                                               const std::vector<std::string>& knownKeys) {
    std::map<std::string, std::string> rows;
    if (ReadRows(path, knownKeys, rows) && !rows.empty()) return rows;

    // No save at all as it stands: the header may be what is broken. A copy with a sound header of
    // each page size in turn; the one that gives the most rows wins.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 512) return rows;
    const std::string copy = path + ".salvage";
    for (uint32_t pageSize : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u}) {
        {
            std::ofstream out(copy, std::ios::binary | std::ios::trunc);
            out << SoundHeader(pageSize);
            out.write(bytes.data() + 100, static_cast<std::streamsize>(bytes.size() - 100));
            if (!out.flush()) break;
        }
        std::map<std::string, std::string> found;
        ReadRows(copy, knownKeys, found);
        if (found.size() > rows.size()) rows = std::move(found);
    }
    std::error_code ec;
    fs::remove(copy, ec);
    // Still nothing: the first page, which tells SQLite where the table is, may be the damaged
    // one. The table's pages are found by their shape instead.
    if (rows.empty()) rows = ScanTableLeaves(bytes);
    return rows;
}

}  // namespace engine

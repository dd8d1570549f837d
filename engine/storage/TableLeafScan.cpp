#include "engine/storage/TableLeafScan.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr uint8_t kTableInterior = 0x05;
constexpr uint8_t kTableLeaf = 0x0D;

/// A view of one page size over the file.
struct Pages {
    const std::string& bytes;
    uint32_t size;
    uint32_t usable;  ///< the page size less the reserved bytes at each page's end
    uint32_t Count() const { return static_cast<uint32_t>(bytes.size() / size); }
    /// The byte at `offset` of page `page` (1-based), or none past the file.
    const uint8_t* At(uint32_t page, uint32_t offset) const {
        if (page < 1 || page > Count() || offset >= size) return nullptr;
        return reinterpret_cast<const uint8_t*>(bytes.data()) + static_cast<size_t>(page - 1) * size + offset;
    }
    uint32_t U16(uint32_t page, uint32_t offset) const {
        const uint8_t* p = At(page, offset);
        return p && offset + 1 < size ? (p[0] << 8) | p[1] : 0;
    }
    uint32_t U32(uint32_t page, uint32_t offset) const {
        const uint8_t* p = At(page, offset);
        return p && offset + 3 < size ? (uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3] : 0;
    }
};

/// Reads SQLite's variable-length integer at `*offset` within a page of `limit` bytes.
std::optional<uint64_t> Varint(const uint8_t* page, uint32_t limit, uint32_t& offset) {
    uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
        if (offset >= limit) return std::nullopt;
        const uint8_t b = page[offset++];
        if (i == 8) return (v << 8) | b;
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) return v;
    }
    return v;
}

/// Reads a varint from a byte string at `offset`.
std::optional<uint64_t> Varint(const std::string& s, size_t& offset) {
    uint32_t at = static_cast<uint32_t>(offset);
    auto v = Varint(reinterpret_cast<const uint8_t*>(s.data()), static_cast<uint32_t>(s.size()), at);
    offset = at;
    return v;
}

/// A record's payload: the part on the leaf, then the overflow chain; none when it leaves the file.
std::optional<std::string> Payload(const Pages& pages, uint32_t page, uint32_t offset, uint64_t size) {
    const uint32_t u = pages.usable;
    const uint64_t maxLocal = u - 35, minLocal = (u - 12) * 32 / 255 - 23;
    uint64_t local = size;
    if (size > maxLocal) {
        const uint64_t k = minLocal + (size - minLocal) % (u - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    if (offset + local > u || size > pages.bytes.size()) return std::nullopt;
    std::string out;
    if (local > 0) out.assign(reinterpret_cast<const char*>(pages.At(page, offset)), local);
    if (local == size) return out;
    uint32_t next = pages.U32(page, offset + static_cast<uint32_t>(local));
    std::set<uint32_t> seen;
    while (out.size() < size) {
        if (next < 2 || next > pages.Count() || !seen.insert(next).second) return std::nullopt;
        const uint64_t take = std::min<uint64_t>(size - out.size(), u - 4);
        out.append(reinterpret_cast<const char*>(pages.At(next, 4)), take);
        next = pages.U32(next, 0);
    }
    return out;
}

/// The two texts of a record of the save's shape, or none.
std::optional<std::pair<std::string, std::string>> KeyAndValue(const std::string& record) {
    size_t at = 0;
    const auto headerSize = Varint(record, at);
    if (!headerSize || *headerSize > record.size()) return std::nullopt;
    std::vector<uint64_t> lengths;
    while (at < *headerSize) {
        const auto type = Varint(record, at);
        // A text is an odd serial type from 13 up; anything else is no row of ours.
        if (!type || *type < 13 || *type % 2 == 0) return std::nullopt;
        lengths.push_back((*type - 13) / 2);
        // Each length is checked alone first: a damaged type could make their sum wrap.
        if (lengths.back() > record.size() || lengths.size() > 2) return std::nullopt;
    }
    if (lengths.size() != 2 || at != *headerSize) return std::nullopt;
    if (*headerSize + lengths[0] + lengths[1] != record.size()) return std::nullopt;
    return std::make_pair(record.substr(*headerSize, lengths[0]),
                          record.substr(*headerSize + lengths[0], lengths[1]));
}

struct Found {
    std::string value;
    size_t treeSize = 0;
    uint32_t page = 0;
};

std::map<std::string, std::string> Scan(const Pages& pages) {
    const uint32_t count = pages.Count();
    // The table pages and the links between them, to tell the live tree from pages left over.
    std::vector<uint32_t> parentOf(count + 1, 0);
    for (uint32_t p = 2; p <= count; ++p) {
        if (*pages.At(p, 0) != kTableInterior) continue;
        const uint32_t cells = pages.U16(p, 3);
        std::vector<uint32_t> children{pages.U32(p, 8)};
        for (uint32_t c = 0; c < cells; ++c) children.push_back(pages.U32(p, pages.U16(p, 12 + 2 * c)));
        for (uint32_t child : children)
            if (child >= 2 && child <= count && child != p && !parentOf[child]) parentOf[child] = p;
    }
    // Each page's root. A walk up ends at a page already placed, so each page is walked once
    // (a cycle of damaged links ends after as many steps as there are pages).
    std::vector<uint32_t> rootOf(count + 1, 0);
    for (uint32_t p = 2; p <= count; ++p) {
        std::vector<uint32_t> path{p};
        uint32_t at = p;
        while (!rootOf[at] && parentOf[at] && path.size() <= count) path.push_back(at = parentOf[at]);
        const uint32_t root = rootOf[at] ? rootOf[at] : at;
        for (uint32_t q : path)
            if (!rootOf[q]) rootOf[q] = root;
    }
    std::map<uint32_t, size_t> treeSize;
    for (uint32_t p = 2; p <= count; ++p) ++treeSize[rootOf[p]];

    std::map<std::string, Found> rows;
    for (uint32_t p = 2; p <= count; ++p) {
        if (*pages.At(p, 0) != kTableLeaf) continue;
        const uint32_t cells = pages.U16(p, 3);
        const uint8_t* page = pages.At(p, 0);
        for (uint32_t c = 0; c < cells && 8 + 2 * c + 1 < pages.size; ++c) {
            uint32_t at = pages.U16(p, 8 + 2 * c);
            if (at < 8 || at >= pages.usable) continue;
            const auto size = Varint(page, pages.usable, at);
            const auto rowid = Varint(page, pages.usable, at);
            if (!size || !rowid) continue;
            const auto payload = Payload(pages, p, at, *size);
            if (!payload) continue;
            auto row = KeyAndValue(*payload);
            if (!row) continue;
            const size_t tree = treeSize[rootOf[p]];
            auto it = rows.find(row->first);
            if (it == rows.end() || tree >= it->second.treeSize)
                rows[row->first] = Found{std::move(row->second), tree, p};
        }
    }
    std::map<std::string, std::string> out;
    for (auto& [key, found] : rows) out.emplace(key, std::move(found.value));
    return out;
}

}  // namespace

std::map<std::string, std::string> ScanTableLeaves(const std::string& bytes) {
    // The size the header states first (with the bytes it reserves at each page's end), then every
    // other; on a tie the earlier wins.
    uint32_t stated = 0, reserved = 0;
    if (bytes.size() >= 100) {
        stated = (static_cast<uint8_t>(bytes[16]) << 8) | static_cast<uint8_t>(bytes[17]);
        if (stated == 1) stated = 65536;
        if (stated < 512 || stated > 65536 || (stated & (stated - 1)) != 0) stated = 0;
        reserved = static_cast<uint8_t>(bytes[20]);
    }
    std::vector<std::pair<uint32_t, uint32_t>> tries;  // page size, usable bytes
    if (stated && stated - reserved >= 480) tries.push_back({stated, stated - reserved});
    for (uint32_t size : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u})
        tries.push_back({size, size});
    std::map<std::string, std::string> best;
    for (const auto& [size, usable] : tries) {
        if (bytes.size() < 2 * static_cast<size_t>(size)) continue;
        std::map<std::string, std::string> found = Scan(Pages{bytes, size, usable});
        if (found.size() > best.size()) best = std::move(found);
    }
    return best;
}

}  // namespace engine

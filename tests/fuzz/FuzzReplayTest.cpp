// The fuzz entry points inside the normal build: each target replays its corpus (the files under
// tests/fuzz/corpus/<target>/ and the shipped content it reads) and then inputs derived from it by
// the kinds of damage libFuzzer does (flipped bits, cut and doubled pieces, numbers at the edge of
// their range, splices of two seeds). A reader that crashes, hangs or trips a sanitizer fails here
// long before `make fuzz` is run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

/// Inputs derived from the corpus of every target in `make test`.
constexpr int kDerivedInputs = 10000;
/// Seeds larger than this are replayed but not mutated (the shipped level: mutating it ten
/// thousand times would take minutes and finds nothing its small seed does not).
constexpr size_t kMaxMutatedSeed = 64 * 1024;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> Corpus(const FuzzTarget& t) {
    std::vector<std::string> files = t.seeds;
    std::error_code ec;
    for (const auto& e :
         fs::directory_iterator(fs::path(TARNWICK_SOURCE_DIR) / "tests/fuzz/corpus" / t.name, ec))
        if (e.is_regular_file()) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> seeds;
    for (const std::string& f : files) seeds.push_back(ReadAll(f));
    return seeds;
}

/// One libFuzzer-like change to `s`.
void Mutate(std::string& s, const std::vector<std::string>& seeds, std::mt19937& rng) {
    static const char* kTokens[] = {"1e30",    "-1e30",  "2147483648",  "-2147483649", "18446744073709551616",
                                    "-1",      "0",      "null",        "true",        "[]",
                                    "{}",      "\"\"",   "\"\\u0000\"", "1e-400",      "9999",
                                    "{\"a\":", "[[[[[[", "\xff",        "\n",          "#",
                                    "wait",    "tap "};
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    switch (rng() % 7) {
        case 0:  // flip a bit
            if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << (rng() % 8));
            break;
        case 1:  // a token in
            s.insert(pick(s.size() + 1), kTokens[pick(std::size(kTokens))]);
            break;
        case 2: {  // a piece out
            const size_t at = pick(s.size() + 1), n = std::min(s.size() - at, pick(64) + 1);
            s.erase(at, n);
            break;
        }
        case 3: {  // a piece twice
            const size_t at = pick(s.size() + 1), n = std::min(s.size() - at, pick(64) + 1);
            s.insert(at, s.substr(at, n));
            break;
        }
        case 4:  // cut off
            s.resize(pick(s.size() + 1));
            break;
        case 5: {  // a digit run becomes a huge number
            const size_t at = s.find_first_of("0123456789", pick(s.size() + 1));
            if (at != std::string::npos) s.insert(at, "99999999999");
            break;
        }
        default: {  // splice with another seed
            const std::string& other = seeds[pick(seeds.size())];
            if (other.size() <= kMaxMutatedSeed)
                s = s.substr(0, pick(s.size() + 1)) + other.substr(pick(other.size() + 1));
            break;
        }
    }
}

class FuzzReplay : public testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, TheCorpusAndInputsDerivedFromItPassThroughTheReader) {
    const FuzzTarget& t = GetParam();
    const std::vector<std::string> seeds = Corpus(t);
    ASSERT_FALSE(seeds.empty()) << "no corpus for " << t.name;
    std::vector<const std::string*> small;
    for (const std::string& s : seeds)
        if (s.size() <= kMaxMutatedSeed) small.push_back(&s);
    ASSERT_FALSE(small.empty()) << "no seed small enough to derive inputs from for " << t.name;

    // Thousands of bad inputs log thousands of errors: none of them on the console.
    engine::Log::SetEchoToStderr(false);
    for (const std::string& s : seeds) t.entry(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    std::mt19937 rng(20261224);
    for (int i = 0; i < kDerivedInputs; ++i) {
        std::string input = *small[rng() % small.size()];
        for (int m = 1 + static_cast<int>(rng() % 4); m > 0; --m) Mutate(input, seeds, rng);
        t.entry(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    engine::Log::SetEchoToStderr(true);
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplay, testing::ValuesIn(FuzzTargets()),
                         [](const testing::TestParamInfo<FuzzTarget>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

#pragma once
// The readers of outside input, as fuzz entry points: each takes any bytes and must neither
// crash, hang nor trip a sanitizer. `make fuzz` links each into a libFuzzer binary
// (tools/fuzz/FuzzMain.cpp); `make test` replays their corpora and inputs derived from them
// (FuzzReplayTest.cpp).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using FuzzEntry = void (*)(const uint8_t* data, size_t size);

struct FuzzTarget {
    const char* name;  ///< also the corpus folder under tests/fuzz/corpus/
    FuzzEntry entry;
    std::vector<std::string> seeds;  ///< seed files besides the corpus folder (shipped content)
};

/// The four save records' readers (with their range checks), the table reader, the template
/// reader, the Tiled level reader, the script reader and the page scan of a damaged save file.
const std::vector<FuzzTarget>& FuzzTargets();
/// The target named `name`, or nullptr.
const FuzzTarget* FindFuzzTarget(const std::string& name);

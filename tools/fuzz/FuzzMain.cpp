// One libFuzzer binary per reader: built by `make fuzz` with -DTARNWICK_FUZZ_TARGET=<name>.
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "fuzz/FuzzTargets.h"

// Passes each input to the one reader chosen at build time. The static initialiser runs on the
// first call only, silencing the log's echo and aborting if the name is unknown.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzTarget* target = [] {
        engine::Log::SetEchoToStderr(false);
        const FuzzTarget* t = FindFuzzTarget(TARNWICK_FUZZ_TARGET);
        if (!t) {
            std::fprintf(stderr, "no fuzz target named %s\n", TARNWICK_FUZZ_TARGET);
            std::abort();
        }
        return t;
    }();
    target->entry(data, size);
    return 0;
}

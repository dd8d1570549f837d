/*
 * Copies a stored text to a free key beside its own, leaving the original entry in place.
 */
#include "save/RecordStore.h"

std::string KeepCorruptRecordAside(engine::KeyValueStore& store, const std::string& key,
                                   const std::string& text) {
    std::string base = key + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = base;
    // A second copy within the same second ends in "-2", a third in "-3".
    for (int n = 2; store.Has(aside); ++n) aside = base + "-" + std::to_string(n);
    store.Set(aside, text);
    return aside;
}

/*
 * Counts save requests and reports success, writing nothing.
 */
#include "engine/prefs/MemoryPreferences.h"

namespace engine {

bool MemoryPreferences::Save() {
    ++saves;
    return true;
}

}  // namespace engine

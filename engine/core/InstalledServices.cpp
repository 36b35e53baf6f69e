/*
 * Keeps one process-wide table, made on first use with null pointers.
 */
#include "engine/core/InstalledServices.h"

namespace engine {

InstalledServices& InstalledServices::Current() {
    static InstalledServices installed;
    return installed;
}

}  // namespace engine

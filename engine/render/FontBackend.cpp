/*
 * Keeps one program-wide pointer to the installed font backend, null until SetCurrent, and takes
 * no ownership.
 */
#include "engine/render/FontBackend.h"

namespace engine {
namespace {

FontBackend* g_fonts = nullptr;

}  // namespace

FontBackend* FontBackend::Current() { return g_fonts; }

void FontBackend::SetCurrent(FontBackend* backend) { g_fonts = backend; }

}  // namespace engine

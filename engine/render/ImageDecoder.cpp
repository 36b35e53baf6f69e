/*
 * Keeps one program-wide pointer to the installed image decoder, null until SetCurrent, without
 * owning it.
 */
#include "engine/render/ImageDecoder.h"

namespace engine {
namespace {

ImageDecoder* g_decoder = nullptr;

}  // namespace

ImageDecoder* ImageDecoder::Current() { return g_decoder; }

void ImageDecoder::SetCurrent(ImageDecoder* decoder) { g_decoder = decoder; }

}  // namespace engine

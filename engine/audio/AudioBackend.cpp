#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {
AudioBackend* g_current = nullptr;
}  // namespace

AudioBackend::~AudioBackend() {
    if (g_current == this) g_current = nullptr;
}

AudioBackend* AudioBackend::Current() { return g_current; }

AudioBackend* AudioBackend::SetCurrent(AudioBackend* backend) {
    AudioBackend* previous = g_current;
    g_current = backend;
    return previous;
}

}  // namespace engine

/*
 * Keeps the current backend as a plain pointer in the installed services, without owning it.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/core/InstalledServices.h"

namespace engine {

AudioBackend::~AudioBackend() {
    AudioBackend*& current = InstalledServices::Current().audio;
    // A backend that was already replaced must not clear its successor.
    if (current == this) current = nullptr;
}

AudioBackend* AudioBackend::Current() { return InstalledServices::Current().audio; }

AudioBackend* AudioBackend::SetCurrent(AudioBackend* backend) {
    AudioBackend* previous = InstalledServices::Current().audio;
    InstalledServices::Current().audio = backend;
    return previous;
}

}  // namespace engine

#pragma once

namespace engine {

class Engine;

// What a host lends the engine for the engine's whole life (engine/services/PlatformServices is
// the one a host hands over). The engine owns it and takes it down around its scenes, so that the
// order of teardown follows from ownership instead of from the host.
class EngineServices {
public:
    virtual ~EngineServices() = default;
    // The engine stands (services that talk back to it are made now).
    virtual void Attach(Engine& engine) = 0;
    // The scenes are about to go: what talks back to the engine goes first.
    virtual void BeforeScenesEnd() = 0;
    // After the scenes, the destructor lets the rest go.
};

}  // namespace engine

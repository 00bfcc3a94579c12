#pragma once
#include "engine/platform/GamepadTranslator.h"

#include <map>
#include <string>

union SDL_Event;
struct _SDL_GameController;

namespace Engine
{

/// The controllers SDL's game controller API knows (its built-in community mapping database, plus
/// SDL_GAMECONTROLLERCONFIG): opened when plugged in, closed when pulled out, their events handed to a
/// GamepadTranslator. A console line names every controller that comes or goes.
class SdlGamepads
{
  public:
    SdlGamepads() = default;
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Starts SDL's controller subsystem (the controllers already plugged in arrive as events).
    bool Start();
    void Stop();
    /// Takes controller events (true) into the translator; leaves every other event (false).
    bool Handle(const SDL_Event& event);
    GamepadTranslator& Translator() { return translator; }

  private:
    bool started = false;
    std::map<int32_t, _SDL_GameController*> open;
    GamepadTranslator translator;
};

} // namespace Engine

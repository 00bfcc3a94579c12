/*
 * Opens and closes SDL game controllers as their events arrive and hands their input to a
 * translator. The map open links SDL's instance id to the controller handle; button, axis and
 * removal events for an id not in it are swallowed. Start has to succeed first, and Stop closes
 * the handles before it shuts the subsystem down.
 */
#include "engine/platform/sdl/SdlGamepads.h"

#include "engine/core/Console.h"

#include <SDL.h>

namespace Engine
{

namespace
{
// Sint16 runs from -32768 to 32767, so each side has its own divisor and the extremes become
// exactly -1 and 1.
float StickValue(Sint16 value)
{
    return value < 0 ? static_cast<float>(value) / 32768.0f : static_cast<float>(value) / 32767.0f;
}
} // namespace

SdlGamepads::~SdlGamepads()
{
    Stop();
}

bool SdlGamepads::Start()
{
    // SDL counts subsystem starts, so the flag keeps one init matched by one quit.
    if (started)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        Console::Out() << "Game controllers are not available: " << SDL_GetError() << '\n';
        return false;
    }
    started = true;
    return true;
}

void SdlGamepads::Stop()
{
    if (!started)
        return;
    for (auto& [id, controller] : open)
        SDL_GameControllerClose(controller);
    open.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

bool SdlGamepads::Handle(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_CONTROLLERDEVICEADDED:
    {
        // "which" is a device index here, an instance id in every other controller event.
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (!controller)
        {
            Console::Out() << "Controller could not be opened: " << SDL_GetError() << '\n';
            return true;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // SDL counts opens of the same controller, so a repeated report gives its extra reference
        // back and sends no second plug event.
        if (open.count(id))
        {
            SDL_GameControllerClose(controller);
            return true;
        }
        open[id] = controller;
        const char* name = SDL_GameControllerName(controller);
        Console::Out() << "Controller connected: " << (name ? name : "unnamed") << '\n';
        translator.Handle(GamepadEvent::Plugged(id, true));
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
    {
        const auto found = open.find(event.cdevice.which);
        if (found == open.end())
            return true;
        // The name and id are read while the handle and map entry still exist; closing and erasing
        // come last.
        const char* name = SDL_GameControllerName(found->second);
        Console::Out() << "Controller disconnected: " << (name ? name : "unnamed") << '\n';
        translator.Handle(GamepadEvent::Plugged(found->first, false));
        SDL_GameControllerClose(found->second);
        open.erase(found);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // SDL's button number is cast straight to the enum, so GamepadButton has to keep SDL's
        // numbering; numbers from Count upwards are dropped.
        if (event.cbutton.button < static_cast<uint8_t>(GamepadButton::Count) &&
            open.count(event.cbutton.which))
            translator.Handle(GamepadEvent::Button(event.cbutton.which,
                                                   static_cast<GamepadButton>(event.cbutton.button),
                                                   event.type == SDL_CONTROLLERBUTTONDOWN));
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis < static_cast<uint8_t>(GamepadAxis::Count) && open.count(event.caxis.which))
            translator.Handle(GamepadEvent::Moved(event.caxis.which,
                                                  static_cast<GamepadAxis>(event.caxis.axis),
                                                  StickValue(event.caxis.value)));
        return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true;
    default:
        return false;
    }
}

} // namespace Engine

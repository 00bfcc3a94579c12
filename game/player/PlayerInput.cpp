#include "game/player/PlayerInput.h"

#include "engine/app/Application.h"
#include "engine/app/MenuSystem.h"
#include "engine/core/KeyCodes.h"
#include "engine/window/InputManager.h"

namespace Game
{

using Engine::InputManager;
namespace Key = Engine::Key;

bool PlayerInput::NotUp(uint32_t key)
{
    return InputManager::Instance()->GetKey(key) != InputManager::Up;
}

bool PlayerInput::Pressed(uint32_t key)
{
    return InputManager::Instance()->GetKey(key) == InputManager::Triggered;
}

bool PlayerInput::Down(uint32_t key)
{
    return InputManager::Instance()->IsDown(key);
}

bool PlayerInput::RunRight()
{
    return NotUp(Key::Letter('D'));
}

bool PlayerInput::RunLeft()
{
    return NotUp(Key::Letter('A'));
}

bool PlayerInput::JumpPressed()
{
    return Pressed(Key::Space);
}

bool PlayerInput::JumpHeld()
{
    return NotUp(Key::Space);
}

bool PlayerInput::RunDown()
{
    return Down(Key::Letter('A')) || Down(Key::Letter('D'));
}

bool PlayerInput::CelebratePressed()
{
    return Pressed(Key::Letter('U'));
}

bool PlayerInput::RespawnPressed()
{
    return NotUp(Key::Control) && Pressed(Key::Letter('R'));
}

void PlayerInput::ReadDrawingButton(bool& drawing)
{
    const InputManager::State right = InputManager::Instance()->GetButton(InputManager::Right);
    if (right == InputManager::Triggered)
        drawing = true;
    else if (right == InputManager::Released)
        drawing = false;
}

bool PlayerInput::OnTitleMenu()
{
    // The title's character belongs to the menu: it stands on its ledge whatever keys are down (one
    // still held from a level's ending walk among them) until a menu button makes it leap.
    const Engine::MenuSystem* menu = Engine::Application::Instance()->GetMenuSystem();
    return menu && menu->HasMainMenu();
}

} // namespace Game

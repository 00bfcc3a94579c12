#include "engine/app/GameSettings.h"

#include "engine/audio/AudioManager.h"
#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/app/MenuSystem.h"
#include "engine/window/WindowManager.h"
#include "engine/serialization/XMLSerializer.h"

#include <tinyxml2.h>

namespace Engine
{

namespace
{
MenuSystem* Menu()
{
    return Application::Instance()->GetMenuSystem();
}
} // namespace

void GameSettings::Read(const char* path)
{
    XMLSerializer reader(ISerializer::Reading);
    if (!reader.LoadFile(path))
        return;
    const tinyxml2::XMLElement* root = reader.GetElement();
    reader.ReadFloat("MasterVolume", &AudioManager::Instance()->masterVolume);

    Window* window = WindowManager::Instance()->mainWindow;
    if (window && root->FirstChildElement("Size"))
    {
        Vec2 size;
        reader.ReadVec2("Size", &size);
        if (size.x >= MinWindowSize && size.x <= MaxWindowSize && size.y >= MinWindowSize &&
            size.y <= MaxWindowSize)
            window->SetWindowed(true, size.x, size.y);
        else
            Console::Out() << "Window size " << size.x << " x " << size.y << " in " << path
                           << " is out of range: the window keeps its size\n";
    }
    bool fullscreen = false;
    reader.ReadBool("Fullscreen", &fullscreen);
    if (window && fullscreen != window->fullscreen)
        window->ToggleFullscreen();

    if (MenuSystem* menu = Menu())
    {
        uint32_t feathers = 0;
        reader.ReadUnsigned("Feethers", &feathers);
        menu->savedFeathers = feathers;
        if (root->FirstChildElement("Levels_Unlocked"))
        {
            uint32_t unlocked = 0;
            reader.ReadUnsigned("Levels_Unlocked", &unlocked);
            if (unlocked >= 1)
                menu->levelOneUnlocked = true;
            if (unlocked > 1)
                menu->levelTwoUnlocked = true;
        }
    }
}

void GameSettings::Write(const char* path)
{
    XMLSerializer writer(ISerializer::Writing);
    writer.WriteFloat("MasterVolume", &AudioManager::Instance()->masterVolume);
    const Window* window = WindowManager::Instance()->mainWindow;
    const Vec2 size = window ? Vec2{window->width, window->height} : Vec2{960.0f, 540.0f};
    writer.WriteVec2("Size", &size);
    const bool fullscreen = window && window->fullscreen;
    writer.WriteBool("Fullscreen", &fullscreen);
    const MenuSystem* menu = Menu();
    const uint32_t feathers = menu ? menu->savedFeathers : 0;
    writer.WriteUnsigned("Feethers", &feathers);
    const uint32_t unlocked =
        menu ? static_cast<uint32_t>(menu->levelOneUnlocked) + menu->levelTwoUnlocked : 0;
    writer.WriteUnsigned("Levels_Unlocked", &unlocked);
    writer.SaveFile(path);
}

} // namespace Engine

/*
 * Turns a click into quitting the game or loading a scene, optionally after a character's scripted
 * jump. Update first runs the hover step, then goes on only for a click or a leap already under
 * way. The scene file is test-read once, before the leap or the load begins. While `launching` is
 * set, each Update keeps the jump going until the character is below `changingHeight`, and then
 * the reload is requested.
 */
#include "game/frontend/LoadButton.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/core/PlayerFiles.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/Platform.h"
#include "engine/serialization/ISerializer.h"
#include "engine/serialization/XMLSerializer.h"
#include "game/frontend/MenuManager.h"
#include "game/player/PlayerController.h"

#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::LoadButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::LoadButton, Engine::TransformComp);

void LoadButton::Initialize()
{
    IButton::Initialize();
    Engine::GameObject* object =
        kokopelly.empty() ? nullptr : Engine::Scene::Instance()->FindObject(kokopelly);
    character = object ? object->GetComponent<PlayerController>() : nullptr;
    // An empty path means that no character is wanted, so only a path that leads nowhere is
    // reported.
    if (!kokopelly.empty() && !character)
        Engine::Console::Out() << "LoadButton: no character at \"" << kokopelly
                               << "\": the scene loads at once\n";
    launching = false;
}

void LoadButton::ForgetDeleted(const Engine::IBase* object)
{
    IButton::ForgetDeleted(object);
    if (OwnedBy(character, object))
    {
        character = nullptr;
        // The leap cannot go on without its character. The button waits for a new click, which
        // then loads at once.
        launching = false;
    }
}

void LoadButton::Update()
{
    Hover();
    // Once launching, no further click is needed.
    if (!launching && !Clicked())
        return;
    Engine::Application* application = Engine::Application::Instance();
    if (exit)
    {
        application->state = Engine::Application::Quit;
        return;
    }
    // Checked before anything moves: the menu stays as it is for a scene that cannot come.
    if (!launching && !SceneReadable())
        return;
    const Engine::TransformComp* body =
        character && character->owner ? character->owner->GetComponent<Engine::TransformComp>() : nullptr;
    // Without a character or its transform there is no leap. With a height of 1, a character
    // clicked at y 2 leaps, and the scene loads in the first update that finds it below 1, say at
    // 0.9; one already lower loads straight away.
    if (!character || !body || body->local.translateY < changingHeight)
    {
        Engine::Scene::Instance()->nextPath = path;
        application->state = Engine::Application::Reload;
        Menu()->SetEnabled(false);
        return;
    }
    Leap();
}

bool LoadButton::SceneReadable() const
{
    // The file is parsed only to learn whether it can be; the result is dropped, and the scene
    // itself is read later from `path`.
    Engine::XMLSerializer reader(Engine::ISerializer::Reading);
    if (!path.empty() && reader.LoadFile(Engine::PlayerFiles::ForReading(path).c_str()))
        return true;
    Engine::Console::Out() << "No valid XML format! (" << path << ")\n";
    Engine::Platform::Get().ShowMessageBox("No valid XML format!\n" + path, "ERROR",
                                           Engine::MessageBoxIcon::Error);
    return false;
}

void LoadButton::Leap()
{
    // Starting the jump and disabling the buttons happen on the first call only. This button
    // passes itself along because its own Update must keep running to carry the leap to its end.
    if (!launching)
    {
        character->StartScriptedJump();
        Menu()->DisableAllButtons(this);
    }
    character->KeepScriptedJump();
    launching = true;
}

void LoadButton::Describe(Engine::PropertyVisitor& visitor)
{
    IButton::Describe(visitor);
    visitor.Value("Path", path);
    visitor.Value("Exit", exit);
    visitor.Value("Kokopelly", kokopelly);
    visitor.Value("ChangingHeight", changingHeight);
}

void LoadButton::Deserialize(Engine::ISerializer& serializer)
{
    IButton::Deserialize(serializer);
    // Comparing a height with NaN is false every time, so the leap would never end in a load.
    if (!std::isfinite(changingHeight))
        changingHeight = 1.0f;
}

} // namespace Game

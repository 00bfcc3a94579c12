/*
 * Cycles through a list of scene paths with two arrows and loads the chosen one on a click.
 * Initialize resolves the pictures and arrows and resets the index; Update then asks ArrowTargets
 * where a click landed and either moves the index or hands the path to the scene and requests a
 * reload. Levels and textures are parallel lists read with the same index.
 */
#include "game/frontend/ArrowLevelButton.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"
#include "game/frontend/MenuManager.h"

#include <algorithm>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::ArrowLevelButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::ArrowLevelButton, Engine::TransformComp);

size_t ArrowLevelButton::Choices() const
{
    // With 5 levels and 3 pictures this gives 3; with 5 levels and no pictures, 5.
    return paths.empty() ? levels.size() : std::min(levels.size(), paths.size());
}

void ArrowLevelButton::Initialize()
{
    IButton::Initialize();
    textures.clear();
    for (const std::string& path : paths)
        textures.push_back(Engine::ResourceReference::Resolve<Engine::Texture>(path));
    arrows.Find(*this, leftArrow, rightArrow);
    if (!paths.empty() && paths.size() != levels.size())
        Engine::Console::Out() << "ArrowLevelButton: " << levels.size() << " levels but " << paths.size()
                               << " pictures: only the first " << Choices() << " can be chosen\n";
    index = 0;
}

void ArrowLevelButton::ForgetDeleted(const Engine::IBase* object)
{
    IButton::ForgetDeleted(object);
    arrows.Forget(object);
}

void ArrowLevelButton::Update()
{
    // Runs before the empty-list test so that hover feedback goes on even with nothing to choose.
    const ArrowTargets::Target target = arrows.Update(*this);
    const size_t count = Choices();
    if (target == ArrowTargets::None || count == 0)
        return;
    if (target == ArrowTargets::Self)
    {
        // As long as the lists stay as loaded, the index is in range: it starts at 0 and WrapIndex
        // keeps it below the count, which never exceeds the number of levels.
        Engine::Scene::Instance()->nextPath = levels[index];
        Engine::Application::Instance()->state = Engine::Application::Reload;
        return;
    }
    const long long step = target == ArrowTargets::RightArrow ? 1 : -1;
    index = WrapIndex(static_cast<long long>(index) + step, count);
    if (sprite && index < textures.size())
        sprite->SetTexture(textures[index]);
}

void ArrowLevelButton::Deserialize(Engine::ISerializer& serializer)
{
    IButton::Deserialize(serializer);
    serializer.ReadString("Left_Arrow", &leftArrow);
    serializer.ReadString("Right_Arrow", &rightArrow);
    serializer.ReadStringList("Levels", &levels);
    serializer.ReadStringList("Paths", &paths);
}

void ArrowLevelButton::Serialize(Engine::ISerializer& serializer)
{
    IButton::Serialize(serializer);
    serializer.WriteString("Left_Arrow", &leftArrow);
    serializer.WriteString("Right_Arrow", &rightArrow);
    serializer.WriteStringList("Levels", levels);
    serializer.WriteStringList("Paths", paths);
}

Engine::Component* ArrowLevelButton::CloneComponent()
{
    auto* copy = static_cast<ArrowLevelButton*>(Component::CloneComponent());
    if (copy)
    {
        // Only settings are copied here; Initialize resolves the arrows and textures for the clone
        // itself.
        CopyButtonStateTo(*copy);
        copy->leftArrow = leftArrow;
        copy->rightArrow = rightArrow;
        copy->levels = levels;
        copy->paths = paths;
    }
    return copy;
}

} // namespace Game

/*
 * Lets the player page through a list of levels and load the one shown. Initialize resolves one
 * texture per path and finds the arrows; each Update then asks ArrowTargets what was clicked and
 * either steps the index or requests a scene reload. Choices bounds the index, so stepping reaches
 * no level without a picture when pictures are given.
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
    const ArrowTargets::Target target = arrows.Update(*this);
    const size_t count = Choices();
    if (target == ArrowTargets::None || count == 0)
        return;
    if (target == ArrowTargets::Self)
    {
        // The index is in range here: Initialize sets it to 0, WrapIndex keeps it below the count,
        // and an empty list has returned above.
        Engine::Scene::Instance()->nextPath = levels[index];
        Engine::Application::Instance()->state = Engine::Application::Reload;
        return;
    }
    const long long step = target == ArrowTargets::RightArrow ? 1 : -1;
    // The sum is signed so that stepping left from 0 gives -1, which WrapIndex turns into the last
    // entry: 2 when there are 3.
    index = WrapIndex(static_cast<long long>(index) + step, count);
    // Without paths there are no textures, and the sprite keeps its picture while the index still
    // moves.
    if (sprite && index < textures.size())
        sprite->SetTexture(textures[index]);
}

void ArrowLevelButton::Describe(Engine::PropertyVisitor& visitor)
{
    IButton::Describe(visitor);
    visitor.Value("Left_Arrow", leftArrow);
    visitor.Value("Right_Arrow", rightArrow);
    visitor.Value("Levels", levels);
    visitor.Value("Paths", paths);
}

} // namespace Game

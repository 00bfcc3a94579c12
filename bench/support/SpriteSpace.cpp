/*
 * Builds a space of real game objects through the engine's factory. The space belongs to the scene
 * only while its objects are made and initialised, so a caller has to add it again before it can
 * be drawn.
 */
#include "bench/support/SpriteSpace.h"

#include "engine/core/Console.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/Texture.h"

namespace Bench
{

Engine::Space* BuildSpriteSpace(const char* name, const std::vector<Engine::Vec2>& places, float size,
                                Engine::Color color, bool still)
{
    Engine::Factory* factory = Engine::Factory::Instance();
    Engine::Space* space = factory->CreateSpace(name);
    Engine::Scene::Instance()->AddSpace(space);
    Engine::GameObject* eye = factory->CreateGameObject("Camera");
    space->AddChild(eye);
    factory->AddComponent<Engine::TransformComp>(eye);
    factory->AddComponent<Engine::Camera>(eye);
    // Fetched once before the loop, so that all the sprites share it.
    const auto texture = Engine::ResourceReference::Default<Engine::Texture>();
    for (const Engine::Vec2 p : places)
    {
        Engine::GameObject* object = factory->CreateGameObject("Sprite");
        space->AddChild(object);
        auto* transform = factory->AddComponent<Engine::TransformComp>(object);
        // Giving `size` for both extents keeps the sprite square: place (3, 4) with size 2 becomes
        // {3, 4, 2, 2, 0}.
        transform->local = {p.x, p.y, size, size, 0.0f};
        if (still)
            transform->SetStill(true);
        auto* sprite = factory->AddComponent<Engine::Sprite>(object);
        sprite->SetTexture(texture);
        sprite->Color = color;
    }
    space->Initialize();
    // The pointer is returned after this, so the space has to outlive its removal.
    Engine::Scene::Instance()->RemoveSpace(space);
    Engine::Console::Flush();
    return space;
}

} // namespace Bench

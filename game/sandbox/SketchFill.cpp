/*
 * Paints a physics body with sprites that copy its pose. The first Follow call that has a body, a
 * holder and quads runs Make, and later calls only move and tint what exists. The sprites and made
 * lists run in parallel: entry i of made is the quad that sprite i was built from. Once a sprite
 * exists, the quads passed to Follow are no longer read, so a changed shape does not alter its
 * fill.
 */
#include "game/sandbox/SketchFill.h"

#include "engine/core/Console.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"

#include <box2d/box2d.h>

namespace Game
{

namespace
{
constexpr const char* Mesh = "./data/Meshes/Basic.mesh";
constexpr const char* Program = "./data/Shaders/Texture_modulation.program";
} // namespace

void SketchFill::Make(Engine::GameObject* holder, const std::vector<Quad>& quads)
{
    Engine::Factory* factory = Engine::Factory::Instance();
    for (const Quad& quad : quads)
    {
        // Declared outside the try block so that the handler can destroy a half-built piece.
        Engine::GameObject* piece = nullptr;
        try
        {
            piece = factory->CreateGameObject("");
            if (!piece)
                return;
            piece->saveEnabled = false;
            auto* transform = factory->AddComponent<Engine::TransformComp>(piece);
            auto* sprite = factory->AddComponent<Engine::Sprite>(piece);
            if (!transform || !sprite)
                throw "fill components missing";
            sprite->mesh = Engine::ResourceReference::Resolve<Engine::Mesh>(Mesh);
            sprite->ProgramShader = Engine::ResourceReference::Resolve<Engine::ProgramShader>(Program);
            sprite->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(quad.texture);
            sprite->Z_Order = FillLayer;
            holder->AddChild(piece);
            piece->Initialize();
            // Both lists grow together and only after the piece is complete, which keeps their
            // indices matched. A failure ends the loop but keeps the earlier pieces; if none was
            // made, the next Follow tries again.
            sprites.push_back(sprite);
            made.push_back(quad);
        }
        catch (const char* problem)
        {
            Engine::Console::Out() << "Sketch fill not made: " << problem << '\n';
            factory->DestroyNow(piece);
            return;
        }
    }
}

void SketchFill::Follow(Engine::GameObject* holder, const b2Body* body, const std::vector<Quad>& quads,
                        bool hovered)
{
    if (!body)
        return;
    if (sprites.empty() && holder && !quads.empty())
        Make(holder, quads);
    const b2Transform& xf = body->GetTransform();
    const float angle = body->GetAngle();
    for (size_t i = 0; i < sprites.size(); ++i)
    {
        Engine::Sprite* sprite = sprites[i];
        Engine::TransformComp* transform = sprite->owner ? sprite->owner->GetComponent<Engine::TransformComp>() : nullptr;
        if (!transform)
            continue;
        const Quad& quad = made[i];
        // b2Mul rotates the centre, then adds the body's position: for a body at (3, 0) turned a
        // quarter, the centre (1, 0) lands on (3, 1).
        const b2Vec2 at = b2Mul(xf, b2Vec2(quad.centre.x, quad.centre.y));
        transform->local.translateX = at.x;
        transform->local.translateY = at.y;
        transform->local.scaleX = quad.size.x;
        transform->local.scaleY = quad.size.y;
        transform->local.rotation = angle + quad.angle;
        // Set on both outcomes, so the tint goes away once the mouse leaves.
        sprite->Color = hovered ? HoverTint : Engine::Color{1, 1, 1, 1};
    }
}

void SketchFill::Show(bool shown)
{
    // Reaches only sprites already made, so a call before the first successful Follow has no
    // effect on later ones.
    for (Engine::Sprite* sprite : sprites)
        sprite->SetEnabled(shown);
}

} // namespace Game

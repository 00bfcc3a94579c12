#include "game/sandbox/SketchFill.h"

#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpritePiece.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/UnsavedObject.h"

#include <box2d/box2d.h>

namespace Game
{

void SketchFill::Make(Engine::GameObject* holder, const std::vector<Quad>& quads)
{
    for (const Quad& quad : quads)
    {
        Engine::Sprite* sprite = Engine::SpritePiece::Make("", quad.texture, FillLayer, "Sketch fill");
        if (!sprite)
            return;
        Engine::UnsavedObject::Attach(holder, sprite);
        sprites.push_back(sprite);
        made.push_back(quad);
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
        const Quad& quad = made[i];
        const b2Vec2 at = b2Mul(xf, b2Vec2(quad.centre.x, quad.centre.y));
        if (!Engine::SpritePiece::Place(*sprite, {at.x, at.y}, quad.size, angle + quad.angle))
            continue;
        sprite->Color = hovered ? HoverTint : Engine::Color{1, 1, 1, 1};
    }
}

void SketchFill::Show(bool shown)
{
    for (Engine::Sprite* sprite : sprites)
        sprite->SetEnabled(shown);
}

} // namespace Game

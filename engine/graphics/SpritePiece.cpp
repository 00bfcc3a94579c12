/*
 * Sets up textured quads for code that manages them itself, writing straight into the sprite's
 * fields and its owner's local transform and keeping nothing between calls.
 */
#include "engine/graphics/SpritePiece.h"

#include "engine/graphics/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/objects/UnsavedObject.h"
#include "engine/resources/ResourceReference.h"

namespace Engine
{

Sprite* SpritePiece::Make(const std::string& name, const char* texture, int32_t z, const char* what)
{
    auto* sprite = UnsavedObject::Make<Sprite>(name, what);
    if (sprite)
        Dress(*sprite, texture, z);
    return sprite;
}

void SpritePiece::Dress(Sprite& sprite, const char* texture, int32_t z)
{
    sprite.mesh = ResourceReference::Resolve<Mesh>(MeshPath);
    sprite.ProgramShader = ResourceReference::Resolve<Engine::ProgramShader>(ProgramPath);
    // Null keeps whatever texture the sprite already has.
    if (texture)
        sprite.Texture = ResourceReference::Resolve<Engine::Texture>(texture);
    sprite.Z_Order = z;
}

bool SpritePiece::Place(Sprite& sprite, Vec2 centre, Vec2 size, float rotation)
{
    auto* transform = sprite.owner ? sprite.owner->GetComponent<TransformComp>() : nullptr;
    if (!transform)
        return false;
    // These are local values, so a piece under a parent is placed relative to it.
    transform->local.translateX = centre.x;
    transform->local.translateY = centre.y;
    transform->local.scaleX = size.x;
    transform->local.scaleY = size.y;
    transform->local.rotation = rotation;
    return true;
}

void SpritePiece::Fade(Sprite& sprite, float alpha)
{
    sprite.Color.a = alpha;
    // Alpha of 0 or below disables the sprite; a later positive alpha enables it again, whatever
    // had disabled it.
    sprite.SetEnabled(alpha > 0.0f);
}

void SpritePiece::DestroyOne(Sprite* piece)
{
    // Empty slots are skipped, so DestroyAll accepts a partly filled array.
    if (piece && piece->owner)
        piece->owner->Destroy();
}

} // namespace Engine

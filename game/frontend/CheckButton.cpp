#include "game/frontend/CheckButton.h"

#include "engine/graphics/Sprite.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"

namespace Game
{

void CheckButton::Initialize()
{
    IButton::Initialize();
    offTexture = Engine::ResourceReference::Resolve<Engine::Texture>(path1);
    onTexture = Engine::ResourceReference::Resolve<Engine::Texture>(path2);
}

void CheckButton::Update()
{
    Hover();
    if (!Clicked() || !TurnOver())
        return;
    ShowState();
}

void CheckButton::ShowState()
{
    if (sprite)
        sprite->SetTexture(IsOn() ? onTexture : offTexture);
}

void CheckButton::Deserialize(Engine::ISerializer& serializer)
{
    IButton::Deserialize(serializer);
    serializer.ReadString("Path1", &path1);
    serializer.ReadString("Path2", &path2);
}

void CheckButton::Serialize(Engine::ISerializer& serializer)
{
    IButton::Serialize(serializer);
    serializer.WriteString("Path1", &path1);
    serializer.WriteString("Path2", &path2);
}

void CheckButton::CopyCheckStateTo(CheckButton& copy) const
{
    CopyButtonStateTo(copy);
    copy.path1 = path1;
    copy.path2 = path2;
}

} // namespace Game

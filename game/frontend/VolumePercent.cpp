#include "game/frontend/VolumePercent.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Console.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"
#include "game/frontend/MenuManager.h"

#include <algorithm>
#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::VolumePercent, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::VolumePercent, Engine::TransformComp);

namespace
{
constexpr const char* Mesh = "./data/Meshes/Basic.mesh";
constexpr const char* Program = "./data/Shaders/Texture_modulation.program";
constexpr const char* Blank = "./data/Textures/Basic.png";
}

int VolumePercent::Percent(float volume)
{
    if (!std::isfinite(volume))
        return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f));
}

const char* VolumePercent::GlyphTexture(int glyph)
{
    static constexpr const char* Names[] = {
        "./data/Textures/Menu/Glyph_0.png", "./data/Textures/Menu/Glyph_1.png",
        "./data/Textures/Menu/Glyph_2.png", "./data/Textures/Menu/Glyph_3.png",
        "./data/Textures/Menu/Glyph_4.png", "./data/Textures/Menu/Glyph_5.png",
        "./data/Textures/Menu/Glyph_6.png", "./data/Textures/Menu/Glyph_7.png",
        "./data/Textures/Menu/Glyph_8.png", "./data/Textures/Menu/Glyph_9.png",
        "./data/Textures/Menu/Glyph_Percent.png"};
    return Names[std::clamp(glyph, 0, 10)];
}

void VolumePercent::Initialize()
{
    IButton::Initialize();
    MakeGlyphs();
    shown = -1;
    Update();
}

void VolumePercent::MakeGlyphs()
{
    if (!owner || glyphs[0])
        return;
    Engine::Factory* factory = Engine::Factory::Instance();
    int z = sprite ? sprite->Z_Order : 181;
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        Engine::GameObject* piece = nullptr;
        try
        {
            piece = factory->CreateGameObject("");
            if (!piece)
                return;
            piece->saveEnabled = false;
            auto* place = factory->AddComponent<Engine::TransformComp>(piece);
            auto* glyph = factory->AddComponent<Engine::Sprite>(piece);
            if (!place || !glyph)
                throw "glyph components missing";
            place->local = Engine::Transform2D{};
            place->local.translateX = -0.375f + 0.25f * static_cast<float>(i);
            place->local.scaleX = 0.25f;
            place->local.scaleY = 1.0f;
            glyph->Color = {1, 1, 1, 1};
            glyph->mesh = Engine::ResourceReference::Resolve<Engine::Mesh>(Mesh);
            glyph->ProgramShader = Engine::ResourceReference::Resolve<Engine::ProgramShader>(Program);
            glyph->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(i == 3 ? GlyphTexture(10) : Blank);
            glyph->Z_Order = z + 1;
            glyphs[i] = glyph;
        }
        catch (const char* problem)
        {
            Engine::Console::Out() << "Volume digit not made: " << problem << '\n';
            factory->DestroyNow(piece);
            return;
        }
        owner->AddChild(piece);
        piece->Initialize();
    }
}

void VolumePercent::Show(int percent)
{
    const int digits[3] = {percent / 100, percent / 10 % 10, percent % 10};
    for (size_t i = 0; i < 3; ++i)
    {
        Engine::Sprite* glyph = glyphs[i];
        if (!glyph)
            continue;
        // Leading zeros stay blank; the ones always show.
        const bool blank = (i == 0 && percent < 100) || (i == 1 && percent < 10);
        glyph->SetEnabled(!blank);
        if (!blank)
            glyph->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(GlyphTexture(digits[i]));
    }
    shown = percent;
}

void VolumePercent::Update()
{
    if (!Engine::AudioManager::Exists())
        return;
    const Engine::AudioManager* audio = Engine::AudioManager::Instance();
    const int percent = Percent(controllingType == 1 ? audio->masterVolume : audio->sfxVolume);
    if (percent != shown)
        Show(percent);
}

void VolumePercent::Shutdown()
{
    for (Engine::Sprite* glyph : glyphs)
        if (glyph && glyph->owner)
            glyph->owner->Destroy();
    glyphs.fill(nullptr);
    IButton::Shutdown();
}

void VolumePercent::ForgetDeleted(const Engine::IBase* object)
{
    IButton::ForgetDeleted(object);
    for (Engine::Sprite*& glyph : glyphs)
        if (OwnedBy(glyph, object))
            glyph = nullptr;
}

void VolumePercent::Deserialize(Engine::ISerializer& serializer)
{
    IButton::Deserialize(serializer);
    serializer.ReadUnsigned("ControllingType", &controllingType);
}

void VolumePercent::Serialize(Engine::ISerializer& serializer)
{
    IButton::Serialize(serializer);
    serializer.WriteUnsigned("ControllingType", &controllingType);
}

Engine::Component* VolumePercent::CloneComponent()
{
    auto* copy = static_cast<VolumePercent*>(Component::CloneComponent());
    if (copy)
    {
        CopyButtonStateTo(*copy);
        copy->controllingType = controllingType;
    }
    return copy;
}

} // namespace Game

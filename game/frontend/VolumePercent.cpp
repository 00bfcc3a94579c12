/*
 * Shows one of the two audio volumes as a percentage on four child sprites: three digits and a
 * percent sign. Update reads the volume and redraws when the rounded percent differs from `shown`.
 * Initialize makes the sprites first and then resets `shown` to force the first drawing.
 */
#include "game/frontend/VolumePercent.h"

#include "engine/audio/AudioManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpritePiece.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/objects/UnsavedObject.h"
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
constexpr const char* Blank = Engine::Sprite::DefaultTexturePath;
}

int VolumePercent::Percent(float volume)
{
    // NaN and infinity give 0; an infinite volume is not clamped to 100.
    if (!std::isfinite(volume))
        return 0;
    // Rounds to the nearest percent after clamping: 0.994 gives 99, 0.996 gives 100 and 1.1 gives
    // 100.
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
    // Codes outside the table take the nearest end: -1 gives the digit 0 and 11 gives the percent
    // sign.
    return Names[std::clamp(glyph, 0, 10)];
}

void VolumePercent::Initialize()
{
    IButton::Initialize();
    MakeGlyphs();
    // No percent is negative, so the Update below is sure to draw.
    shown = -1;
    Update();
}

void VolumePercent::MakeGlyphs()
{
    // Glyphs that already exist are kept, so a repeated Initialize does not add a second set.
    if (!owner || glyphs[0])
        return;
    int z = sprite ? sprite->Z_Order : 181;
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        Engine::Sprite* glyph =
            Engine::SpritePiece::Make("", i == 3 ? GlyphTexture(10) : Blank, z + 1, "Volume digit");
        if (!glyph)
            return;
        // Centres at -0.375, -0.125, 0.125 and 0.375, each a quarter wide, fill the object from
        // edge to edge.
        Engine::SpritePiece::Place(*glyph, {-0.375f + 0.25f * static_cast<float>(i), 0.0f}, {0.25f, 1.0f});
        glyphs[i] = glyph;
        Engine::UnsavedObject::Attach(owner, glyph);
    }
}

void VolumePercent::Show(int percent)
{
    // 75 splits into 0, 7, 5 and leaves the hundreds blank; 100 splits into 1, 0, 0 and shows all
    // three. The percent sign at index 3 is left as MakeGlyphs set it.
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
    const Engine::AudioManager* audio = Engine::AudioManager::Instance();
    // Any type other than 1 reads the effects volume.
    const int percent = Percent(controllingType == 1 ? audio->masterVolume : audio->sfxVolume);
    if (percent != shown)
        Show(percent);
}

void VolumePercent::Shutdown()
{
    // The glyphs are destroyed before the base class shuts down.
    Engine::SpritePiece::DestroyAll(glyphs);
    IButton::Shutdown();
}

void VolumePercent::ForgetDeleted(const Engine::IBase* object)
{
    IButton::ForgetDeleted(object);
    for (Engine::Sprite*& glyph : glyphs)
        if (OwnedBy(glyph, object))
            glyph = nullptr;
}

void VolumePercent::Describe(Engine::PropertyVisitor& visitor)
{
    IButton::Describe(visitor);
    visitor.Value("ControllingType", controllingType);
}

} // namespace Game

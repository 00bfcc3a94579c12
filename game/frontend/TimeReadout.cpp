/*
 * Turns a time in seconds into eight glyph codes and draws them on sprites laid side by side under
 * a holder object. Hundredths does the rounding and limiting, and the digits, the text and the
 * change check all start from it. Make has to run before Show or SetShown can have an effect,
 * since both skip empty sprite slots. The last drawn value stays in shownHundredths, where -1
 * means that nothing has been drawn yet.
 */
#include "game/frontend/TimeReadout.h"

#include "engine/core/Console.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "game/frontend/VolumePercent.h"

#include <algorithm>
#include <cmath>

namespace Game
{

namespace
{
constexpr const char* Mesh = "./data/Meshes/Basic.mesh";
constexpr const char* Program = "./data/Shaders/Texture_modulation.program";
constexpr const char* BlankTexture = "./data/Textures/Basic.png";
// 99 minutes 59 seconds are 5999 seconds, so the limit is 599999 hundredths. At 100 minutes the
// leading digit in Glyphs would become 10, which is the code of Colon.
constexpr int MostHundredths = ((99 * 60) + 59) * 100 + 99;

int Hundredths(float seconds)
{
    // NaN and both infinities read as 0 here, so an infinite time does not show as the longest
    // one. The cast to int below needs a finite value.
    if (!std::isfinite(seconds) || seconds <= 0.0f)
        return 0;
    // The small addition makes up for floats lying just under a whole hundredth: 0.29f times 100
    // is about 28.9999992, which would floor to 28 instead of 29.
    const double hundredths = std::floor(static_cast<double>(seconds) * 100.0 + 1e-6);
    // The limit is applied while the value is still a double, because converting a huge time to
    // int first would be undefined.
    return static_cast<int>(std::min(hundredths, static_cast<double>(MostHundredths)));
}
} // namespace

std::array<int, TimeReadout::GlyphCount> TimeReadout::Glyphs(float seconds)
{
    const int all = Hundredths(seconds);
    // For 83.5 seconds `all` is 8350, giving minutes 1, secs 23 and cents 50, so the glyphs are
    // Blank, 1, Colon, 2, 3, Dot, 5, 0.
    const int minutes = all / 6000;
    const int secs = all / 100 % 60;
    const int cents = all % 100;
    return {minutes >= 10 ? minutes / 10 : Blank, minutes % 10, Colon, secs / 10, secs % 10, Dot, cents / 10,
            cents % 10};
}

std::string TimeReadout::Text(float seconds)
{
    std::string text;
    for (const int glyph : Glyphs(seconds))
        if (glyph == Colon)
            text += ':';
        else if (glyph == Dot)
            text += '.';
        else if (glyph != Blank)
            text += static_cast<char>('0' + glyph);
    return text;
}

const char* TimeReadout::Texture(int glyph)
{
    // Colon has to be caught before the call to VolumePercent::GlyphTexture, where code 10 is the
    // percent sign.
    if (glyph == Colon)
        return "./data/Textures/Menu/Glyph_Colon.png";
    if (glyph == Dot)
        return "./data/Textures/Menu/Glyph_Dot.png";
    // GlyphTexture clamps its argument, so without this test Blank (-1) would come back as the
    // digit 0.
    if (glyph < 0 || glyph > 9)
        return nullptr;
    return VolumePercent::GlyphTexture(glyph);
}

void TimeReadout::Make(Engine::GameObject& holder, float left, float width, int z)
{
    if (Made())
        return;
    Engine::Factory* factory = Engine::Factory::Instance();
    for (size_t i = 0; i < GlyphCount; ++i)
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
            // The throw leads to the catch below, which destroys the piece before it has joined
            // the holder and before sprites[i] points into it.
            if (!place || !glyph)
                throw "glyph components missing";
            place->local = Engine::Transform2D{};
            // Places are glyph centres. With left -0.5 and width 1/8 they run from -0.4375 to
            // 0.4375 and fill the holder exactly.
            place->local.translateX = left + width * (static_cast<float>(i) + 0.5f);
            place->local.scaleX = width;
            place->local.scaleY = 1.0f;
            glyph->Color = {1, 1, 1, 1};
            glyph->mesh = Engine::ResourceReference::Resolve<Engine::Mesh>(Mesh);
            glyph->ProgramShader = Engine::ResourceReference::Resolve<Engine::ProgramShader>(Program);
            glyph->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(BlankTexture);
            glyph->Z_Order = z;
            sprites[i] = glyph;
        }
        catch (const char* problem)
        {
            Engine::Console::Out() << "Time glyph not made: " << problem << '\n';
            factory->DestroyNow(piece);
            return;
        }
        holder.AddChild(piece);
        piece->name = holder.name + "_Time" + std::to_string(i);
        piece->Initialize();
    }
    // Hundredths never returns -1, so the first Show after this sets the textures whatever its
    // time is.
    shownHundredths = -1;
}

void TimeReadout::Show(float seconds, float red, float green, float blue)
{
    const int hundredths = Hundredths(seconds);
    const std::array<int, GlyphCount> glyphs = Glyphs(seconds);
    for (size_t i = 0; i < GlyphCount; ++i)
    {
        Engine::Sprite* sprite = sprites[i];
        if (!sprite)
            continue;
        // The colour is set ahead of the unchanged-time test, so the same time can still be
        // recoloured.
        sprite->Color = {red, green, blue, 1.0f};
        if (hundredths == shownHundredths)
            continue;
        const char* texture = Texture(glyphs[i]);
        // A Blank glyph has no texture and is switched off; the others follow `shown`, so calling
        // Show on a hidden readout does not reveal it.
        sprite->SetEnabled(shown && texture);
        if (texture)
            sprite->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(texture);
    }
    shownHundredths = hundredths;
}

void TimeReadout::SetShown(bool value)
{
    shown = value;
    const int hundredths = shownHundredths;
    // The glyphs are rebuilt from the last drawn time just to learn which are Blank. Before the
    // first Show the value is -1: it is raised to 0 for the lookup, and the test below keeps the
    // sprites off.
    const std::array<int, GlyphCount> glyphs = Glyphs(static_cast<float>(std::max(0, hundredths)) / 100.0f);
    for (size_t i = 0; i < GlyphCount; ++i)
        if (sprites[i])
            sprites[i]->SetEnabled(shown && hundredths >= 0 && Texture(glyphs[i]));
}

void TimeReadout::Forget(const Engine::IBase* object)
{
    // Deleting either the sprite or its object clears the slot. The test reads sprite->owner, so
    // it must run while the sprite still exists.
    for (Engine::Sprite*& sprite : sprites)
        if (sprite && (object == sprite || object == sprite->owner))
            sprite = nullptr;
}

void TimeReadout::Destroy()
{
    for (Engine::Sprite*& sprite : sprites)
    {
        // Destroying the owning object takes the glyph away as a whole; clearing the slots then
        // makes Made() false, so Make can build a new set.
        if (sprite && sprite->owner)
            sprite->owner->Destroy();
        sprite = nullptr;
    }
    shownHundredths = -1;
}

} // namespace Game

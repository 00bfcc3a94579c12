/*
 * Checks single sprites by their settings and by the pixels they leave: default resources, levels,
 * tint, blending, the part of the screen they cover and the sampling at their edges. Most scenes
 * follow one path: build a space with a camera, add sprites, initialise, change settings, render,
 * then compare pixels with values worked out by hand. A pixel is the 0 to 1 result times 255,
 * compared with a small tolerance.
 */
#include "support/GLSceneTest.h"

#include "engine/core/Console.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Space.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/XMLSerializer.h"

using namespace Engine;

namespace Testing
{

class SpriteTest : public GLSceneTest
{
  protected:
    // Wraps the keys in a root element so that any number of them, even none, forms one document.
    // ASSERT_TRUE returns from the function it stands in, which is why this helper is void.
    void Read(Sprite& sprite, const std::string& keys)
    {
        const std::string text = "<root>" + keys + "</root>";
        XMLSerializer reader(ISerializer::Reading);
        ASSERT_TRUE(reader.LoadText(text.c_str(), text.size()));
        sprite.Deserialize(reader);
    }
};

TEST_F(SpriteTest, SpritesFromFilesAndFromCodeGetTheirDefaults)
{
    Space* space = AddSpace("Space_1");
    auto* read = Factory::Instance()->AddComponent<Sprite>(AddObject(space, "Read"));
    Read(*read, "");
    auto* missing = Factory::Instance()->AddComponent<Sprite>(AddObject(space, "Missing"));
    Console::BeginCapture();
    Read(*missing,
         "<Texture value=\"./data/Textures/Nowhere.png\"/><ProgramShader value=\"./Nowhere.program\"/>");
    Console::EndCapture();
    auto* coded = Factory::Instance()->AddComponent<Sprite>(AddObject(space, "Coded"));
    space->Initialize();
    // Having been read is what decides the default program, not whether the keys were there: the
    // empty file and the one with unknown names both end with Basic.program, while the sprite made
    // in code gets another.
    for (const Sprite* sprite : {read, missing})
    {
        EXPECT_EQ(sprite->Texture.lock()->name, "./data/Textures/Basic.png") << sprite->owner->name;
        EXPECT_EQ(sprite->ProgramShader.lock()->name, "./data/Shaders/Basic.program") << sprite->owner->name;
        EXPECT_EQ(sprite->GetMesh()->name, "./data/Meshes/Basic.mesh");
    }
    EXPECT_EQ(coded->Texture.lock()->name, "./data/Textures/Basic.png");
    EXPECT_EQ(coded->ProgramShader.lock()->name, "./data/Shaders/Texture_modulation.program");
}

TEST_F(SpriteTest, LevelsDefaultsLeaveTheTextureAsItIsAndTheParametersAdjustIt)
{
    struct Case
    {
        const char* name;
        // The x parts set the input range and the y parts the output range. The grey is 128 / 255
        // = 0.502. Ganma 2 takes its square root, 0.708, which is 181. An output black of 0.2
        // gives 0.2 + 0.8 * 0.502 = 0.602, which is 153. An input white of 0.5 pushes it past 1,
        // held at 255.
        Vec2 whites, blacks;
        float ganma;
        int expected;
    };
    const Case cases[] = {
        {"defaults", {1, 1}, {0, 0}, 1.0f, 128},
        {"input black point at the grey", {1, 1}, {0.5f, 0}, 1.0f, 0},
        {"input white point at the grey", {0.5f, 1}, {0, 0}, 1.0f, 255},
        {"ganma 2 lifts the midtones", {1, 1}, {0, 0}, 2.0f, 181},
        {"output range 0.2 to 1", {1, 1}, {0, 0.2f}, 1.0f, 153},
    };
    const char* programs[] = {"./data/Shaders/Texture_modulation.program", "./data/Shaders/Basic.program"};
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    Sprite* sprite = AddSprite(space, "Grey", {0, 0, 1, 1, 0}, {1, 1, 1, 1});
    sprite->SetTexture(ResourceReference::Resolve<Texture>(SolidTexture("grey", {128, 128, 128, 255})));
    space->Initialize();
    for (const char* program : programs)
    {
        sprite->SetProgram(ResourceReference::Cached<ProgramShader>(program));
        for (const Case& c : cases)
        {
            sprite->Whites = c.whites;
            sprite->Blacks = c.blacks;
            sprite->Ganma = c.ganma;
            RenderFrame();
            RenderFrame();
            EXPECT_TRUE(PixelNear(ScenePixel(480, 270), {c.expected, c.expected, c.expected, 255}))
                << program << ": " << c.name;
        }
    }
}

TEST_F(SpriteTest, ColourTintsAndASpriteWithoutItsProgramDrawsNothing)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    AddSprite(space, "Tinted", {-1, 0, 1, 1, 0}, {1.0f, 0.5f, 0.0f, 1.0f});
    Sprite* orphan = AddSprite(space, "Orphan", {1, 0, 1, 1, 0}, {1, 1, 1, 1});
    space->Initialize();
    // The program is taken away after Initialize, because a sprite without one is given its
    // default there and would be drawn.
    orphan->ProgramShader.reset();
    RenderFrame();
    RenderFrame();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-1, 0), {255, 128, 0, 255}));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1, 0), {0, 0, 0, 255}));
}

TEST_F(SpriteTest, TheScreenWindowOfASpriteCoversWhatItShowsInTheRenderTarget)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    Sprite* half = AddSprite(space, "Half", {0, 0, 4.8f, 2.7f, 0}, {1, 1, 1, 1});
    space->Initialize();
    Vec2 start;
    Vec2 end;
    half->GetScreenUVWindow(start, end);
    // The start is the top left corner and the end the bottom right, with v growing upwards: the
    // left edge gives -2.4 / 9.6 + 0.5 = 0.25 and the top edge 1.35 / 5.4 + 0.5 = 0.75.
    EXPECT_NEAR(start.x, 0.25f, 1e-5f);
    EXPECT_NEAR(start.y, 0.75f, 1e-5f);
    EXPECT_NEAR(end.x, 0.75f, 1e-5f);
    EXPECT_NEAR(end.y, 0.25f, 1e-5f);
}

TEST_F(SpriteTest, TheScreenWindowOfARectangleOfTheObjectFollowsItsPlaceAndScale)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    Sprite* sprite = AddSprite(space, "Stretched", {1.0f, 0.5f, 2.0f, 1.0f, 0}, {1, 1, 1, 1});
    space->Initialize();
    // The rectangle (0, -0.5) to (1.2, 0.5), scaled by (2, 1) and moved by (1, 0.5): world x from 1 to
    // 3.4 and y from 0 to 1, on a view of 9.6 x 5.4 units around the origin.
    Vec2 start;
    Vec2 end;
    // The corners go in as lower left and upper right, but the window comes out from top to
    // bottom, so start.y belongs to world y = 1 and end.y to y = 0.
    sprite->GetScreenUVWindow(start, end, {0.0f, -0.5f}, {1.2f, 0.5f});
    EXPECT_NEAR(start.x, 1.0f / 9.6f + 0.5f, 1e-5f);
    EXPECT_NEAR(start.y, 1.0f / 5.4f + 0.5f, 1e-5f);
    EXPECT_NEAR(end.x, 3.4f / 9.6f + 0.5f, 1e-5f);
    EXPECT_NEAR(end.y, 0.5f, 1e-5f);
}

TEST_F(SpriteTest, ConsecutiveSpritesSharingStateDrawAsIfEachBoundItsOwn)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    const auto red = ResourceReference::Resolve<Texture>(SolidTexture("red", {255, 0, 0, 255}));
    const auto green = ResourceReference::Resolve<Texture>(SolidTexture("green", {0, 255, 0, 255}));
    const auto plain = ResourceReference::Cached<ProgramShader>("./data/Shaders/Texture.program");
    // Each row changes part of the state the row before it left behind. Half-transparent red over
    // grey gives 0.5 * 255 + 0.5 * 51 = 153, and its alpha 0.25 + 0.5 = 0.75, or 191. The plain
    // program ignores the colour, so a black tint still shows green. Additive half green gives
    // 127.5 + 51, about 179.
    struct Case
    {
        std::shared_ptr<Texture> texture;
        bool plainProgram;
        bool additive;
        Color color;
        Pixel expected;
    };
    // Drawn left to right in this order over a grey backdrop of (0.2, 0.2, 0.2).
    const Case cases[] = {
        {red, false, false, {1, 1, 1, 1}, {255, 0, 0, 255}},
        {red, false, false, {1, 1, 1, 0.5f}, {153, 26, 26, 191}},
        {green, false, false, {1, 1, 1, 1}, {0, 255, 0, 255}},
        {green, true, false, {0, 0, 0, 1}, {0, 255, 0, 255}},
        {green, false, true, {0.5f, 0.5f, 0.5f, 1}, {51, 179, 51, 255}},
        {red, false, false, {1, 1, 1, 1}, {255, 0, 0, 255}},
        {red, true, true, {1, 1, 1, 1}, {255, 51, 51, 255}},
    };
    AddSprite(space, "Backdrop", {0, 0, 9.6f, 5.4f, 0}, {0.2f, 0.2f, 0.2f, 1}, -1);
    // The index serves as Z_Order too, so the rows are drawn in table order; at one unit apart and
    // 0.8 wide they do not overlap.
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const std::string name = std::to_string(i);
        Sprite* sprite = AddSprite(space, name, {-3.0f + static_cast<float>(i), 0, 0.8f, 0.8f, 0}, c.color,
                                   static_cast<int>(i));
        sprite->SetTexture(c.texture);
        if (c.plainProgram)
            sprite->SetProgram(plain);
        if (c.additive)
            sprite->SrcRGB = sprite->DstRGB = sprite->SrcAlpha = sprite->DstAlpha = 1;
    }
    space->Initialize();
    RenderFrame();
    RenderFrame();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-3.0f + static_cast<float>(i), 0), cases[i].expected, 3))
            << "sprite " << i;
}

} // namespace Testing

namespace Testing
{

TEST_F(SpriteTest, QuadEdgesOnPixelCentresNeverSampleTheBorder)
{
    // A fully transparent sprite over white: its edges lie exactly on pixel centres (100 pixels per
    // unit, pixel centres at 0.005 + k / 100), where texture coordinates reach exactly 0 and 1.
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    AddSprite(space, "Backdrop", {0, 0, 9.6f, 5.4f, 0}, {1, 1, 1, 1}, -1);
    Sprite* clear = AddSprite(space, "Clear", {0.005f, 0.005f, 1.0f, 1.0f, 0}, {1, 1, 1, 1}, 5);
    clear->SetTexture(ResourceReference::Resolve<Texture>(SolidTexture("clear", {0, 0, 0, 0})));
    space->Initialize();
    for (const char* program : {"./data/Shaders/Texture_modulation.program", "./data/Shaders/Basic.program",
                                "./data/Shaders/Texture.program"})
    {
        clear->SetProgram(ResourceReference::Cached<ProgramShader>(program));
        RenderFrame();
        RenderFrame();
        int dark = 0;
        // The edges at -0.495 and 0.505 fall on the centres of columns 430 and 530. The scanned
        // square reaches at least one pixel beyond the sprite on each side, so its whole outline
        // is looked at.
        for (int y = 218; y <= 322; ++y)
            for (int x = 428; x <= 532; ++x)
                dark += PixelNear(ScenePixel(x, y), {255, 255, 255, 255}) ? 0 : 1;
        EXPECT_EQ(dark, 0) << program << ": pixels darkened by the texture's black border";
    }
}

} // namespace Testing

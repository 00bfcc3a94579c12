/*
 * Checks a sprite whose program combines its own colour with the scene already drawn beneath it.
 * Most tests put it across the border between a red and a white ground, so one frame shows the
 * result over both colours, and points outside it show that the scene there is kept. The graphics
 * manager's counters tell how much of the scene was copied in the last frame for the sprite to
 * read. Further tests cover the single pass used when the program reads nothing of the scene, and
 * the keys the sprite is stored under.
 */
#include "support/GLSceneTest.h"

#include "InstancedDrawCounter.h"

#include "engine/graphics/ComplexSprite.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/XMLSerializer.h"

#include <cstring>

using namespace Engine;

namespace Testing
{

namespace
{
constexpr Pixel Red{255, 0, 0, 255};
constexpr Pixel White{255, 255, 255, 255};

// One program and sprite colour, with the window colours expected over each half of the ground.
struct CombineCase
{
    const char* program;
    Pixel sprite;
    Pixel overRed;
    Pixel overWhite;
};
} // namespace

class ComplexSpriteTest : public GLSceneTest
{
  protected:
    void SetUp() override
    {
        GLSceneTest::SetUp();
        space = AddSpace("Space_1");
        AddCamera(space);
    }

    /// Red left of x = 0 and white right of it, each 4 wide and 3 high.
    void AddRedAndWhiteGround()
    {
        AddSprite(space, "Red", {-2.0f, 0.0f, 4.0f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
        AddSprite(space, "White", {2.0f, 0.0f, 4.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    }

    /// A complex sprite over the border between the two halves, drawn after them.
    ComplexSprite* AddComplex(const std::string& program, Pixel color,
                              const Transform2D& local = {0, 0, 2, 1, 0})
    {
        // The default transform covers x from -1 to 1 and y from -0.5 to 0.5, half over red and
        // half over white. The object isn't initialised here: added to a space that already is, it
        // needs its own Initialize call.
        GameObject* object = AddObject(space, "Complex", local);
        auto* sprite = Factory::Instance()->AddComponent<ComplexSprite>(object);
        // One file per colour: a texture path is cached with the pixels it was first loaded with.
        const std::string name = "complex_" + std::to_string(color[0]) + "_" + std::to_string(color[1]) +
                                 "_" + std::to_string(color[2]);
        sprite->SetTexture(ResourceReference::Resolve<Texture>(SolidTexture(name, color)));
        sprite->SetProgram(ResourceReference::CachedOrLoaded<ProgramShader>(program));
        // The ground sprites are added without an order, and the sprite must come after them: it
        // can combine just with what has been drawn before it.
        sprite->SetZOrder(1);
        return sprite;
    }

    // Renders twice, because a viewport is first cleared in the frame after it is loaded, so the
    // second frame is the one to read.
    void RenderClean()
    {
        RenderFrame();
        RenderFrame();
    }

    Space* space = nullptr;
};

TEST_F(ComplexSpriteTest, ItCombinesWithWhatLiesUnderIt)
{
    // Multiplying grey 128 with red gives 128 * 255 / 255 = 128 in red and 0 elsewhere. Screen is
    // 1 - (1 - a) * (1 - b) for each channel: blue over red gives full red and full blue, and over
    // white everything stays at 255.
    const CombineCase cases[] = {
        {"./data/Shaders/ComplexMultiply.program",
         {128, 128, 128, 255},
         {128, 0, 0, 255},
         {128, 128, 128, 255}},
        {"./data/Shaders/ComplexScreen.program", {0, 0, 255, 255}, {255, 0, 255, 255}, {255, 255, 255, 255}},
    };
    AddRedAndWhiteGround();
    space->Initialize();
    for (const CombineCase& c : cases)
    {
        ComplexSprite* sprite = AddComplex(c.program, c.sprite);
        // The space was initialised before the loop, so the new object has to be initialised by
        // itself.
        sprite->owner->Initialize();
        RenderClean();
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-0.5f, 0.0f), c.overRed)) << c.program << " over red";
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.5f, 0.0f), c.overWhite)) << c.program << " over white";
        // The sprite ends at y = 0.5 and x = 1, so this point and the one at x = 1.5 below are
        // bare ground.
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-0.5f, 0.75f), Red))
            << c.program << ": above it the scene is as it was";
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1.5f, 0.0f), White)) << c.program << ": beside it too";
        // Removed before the next case, or the next sprite would combine with this one's result
        // instead of the ground.
        sprite->owner->Destroy();
        Factory::Instance()->Update();
    }
}

TEST_F(ComplexSpriteTest, WhatIsDrawnAfterItLandsInTheSceneOnTop)
{
    AddRedAndWhiteGround();
    AddComplex("./data/Shaders/ComplexMultiply.program", {128, 128, 128, 255});
    // Order 2 puts it after the complex sprite. It covers x from 0.3 to 0.7, so the point at 0.8
    // below still shows the multiplied white.
    AddSprite(space, "OnTop", {0.5f, 0.0f, 0.4f, 0.4f, 0.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, 2);
    space->Initialize();
    RenderClean();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.5f, 0.0f), {0, 0, 255, 255}))
        << "the scene target stays bound";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.8f, 0.0f), {128, 128, 128, 255}));
}

TEST_F(ComplexSpriteTest, OnlyTheWindowUnderItIsCopiedForItToRead)
{
    AddRedAndWhiteGround();
    ComplexSprite* sprite = AddComplex("./data/Shaders/ComplexMultiply.program", {128, 128, 128, 255});
    space->Initialize();
    GraphicsManager* graphics = GraphicsManager::Instance();
    InstancedDrawCounter counter;
    // The first frame stays outside the count, as loading has its effects there.
    RenderFrame();
    counter.Begin();
    RenderFrame();
    // Two ground quads and two passes of the sprite, each of two triangles, make 8. A copy drawn
    // as a full-screen quad would add to that.
    EXPECT_EQ(counter.End(), 2u * 2u + 2u * 2u)
        << "the ground, the sprite's two passes, and no full-screen copy";
    EXPECT_FALSE(graphics->DrewThroughTarget());
    EXPECT_EQ(graphics->SceneSnapshots(), 1u);
    // 2 x 1 world units are 200 x 100 pixels; a pixel of slack on each side.
    EXPECT_LE(graphics->SnapshotPixels(), 204u * 104u) << "only the rectangle under it";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-0.5f, 0.0f), {128, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.5f, 0.0f), {128, 128, 128, 255}));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-0.5f, 0.75f), Red));

    // Far outside the view, so there is nothing under the sprite to copy and the ground must come
    // back untouched.
    sprite->transform->local.translateX = 30.0f;
    RenderFrame();
    EXPECT_EQ(graphics->SceneSnapshots(), 0u) << "out of view, it reads nothing";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-0.5f, 0.0f), Red));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.5f, 0.0f), White));
}

TEST_F(ComplexSpriteTest, ACentredSpriteOfHalfTheWindowCoversTheMiddleOfTheTarget)
{
    ComplexSprite* sprite =
        AddComplex("./data/Shaders/ComplexMultiply.program", White, {0, 0, 4.8f, 2.7f, 0});
    space->Initialize();
    Vec2 start;
    Vec2 end;
    // The sprite is 4.8 of 9.6 units wide and centred, so it spans 0.25 to 0.75 of the target, and
    // the same holds for its height. The start has the larger y: the window runs from the top left
    // corner to the bottom right one, with y counted upwards.
    sprite->GetScreenUVWindow(start, end);
    EXPECT_NEAR(start.x, 0.25f, 1e-5f);
    EXPECT_NEAR(start.y, 0.75f, 1e-5f);
    EXPECT_NEAR(end.x, 0.75f, 1e-5f);
    EXPECT_NEAR(end.y, 0.25f, 1e-5f);
}

TEST_F(ComplexSpriteTest, WithoutItsBlendProgramItDrawsNothingAtAll)
{
    AddRedAndWhiteGround();
    ComplexSprite* sprite = AddComplex("./data/Shaders/ComplexMultiply.program", {0, 0, 0, 255});
    space->Initialize();
    ASSERT_FALSE(sprite->blendProgram.expired()) << "taken from the cache or loaded at initialisation";
    // Dropped after Initialize, since that is what fetches it. The sprite is black, so any
    // multiplying that still took place would turn the ground black.
    sprite->blendProgram.reset();
    RenderClean();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-0.5f, 0.0f), Red))
        << "not even the first pass reaches the scene";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.5f, 0.0f), White));
}

TEST_F(ComplexSpriteTest, ItsKeysAreTheBlendModeThenTheSpriteKeysInAGroup)
{
    const std::string texture = SolidTexture("complex", White);
    // These values differ from the multiply program and the settings the sprite is made with, so
    // finding them afterwards proves that they came from the text.
    const std::string xml = "<Engine::ComplexSprite><AdvancedBlendMode value=\"3\"/><Sprite>"
                            "<Color r=\"0.5\" g=\"1\" b=\"1\" a=\"1\"/><Z_Order value=\"4\"/>"
                            "<Ganma value=\"2.0\"/><Texture value=\"" +
                            texture +
                            "\"/><ProgramShader value=\"./data/Shaders/ComplexScreen.program\"/></Sprite>"
                            "</Engine::ComplexSprite>";
    ComplexSprite* sprite = AddComplex("./data/Shaders/ComplexMultiply.program", White);
    XMLSerializer reader(ISerializer::Reading);
    ASSERT_TRUE(reader.LoadText(xml.c_str(), xml.size()));
    sprite->Deserialize(reader);
    EXPECT_EQ(sprite->AdvancedBlendMode, 3);
    EXPECT_EQ(sprite->Z_Order, 4);
    EXPECT_FLOAT_EQ(sprite->Color.r, 0.5f);
    EXPECT_FLOAT_EQ(sprite->Ganma, 2.0f);
    ASSERT_FALSE(sprite->Texture.expired());
    EXPECT_EQ(sprite->Texture.lock()->name, texture);
    EXPECT_EQ(sprite->ProgramShader.lock()->name, "./data/Shaders/ComplexScreen.program");

    XMLSerializer writer(ISerializer::Writing);
    sprite->Serialize(writer);
    const std::string written = writer.ToText();
    const size_t mode = written.find("<AdvancedBlendMode value=\"3\"/>");
    const size_t group = written.find("<Sprite>");
    ASSERT_NE(mode, std::string::npos) << written;
    ASSERT_NE(group, std::string::npos) << written;
    EXPECT_LT(mode, group) << "the blend mode comes first";
    // The search starts at the group's opening tag, so a key written ahead of the group wouldn't
    // be found.
    EXPECT_NE(written.find("<Ganma value=\"2.000000\"/>", group), std::string::npos)
        << "sprite keys inside the group";

    // The written text is read into a second sprite, which shows that the writer's output is what
    // the reader expects.
    ComplexSprite* copy = AddComplex("./data/Shaders/ComplexMultiply.program", White);
    XMLSerializer reread(ISerializer::Reading);
    ASSERT_TRUE(reread.LoadText(written.c_str(), written.size()));
    copy->Deserialize(reread);
    EXPECT_EQ(copy->AdvancedBlendMode, 3);
    EXPECT_FLOAT_EQ(copy->Ganma, 2.0f);
    // Both hold the very same program object, not two loaded from one path.
    EXPECT_EQ(copy->ProgramShader.lock(), sprite->ProgramShader.lock());
}

TEST_F(ComplexSpriteTest, OfTheUsualLookItIsDrawnInOnePassThatGivesWhatTheTwoWould)
{
    AddRedAndWhiteGround();
    // A see-through tint of the usual look: its program reads nothing of the scene.
    ComplexSprite* sprite = AddComplex("./data/Shaders/Texture_modulation.program", {40, 200, 90, 255});
    // The alpha of 0.45 lets the ground show through, so the blending with it has to match between
    // the two ways as well.
    sprite->Color = {1.0f, 1.0f, 1.0f, 0.45f};
    space->Initialize();
    GraphicsManager* graphics = GraphicsManager::Instance();
    // With the batch off everything is drawn the plain way: here, through the second target and back.
    graphics->Batch().SetEnabled(false);
    RenderClean();
    // These pixels are the reference: they are read while the batch is off and compared with the
    // frames drawn once it is on again.
    const Pixel twoPassesOverRed = WindowPixelAtWorld(-0.5f, 0.0f);
    const Pixel twoPassesOverWhite = WindowPixelAtWorld(0.5f, 0.0f);
    graphics->Batch().SetEnabled(true);
    RenderClean();
    EXPECT_EQ(graphics->SceneSnapshots(), 0u) << "nothing of the scene is copied for it to read";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-0.5f, 0.0f), twoPassesOverRed));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.5f, 0.0f), twoPassesOverWhite));
    // The tint shows: neither half is left as it was.
    EXPECT_FALSE(PixelNear(twoPassesOverRed, Red, 8));
    EXPECT_FALSE(PixelNear(twoPassesOverWhite, White, 8));
}

} // namespace Testing

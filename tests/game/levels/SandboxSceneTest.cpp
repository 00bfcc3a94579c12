/*
 * Plays the shipped sandbox scene with a real GL context and checks the scene's objects as well as
 * the pixels that reach the window. The fixture turns frame capture on, loads the scene and runs
 * one frame, so a test begins with a picture to read. The tests then draw strokes, press keys and
 * move the mouse, step frames, and compare bodies, sprites and transforms with colours sampled
 * from the captured picture. A sample is only as fresh as the last Frame call, so the position of
 * a falling body has to be read after that call, not before it.
 */
#include "../sandbox/SandboxFixture.h"

#include "engine/core/KeyCodes.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DebugLines.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/logic/LogicComp.h"
#include "engine/physics/Chain.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerController.h"
#include "game/sandbox/PhysicBoxComp.h"
#include "game/sandbox/PhysicChainComp.h"
#include "game/sandbox/PhysicJointComp.h"
#include "game/sandbox/PhysicCircleComp.h"
#include "game/sandbox/PhysicLineComp.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/Texture.h"

#include <array>
#include <stb_image_write.h>

using namespace Engine;
using Game::PhysicBoxComp;
using Game::PhysicChainComp;
using Game::PhysicJointComp;
using Game::PhysicLineComp;

namespace Testing
{

namespace
{
using Rgba = std::array<int, 4>;
}

/// The shipped sandbox scene played under Xvfb with a real GL context.
class SandboxSceneTest : public SandboxTest
{
  protected:
    bool WithGraphics() const override { return true; }
    void SetUp() override
    {
        SandboxTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to read
        // pixels without a context.
        ASSERT_TRUE(GraphicsManager::Instance()->hasContext) << "pixel tests need an OpenGL context (Xvfb)";
        // Capture has to be on before the Frame below: the first test reads the captured picture
        // without stepping a frame of its own.
        GraphicsManager::Instance()->SetFrameCapture(true);
        LoadSceneFile("./data/Scenes/Sandbox.xml");
        Frame();
    }

    /// The presented window's pixel under a world point, through the main camera.
    Rgba PixelAtWorld(Vec2 world) const
    {
        // The camera's result is taken as an offset in pixels from the window's centre. In a
        // window 960 wide, screen.x = 100 gives column 480 + 100 = 580.
        const Vec2 screen = Scene::Instance()->mainCamera->WorldToScreen(world);
        const GraphicsManager* graphics = GraphicsManager::Instance();
        const int x = static_cast<int>(graphics->windowWidth / 2 + screen.x);
        const int y = static_cast<int>(graphics->windowHeight / 2 + screen.y);
        const std::vector<unsigned char>& frame = graphics->CapturedFrame();
        // Four bytes a pixel, rows counted from the bottom of the window. A negative x or y wraps
        // round in these casts, which does no harm because the index is not used until the test
        // below has passed.
        const size_t at =
            (static_cast<size_t>(y) * static_cast<size_t>(graphics->windowWidth) + static_cast<size_t>(x)) *
            4;
        // The row has no upper test of its own: a y above the window puts the index past the end
        // of the buffer. The column needs one, since an x too large would land on a pixel of the
        // next row.
        if (x < 0 || y < 0 || x >= graphics->windowWidth || at + 4 > frame.size())
            return {-1, -1, -1, -1};
        return {frame[at], frame[at + 1], frame[at + 2], frame[at + 3]};
    }

    /// True when a pixel of exactly that colour lies within `radius` world units of the point.
    bool ColourNear(Vec2 world, Rgba colour, float radius = 0.06f) const
    {
        // Samples a square grid in steps of 0.01 world units, about 13 by 13 points at the default
        // radius. The slack lets a thin outline be found when rounding puts it a pixel or so off
        // the computed point.
        for (float dx = -radius; dx <= radius; dx += 0.01f)
            for (float dy = -radius; dy <= radius; dy += 0.01f)
            {
                const Rgba p = PixelAtWorld({world.x + dx, world.y + dy});
                // Alpha is left out of the comparison. A point outside the window reads as -1 and
                // so cannot match a real colour, whose parts are 0 to 255.
                if (p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2])
                    return true;
            }
        return false;
    }

    // Writes the last captured frame as a PNG into the test temp directory, for a person to look
    // at; no check depends on it.
    void Screenshot(const std::string& name) const
    {
        const GraphicsManager* graphics = GraphicsManager::Instance();
        std::vector<unsigned char> pixels = graphics->CapturedFrame();
        // The PNG writer reads width * height * 4 bytes whatever the vector holds, so the copy is
        // brought to that size first. Alpha is then set to 255 to make the picture opaque.
        pixels.resize(static_cast<size_t>(graphics->windowWidth * graphics->windowHeight) * 4);
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;
        const std::string path = ::testing::TempDir() + "sandbox_" + name + ".png";
        // Captured rows run from the bottom up and PNG rows from the top down. The flip flag is
        // global to stb_image_write, so it is put back to 0 after the write.
        stbi_flip_vertically_on_write(1);
        stbi_write_png(path.c_str(), graphics->windowWidth, graphics->windowHeight, 4, pixels.data(),
                       graphics->windowWidth * 4);
        stbi_flip_vertically_on_write(0);
    }

};

TEST_F(SandboxSceneTest, TheSceneHoldsTheRoomTheToolsTheCharacterAndTheLegend)
{
    for (const char* path :
         {"Space_1/Camera", "Space_1/Ground", "Space_1/LeftWall", "Space_1/RightWall", "Space_1/Crate_1",
          "Space_1/Crate_2", "Space_1/Crate_3", "Space_1/Tools", "Space_1/Player", "UI/Camera", "UI/Legend"})
        EXPECT_NE(Scene::Instance()->FindObject(path), nullptr) << path;
    const GameObject* tools = Scene::Instance()->FindObject("Space_1/Tools");
    ASSERT_NE(tools, nullptr);
    for (const char* type : {"Game::LineDrawComp", "Game::RectangleDrawComp", "Game::CircleDrawComp",
                             "Game::ChainDrawComp", "Game::JointDrawComp", "Game::DrawingChainComp"})
    {
        bool found = false;
        for (const Component* c : tools->components)
            found = found || std::string(c->GetType()->name) == type;
        EXPECT_TRUE(found) << type;
    }
    // There are two cameras in the scene. The main one has to be the room's, because PixelAtWorld
    // turns world points into pixels through it.
    EXPECT_EQ(Scene::Instance()->mainCamera,
              Scene::Instance()->FindObject("Space_1/Camera")->GetComponent<Camera>());
    EXPECT_NE(Scene::Instance()->FindObject("Space_1/Player")->GetComponent<Game::PlayerController>(),
              nullptr);
    EXPECT_TRUE(DebugLines::Shown()) << "the shapes' lines are shown";
    EXPECT_FALSE(DebugLines::Enabled()) << "without the F2 overlay";
    // The legend panel sits in the top-left corner of the window.
    const std::vector<unsigned char>& frame = GraphicsManager::Instance()->CapturedFrame();
    // 40 pixels from the left and 80 from the top of a 960 x 540 window: row 460 from the bottom,
    // so the index is (460 * 960 + 40) * 4 = 1766560.
    const size_t at = (static_cast<size_t>(540 - 80) * 960 + 40) * 4;
    ASSERT_GT(frame.size(), at + 3);
    EXPECT_LT(frame[at + 1], frame[at]) << "plum, not the sky behind it";
}

TEST_F(SandboxSceneTest, ABoxSketchedInTheSceneIsOutlinedOnScreenWithoutF2)
{
    // Opposite corners of a box 2 wide and 1 high, so while it stays upright its right edge lies
    // 1.0 from the body's centre, which is the point sampled below.
    Stroke('R', {{-1, 2}, {1, 3}});
    Frame();
    const auto boxes = All<PhysicBoxComp>();
    ASSERT_EQ(boxes.size(), 1u);
    const b2Vec2 c = boxes[0]->body->GetPosition();
    EXPECT_TRUE(ColourNear({c.x + 1.0f, c.y}, {0, 255, 0, 255})) << "the right edge is drawn green";
    MouseTo({c.x, c.y});
    Frame(2);
    // The position is read again because the box may have fallen during the two frames.
    EXPECT_TRUE(ColourNear({boxes[0]->body->GetPosition().x + 1.0f, boxes[0]->body->GetPosition().y},
                           {255, 0, 0, 255}))
        << "and red under the mouse";
    // F2 is pressed twice, with a frame after each press and each release so that the two presses
    // are seen apart. The overlay must end up off with the shapes' own lines still drawn.
    KeyDownCode(Key::Function(2));
    Frame();
    KeyUpCode(Key::Function(2));
    Frame();
    KeyDownCode(Key::Function(2));
    Frame();
    KeyUpCode(Key::Function(2));
    Frame();
    EXPECT_FALSE(DebugLines::Enabled());
    // The mouse leaves the box, which would otherwise stay red.
    MouseTo({-6, 5});
    Frame(2);
    const b2Vec2 now = boxes[0]->body->GetPosition();
    EXPECT_TRUE(ColourNear({now.x + 1.0f, now.y}, {0, 255, 0, 255})) << "F2 on and off again leaves it shown";
}

TEST_F(SandboxSceneTest, ASeeSawAChainBridgeAndARopeAreBuiltAndFall)
{
    // See-saw: a pin in the air, a plank sketched out of it both ways, a box dropped on one end.
    PhysicJointComp* pivot = Pin({0.5f, -2.3f});
    MouseTo({0.5f, -2.3f});
    Frame(2);
    // The stroke starts on the pin, runs left to x = -2 and comes back through it to x = 3. The
    // plank is 5 long with the pin at its middle, (-2 + 3) / 2 = 0.5, so it can tip either way.
    Stroke('L', {{0.5f, -2.3f},
                 {-0.5f, -2.3f},
                 {-2.0f, -2.3f},
                 {-0.5f, -2.29f},
                 {1.0f, -2.29f},
                 {2.5f, -2.29f},
                 {3.0f, -2.29f}});
    ASSERT_NE(pivot->joint, nullptr) << "the plank turns on its pin";
    // Chain bridge between two pins.
    PhysicJointComp* left = Pin({-7.0f, 2.0f});
    PhysicJointComp* right = Pin({-2.5f, 2.0f});
    MouseTo({-7.0f, 2.0f});
    Frame(2);
    // The stroke begins on one pin and ends on the other, so both must get a joint; the rope below
    // touches a pin only at its start.
    Stroke('M', {{-7.0f, 2.0f}, {-6.0f, 1.6f}, {-5.0f, 1.4f}, {-4.0f, 1.5f}, {-3.0f, 1.8f}, {-2.5f, 2.0f}});
    ASSERT_NE(left->joint, nullptr);
    ASSERT_NE(right->joint, nullptr);
    // Rope: a chain hanging from one pin, drawn out sideways so that it swings.
    PhysicJointComp* hook = Pin({5.0f, 4.5f});
    MouseTo({5.0f, 4.5f});
    Frame(2);
    Stroke('M', {{5.0f, 4.5f}, {6.0f, 4.3f}, {7.0f, 4.0f}, {8.0f, 3.6f}});
    ASSERT_NE(hook->joint, nullptr);
    // Things to fall on them: a box over the see-saw's high end, an ellipse over the bridge.
    Stroke('R', {{2.2f, 1.0f}, {3.0f, 1.8f}});
    Stroke('C', {{-5.5f, 4.0f}, {-4.5f, 5.0f}});
    Frame();
    Screenshot("1_built");
    // Taken once everything is built, before the box has had time to land. The ASSERT on the
    // pivot's joint above comes first because bodyB is read through the pivot here.
    const float plankTiltBefore = pivot->bodyB->GetAngle();
    Frame(45);
    Screenshot("2_falling");
    Frame(135);
    Screenshot("3_settled");

    EXPECT_NE(pivot->bodyB->GetAngle(), plankTiltBefore) << "the see-saw moved when the box landed";
    const auto chains = All<PhysicChainComp>();
    ASSERT_EQ(chains.size(), 2u);
    // Relies on the chains coming in the order they were drawn: the bridge first, the rope second.
    const PhysicChainComp* bridge = chains[0];
    const b2Vec2 middle = bridge->links[bridge->links.size() / 2]->GetPosition();
    EXPECT_LT(middle.y, 2.0f) << "the bridge sags";
    EXPECT_GT(middle.y, -3.5f) << "but holds between its pins";
    const PhysicChainComp* rope = chains[1];
    // The last link is the free end, drawn at y = 3.6; anything lower shows that the rope swung.
    const b2Vec2 end = rope->links.back()->GetPosition();
    EXPECT_LT(end.y, 3.6f) << "the rope has swung down from where it was drawn";
    const b2Vec2 held = hook->joint->GetAnchorB();
    EXPECT_NEAR(held.x, 5.0f, 0.05f) << "the rope still hangs from its hook";
    EXPECT_NEAR(held.y, 4.5f, 0.05f);
    // Either colour will do, as a shape is green at rest and red under the mouse.
    EXPECT_TRUE(ColourNear({middle.x, middle.y}, {0, 255, 0, 255}, 0.1f) ||
                ColourNear({middle.x, middle.y}, {255, 0, 0, 255}, 0.1f))
        << "the bridge is drawn where it hangs";
}

TEST_F(SandboxSceneTest, TheCharacterRunsInTheSandbox)
{
    GameObject* player = Scene::Instance()->FindObject("Space_1/Player");
    ASSERT_NE(player, nullptr);
    // Lets the character come to rest first, so that the distance measured is that of the run
    // alone.
    Frame(60);
    const float x0 = player->GetComponent<Rigidbody>()->body->GetPosition().x;
    KeyDown('D');
    Frame(60);
    KeyUp('D');
    Frame();
    EXPECT_GT(player->GetComponent<Rigidbody>()->body->GetPosition().x, x0 + 1.0f) << "D runs to the right";
}

} // namespace Testing

namespace Testing
{

TEST_F(SandboxSceneTest, TheRopeToolHangsItsLinksInTheRoom)
{
    // Three points 8 units apart give two ropes, one for each neighbouring pair. One link of 7 is
    // too short for 8 units, so each rope takes two.
    Rope({-8.0f, 5.5f}, {0.0f, 5.5f}, {8.0f, 5.5f});
    int chains = 0;
    for (GameObject* child : Scene::Instance()->spaces[0]->children)
        if (auto* chain = child->GetComponent<Engine::Chain>())
        {
            ++chains;
            EXPECT_EQ(chain->linkCount, 2) << "8 units of rope make two links of 7";
        }
    EXPECT_EQ(chains, 2);
    Frame(90);
    Screenshot("4_rope");
}

} // namespace Testing

namespace Testing
{

namespace
{
// Gives the first child that has a sprite, or null when there is none. A sketched line has one
// sprite per segment, so its test walks the children itself.
const Sprite* FillOf(const Component& piece)
{
    for (const GameObject* child : piece.owner->children)
        if (const auto* sprite = child->GetComponent<Sprite>())
            return sprite;
    return nullptr;
}

// The sprite holds its texture weakly. If it is gone the name comes back empty, and the callers'
// search for a texture name fails as a plain test failure.
std::string TextureOf(const Sprite& sprite)
{
    const auto texture = sprite.Texture.lock();
    return texture ? texture->name : "";
}

TransformComp* TransformOf(const Sprite& sprite)
{
    return sprite.owner->GetComponent<TransformComp>();
}
} // namespace

TEST_F(SandboxSceneTest, ThePointerFollowsTheMouseAndAHeldToolKeySaysWhatItMakes)
{
    GameObject* pointer = Scene::Instance()->FindObject("Space_1/SandboxPointer");
    GameObject* hint = Scene::Instance()->FindObject("Space_1/SandboxHint");
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(hint, nullptr);
    const auto* pointerSprite = pointer->GetComponent<Sprite>();
    const auto* hintSprite = hint->GetComponent<Sprite>();
    ASSERT_NE(pointerSprite, nullptr);
    ASSERT_NE(hintSprite, nullptr);

    const Vec2 spot{2.0f, 1.0f};
    MouseTo({-3.0f, 1.0f});
    Frame(2);
    // The bare background at the spot, sampled while the pointer is elsewhere, to compare with the
    // same pixel once the pointer is there.
    const Rgba sky = PixelAtWorld(spot);
    MouseTo(spot);
    Frame(2);
    const Transform2D at = TransformOf(*pointerSprite)->GetWorldTransform();
    EXPECT_NEAR(at.translateX, spot.x, 1e-4f);
    EXPECT_NEAR(at.translateY, spot.y, 1e-4f);
    EXPECT_TRUE(pointerSprite->IsEnabled());
    EXPECT_FALSE(hintSprite->IsEnabled()) << "no hint without a tool key";
    const Rgba under = PixelAtWorld(spot);
    EXPECT_NE(under, sky) << "the pointer is drawn at the mouse";
    Screenshot("pointer");

    // Each tool key held shows its own plate, right of and below the pointer, gone at the release.
    const Vec2 plate{spot.x + 1.2f, spot.y - 0.5f};
    const Rgba plateSky = PixelAtWorld(plate);
    const struct
    {
        char key;
        const char* texture;
    } cases[] = {{'L', "Hint_Line"}, {'R', "Hint_Box"}, {'C', "Hint_Ellipse"}, {'M', "Hint_Chain"},
                 {'J', "Hint_Joint"}, {'B', "Hint_Rope"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        KeyDown(c.key);
        Frame();
        EXPECT_TRUE(hintSprite->IsEnabled());
        EXPECT_NE(TextureOf(*hintSprite).find(c.texture), std::string::npos) << TextureOf(*hintSprite);
        const Transform2D h = TransformOf(*hintSprite)->GetWorldTransform();
        // The transform gives the plate's centre and full width, so its left edge is the centre
        // less half the width.
        EXPECT_GT(h.translateX - h.scaleX / 2, spot.x) << "the plate starts right of the pointer";
        EXPECT_LT(h.translateY, spot.y);
        if (c.key == 'R')
        {
            Screenshot("hint_box");
            EXPECT_NE(PixelAtWorld(plate), plateSky) << "the plate is drawn";
            // Along the plate's middle most pixels are its dark plum (the rest cream letters).
            int plum = 0;
            for (int i = 0; i < 20; ++i)
            {
                // Twenty points along the plate's middle row, from 0.45 of its width left of
                // centre to 0.405 right of it, which stays inside both ends.
                const Rgba p = PixelAtWorld({h.translateX - h.scaleX * 0.45f + h.scaleX * 0.045f * i, h.translateY});
                plum += p[1] < 100 ? 1 : 0;
            }
            EXPECT_GE(plum, 12);
        }
        KeyUp(c.key);
        Frame();
        // Also makes sure that the next key starts with the hint hidden, so a plate left over from
        // this one cannot pass for it.
        EXPECT_FALSE(hintSprite->IsEnabled());
    }
}

TEST_F(SandboxSceneTest, SketchedShapesArePaintedWithTheirFillsAndTheFillsFollowTheBodies)
{
    Stroke('R', {{-3, 2}, {-1, 3}});
    Stroke('C', {{1, 2}, {3, 3.5}});
    Stroke('L', {{-4, 0}, {-3, 0.2f}, {-2, 0.0f}});
    Frame();
    const auto boxes = All<PhysicBoxComp>();
    const auto ellipses = All<Game::PhysicCircleComp>();
    const auto lines = All<PhysicLineComp>();
    // The lists are indexed at 0 from here on, so a missing shape has to stop the test now.
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(ellipses.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);

    const struct
    {
        const Game::SketchedPiece* piece;
        const char* texture;
        Vec2 size;
    } cases[] = {{boxes[0], "Fill_Box", {2, 1}}, {ellipses[0], "Fill_Ellipse", {2, 1.5f}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.texture);
        const Sprite* fill = FillOf(*c.piece);
        ASSERT_NE(fill, nullptr);
        EXPECT_TRUE(fill->IsEnabled());
        EXPECT_NE(TextureOf(*fill).find(c.texture), std::string::npos) << TextureOf(*fill);
        EXPECT_FALSE(fill->owner->saveEnabled);
        const Transform2D t = TransformOf(*fill)->GetWorldTransform();
        const b2Vec2 centre = c.piece->body->GetPosition();
        EXPECT_NEAR(t.translateX, centre.x, 1e-4f);
        EXPECT_NEAR(t.translateY, centre.y, 1e-4f);
        EXPECT_NEAR(t.rotation, c.piece->body->GetAngle(), 1e-4f);
        // The fill's scale is the full size of the sketched shape: corners (-3, 2) and (-1, 3)
        // give 2 by 1.
        EXPECT_NEAR(t.scaleX, c.size.x, 1e-4f);
        EXPECT_NEAR(t.scaleY, c.size.y, 1e-4f);
    }
    // The line is one band per segment, each along its segment.
    size_t bands = 0;
    for (const GameObject* child : lines[0]->owner->children)
        if (const auto* sprite = child->GetComponent<Sprite>())
        {
            ++bands;
            EXPECT_NE(TextureOf(*sprite).find("Fill_Line"), std::string::npos);
            const Transform2D band = TransformOf(*sprite)->GetWorldTransform();
            EXPECT_NEAR(band.scaleY, 2.0f * PhysicLineComp::HalfWidth, 1e-5f);
            // The first segment runs from (-4, 0) to (-3, 0.2), a length of about 1.02.
            EXPECT_GT(band.scaleX, 1.0f) << "a segment about 1 long, and the width";
        }
    // Three points in the stroke make two segments.
    EXPECT_EQ(bands, 2u);

    // On screen: the box's middle is the rigid orange, the ellipse's the bouncy blue, where the sky
    // was violet.
    MouseTo({6, -2});
    Frame(2);
    Screenshot("fills");
    const b2Vec2 box = boxes[0]->body->GetPosition();
    const Rgba orange = PixelAtWorld({box.x, box.y});
    EXPECT_GT(orange[0], 200);
    EXPECT_LT(orange[2], 120);
    // The ellipse's outline crosses its middle in thin lines: most of a patch there is blue.
    const b2Vec2 ellipse = ellipses[0]->body->GetPosition();
    int blue = 0;
    for (int i = 0; i < 25; ++i)
    {
        // A 5 by 5 grid in steps of 0.2 round the centre: i = 7 is column 2, row 1, which is the
        // point (0, -0.2) from it.
        const Rgba p = PixelAtWorld({ellipse.x - 0.4f + 0.2f * (i % 5), ellipse.y - 0.4f + 0.2f * (i / 5)});
        blue += p[2] > p[0] && p[2] > 150 ? 1 : 0;
    }
    EXPECT_GE(blue, 15);

    // Falling, the fill keeps to its body.
    Frame(30);
    const Transform2D later = TransformOf(*FillOf(*boxes[0]))->GetWorldTransform();
    // Proves that the box moved at all; without this, a fill that never follows its body could
    // pass the next check.
    EXPECT_LT(boxes[0]->body->GetPosition().y, box.y);
    EXPECT_NEAR(later.translateY, boxes[0]->body->GetPosition().y, 1e-4f);
}

} // namespace Testing

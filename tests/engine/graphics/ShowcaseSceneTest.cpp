/*
 * Builds whole scenes in code, runs them for a fixed number of frames and judges them by window
 * pixels, particle counts and instanced draw calls. SetUp makes the shared space and camera, and
 * the helpers add one kind of object each and return the part a test needs later. Components are
 * configured before they are initialised: objects present early go through the space's Initialize,
 * while posts and chain are added afterwards and initialised on their own. The first test steps
 * physics before each frame; the second moves the mouse by writing to the input manager.
 */
#include "InstancedDrawCounter.h"
#include "support/GLSceneTest.h"

#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/graphics/ChainSprite.h"
#include "engine/graphics/ComplexSprite.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ChainComp.h"
#include "engine/physics/ChainCompLinks.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/resources/ResourceReference.h"

#include <box2d/box2d.h>

#include <cmath>

using namespace Engine;

namespace Testing
{

/// A small scene with every kind of sprite as a player would meet them: ground and posts, a running
/// character, a drawn stroke, a chain hanging between the posts, a glowing particle fountain and a
/// shadow blended over the ground. Its frames are saved for looking at.
class ShowcaseSceneTest : public GLSceneTest
{
  protected:
    // The fixed frame time makes ages and animation count in frames rather than real time, so 90
    // frames stand for 1.5 seconds on a machine of any speed. The particle count in the second
    // test depends on it.
    void SetUp() override
    {
        GLSceneTest::SetUp();
        space = AddSpace("Space_1");
        AddCamera(space);
        FrameRateController::Instance()->frameTime = 1.0 / 60.0;
    }

    static std::shared_ptr<Texture> Art(const std::string& path)
    {
        return ResourceReference::Resolve<Texture>(path);
    }

    // The sprite is not initialised here; callers add all of theirs first and then initialise the
    // space.
    Sprite* AddTextured(const std::string& name, const Transform2D& local, const std::string& texture, int z)
    {
        GameObject* object = AddObject(space, name, local);
        auto* sprite = Factory::Instance()->AddComponent<Sprite>(object);
        sprite->SetTexture(Art(texture));
        sprite->Z_Order = z;
        return sprite;
    }

    // Makes a static body, which the chain cannot pull away, and returns it as an anchor for
    // AddChain. SetAsBox takes half sizes, so 0.15 by 0.6 is a box of 0.3 by 1.2, and the
    // transform is scaled to that size below to make the picture match the shape. The sprite
    // initialises itself because posts are added after the space was initialised.
    b2Body* AddPost(float x, float y)
    {
        b2PolygonShape box;
        box.SetAsBox(0.15f, 0.6f);
        b2BodyDef record;
        record.type = b2_staticBody;
        record.position.Set(x, y);
        GameObject* post =
            PhysicsManager::Instance()->GetWorld()->CreateBodyObject({x, y, 1, 1, 0}, box, record);
        auto* sprite = Factory::Instance()->AddComponent<Sprite>(post);
        sprite->SetTexture(Art(SolidTexture("post", {120, 82, 45, 255})));
        post->GetComponent<TransformComp>()->local = {x, y, 0.3f, 1.2f, 0.0f};
        sprite->Initialize();
        return post->GetComponent<Rigidbody>()->body;
    }

    /// A rigid-brush ribbon along a gentle wave, as the brush builds it.
    MultiMeshSprite* AddStroke()
    {
        std::vector<Vec2> points;
        for (int i = 0; i <= 30; ++i)
            points.push_back({-2.0f + 0.1f * static_cast<float>(i),
                              0.8f + 0.25f * std::sin(0.3f * static_cast<float>(i))});
        std::vector<float> positions;
        std::vector<Vec2> uvs;
        std::vector<uint32_t> indices;
        float u = 0.0f;
        for (size_t i = 0; i + 1 < points.size(); ++i)
        {
            // Vertices are relative to the first point, because the object itself is placed there;
            // world positions would shift the stroke twice.
            const Vec2 a = points[i] - points[0];
            const Vec2 b = points[i + 1] - points[0];
            const Vec2 d = b - a;
            const float length = std::hypot(d.x, d.y);
            // The segment's perpendicular, scaled to 0.125, so the ribbon is 0.25 wide. The
            // division relies on neighbouring points being distinct, which holds as x grows by 0.1
            // each step.
            const Vec2 n = Vec2{-d.y, d.x} * (0.125f / length);
            // Must be taken before the four corners are added. Two floats make a vertex, so the
            // second segment sees 8 floats, starts at vertex 4 and uses triangles 4, 5, 6 and 4,
            // 6, 7. Segments share no vertices, since each has its own normal and texture range.
            const auto base = static_cast<uint32_t>(positions.size() / 2);
            for (const Vec2& p : {a + n, a - n, b - n, b + n})
                positions.insert(positions.end(), {p.x, p.y});
            uvs.insert(uvs.end(), {{u, 0.0f}, {u, 1.0f}, {u + 0.05f, 1.0f}, {u + 0.05f, 0.0f}});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            u += 0.05f;
            // The texture is spread over about 20 segments and then starts again, so the 30
            // segments here use it one and a half times.
            if (u >= 1.0f)
                u = 0.0f;
        }
        GameObject* object = AddObject(space, "Stroke", {points[0].x, points[0].y, 1, 1, 0});
        auto* sprite = Factory::Instance()->AddComponent<MultiMeshSprite>(object);
        sprite->ProgramShader = ResourceReference::Cached<ProgramShader>("./data/Shaders/MultiMesh.program");
        sprite->SetTexture("./data/Textures/UI/FX_RigidLine.png");
        sprite->SetGeometry(positions, uvs, indices);
        sprite->Z_Order = 100;
        return sprite;
    }

    ChainSprite* AddChain(b2Body* left, b2Body* right)
    {
        GameObject* object = AddObject(space, "Chain");
        // The eleven points run from x = 1.35 to 4.35, the inner edges of posts centred at 1.2 and
        // 4.5. They form a V from y = 1.5 down to 0.9 in the middle. Each link is hypot(0.3,
        // 0.12), about 0.323 long, so ten make about 3.23 for a gap of 3.
        auto* chain = Factory::Instance()->AddComponent<ChainComp>(object);
        // Longer than the gap between the posts, so that it sags.
        for (int i = 0; i <= 10; ++i)
            chain->points.push_back({1.35f + 0.3f * static_cast<float>(i),
                                     1.5f - 0.12f * static_cast<float>(std::min(i, 10 - i))});
        chain->startBody = left;
        chain->endBody = right;
        auto* sprite = Factory::Instance()->AddComponent<ChainSprite>(object);
        sprite->SetMesh(ResourceReference::Default<Mesh>());
        sprite->ProgramShader =
            ResourceReference::Cached<ProgramShader>("./data/Shaders/ChainInstanced.program");
        sprite->SetTexture("./data/Textures/UI/FX_ChainLine.png");
        sprite->Z_Order = 100;
        // One entry per link in both lists, in the same order: midpoint and angle here, length and
        // thickness in sizes. The first link, from (1.35, 1.5) to (1.65, 1.38), gives midpoint
        // (1.5, 1.44), an angle of about -0.38 and length 0.323. Eleven points make ten links, the
        // instance count the test expects.
        std::vector<float> poses;
        std::vector<float> sizes;
        for (size_t i = 0; i + 1 < chain->points.size(); ++i)
        {
            const Vec2 a = chain->points[i];
            const Vec2 b = chain->points[i + 1];
            poses.insert(poses.end(),
                         {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, std::atan2(b.y - a.y, b.x - a.x)});
            sizes.insert(sizes.end(), {std::hypot(b.x - a.x, b.y - a.y), 0.2f});
        }
        sprite->CreateInstanceBuffer(poses);
        sprite->CreateInstanceBuffer2(sizes);
        sprite->SetLinks(std::make_unique<ChainCompLinks>(chain));
        return sprite;
    }

    // The direction angles lie around pi / 2, so the particles rise, and their end colours have
    // zero alpha, so they fade out. At the limit of 3 a frame, the last 48 frames, which is the
    // shortest life of 0.8 seconds, would alone hold 144 particles, above the 100 the test asks
    // for.
    ParticleEmitter* AddFountain()
    {
        GameObject* object = AddObject(space, "Fountain", {-0.2f, -1.6f, 1, 1, 0});
        auto* emitter = Factory::Instance()->AddComponent<ParticleEmitter>(object);
        emitter->Texture = Art("./data/Textures/UI/GlowSphere.png");
        emitter->SpawnType = ParticleEmitter::Circle;
        emitter->circleSpawn.radius = 0.15f;
        emitter->MaxParticles = 200;
        emitter->MaxParticleCreation = 3;
        emitter->Is_on = true;
        emitter->ParticleLifeTime = {0.8f, 1.4f};
        emitter->StartAnglesForDirection = {1.3f, 1.85f};
        emitter->EndAnglesForDirection = {1.4f, 1.75f};
        emitter->StartSpeed = {0.03f, 0.05f};
        emitter->EndSpeed = {0.0f, 0.01f};
        emitter->MinStartScale = {0.15f, 0.15f};
        emitter->MaxStartScale = {0.3f, 0.3f};
        emitter->MinEndScale = {0.02f, 0.02f};
        emitter->MaxEndScale = {0.05f, 0.05f};
        emitter->MinStartColor = {1.0f, 0.55f, 0.1f, 1.0f};
        emitter->MaxStartColor = {1.0f, 0.85f, 0.3f, 1.0f};
        emitter->MinEndColor = {0.9f, 0.1f, 0.0f, 0.0f};
        emitter->MaxEndColor = {1.0f, 0.3f, 0.0f, 0.0f};
        emitter->Z_Order = 150;
        return emitter;
    }

    // Null until SetUp fills it, so helpers that pass it to AddObject can only run after that.
    Space* space = nullptr;
};

TEST_F(ShowcaseSceneTest, EverySpriteKindShowsInOneFrame)
{
    AddTextured("Sky", {0, 0, 9.6f, 5.4f, 0}, SolidTexture("sky", {46, 62, 96, 255}), -10);
    AddTextured("Ground", {0, -2.2f, 9.6f, 1.0f, 0}, SolidTexture("ground", {70, 120, 60, 255}), 0);
    AddTextured("Sign", {-3.8f, 1.6f, 1.0f, 1.0f, 0}, "./data/Textures/UI/UI_Chain.png", 10);

    GameObject* runnerObject = AddObject(space, "Runner", {-3.0f, -1.05f, 1.3f, 1.3f, 0});
    auto* runner = Factory::Instance()->AddComponent<SpriteAnimation>(runnerObject);
    runner->SetTexture(Art("./data/Textures/Run.png"));
    runner->Rows = 1;
    runner->Columns = 8;
    // Eight cells of 0.08 seconds loop in 0.64 seconds. The run lasts about 1.5 seconds, a little
    // over two loops; a length that ended on a whole loop would bring Index back to 0 and fail the
    // check below.
    runner->Frame_times.assign(8, 0.08f);
    runner->Playing = true;
    runner->Looping = true;
    runner->Z_Order = 50;

    GameObject* shadowObject = AddObject(space, "Shadow", {-3.0f, -1.75f, 1.6f, 0.35f, 0});
    auto* shadow = Factory::Instance()->AddComponent<ComplexSprite>(shadowObject);
    shadow->SetTexture(Art("./data/Textures/UI/GlowSphere.png"));
    shadow->SetProgram(
        ResourceReference::CachedOrLoaded<ProgramShader>("./data/Shaders/ComplexMultiply.program"));
    shadow->Color = {0.2f, 0.2f, 0.3f, 1.0f};
    // Above the ground at 0, which it darkens, and below the runner at 50, which it must leave
    // alone.
    shadow->Z_Order = 5;

    AddStroke();
    ParticleEmitter* fountain = AddFountain();
    space->Initialize();
    // The posts come before the chain because it needs their bodies as its ends, and its object is
    // initialised only once points, bodies and buffers are set.
    b2Body* left = AddPost(1.2f, 1.0f);
    b2Body* right = AddPost(4.5f, 1.0f);
    ChainSprite* chain = AddChain(left, right);
    chain->owner->Initialize();

    for (int frame = 0; frame < 90; ++frame)
    {
        PhysicsManager::Instance()->Update();
        RenderFrame();
    }
    // Counts a single frame, after the scene has run for a while; counting over the loop as well
    // would add up the draws of 90 more.
    InstancedDrawCounter counter;
    counter.Begin();
    PhysicsManager::Instance()->Update();
    RenderFrame();
    counter.End();
    SaveWindowPngForLooking("showcase");

    EXPECT_EQ(chain->DrawnInstances(), 10u);
    EXPECT_GT(fountain->Particles().size(), 100u);
    EXPECT_EQ(counter.InstancedDraws().size(), 2u) << "one for the chain, one for the fountain";
    EXPECT_NE(runner->Index, 0) << "the runner has moved on from its first frame";
    const Pixel sky = WindowPixelAtWorld(0.0f, 2.4f);
    EXPECT_TRUE(PixelNear(sky, {46, 62, 96, 255}));
    EXPECT_FALSE(PixelNear(WindowPixelAtWorld(-0.2f, -1.2f), sky, 20))
        << "the fountain glows above its source";
    // This is the stroke's point i = 3: x = -2.0 + 0.3 and a sine of 0.3 * 3.
    EXPECT_FALSE(PixelNear(WindowPixelAtWorld(-1.7f, 0.8f + 0.25f * std::sin(0.9f)), sky, 20))
        << "the stroke";
    // The centre of the shadow. It is on the ground, whose top edge is at -1.7, and just below the
    // runner's quad, which ends at the same height, so only the shadow can change the colour.
    const Pixel underShadow = WindowPixelAtWorld(-3.0f, -1.75f);
    EXPECT_LT(underShadow[1], 120 - 30) << "the shadow darkens the ground under the runner";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, -2.2f), {70, 120, 60, 255}))
        << "the ground beside it is untouched";
    int lowest = 540;
    for (int y = 0; y < 540; ++y)
        if (!PixelNear(WindowPixel(static_cast<int>((2.85f / 9.6f + 0.5f) * 960.0f), y), sky, 20))
            lowest = std::min(lowest, y);
    EXPECT_LT(lowest, static_cast<int>((1.5f / 5.4f + 0.5f) * 540.0f)) << "the chain sags between its posts";
}

TEST_F(ShowcaseSceneTest, TheDrawingPreviewGlowsAndTheCursorLeavesATrail)
{
    AddTextured("Sky", {0, 0, 9.6f, 5.4f, 0}, SolidTexture("sky", {46, 62, 96, 255}), -10);
    MultiMeshSprite* preview = AddStroke();
    preview->ProgramShader = ResourceReference::Cached<ProgramShader>("./data/Shaders/MultiMeshGlow.program");
    preview->SetTexture("./data/Textures/UI/FX_RigidLineActivated.png");
    preview->SetGlowTexture("./data/Textures/UI/FX_RigidLineContourADD.png");

    GameObject* cursor = AddObject(space, "Cursor");
    auto* glow = Factory::Instance()->AddComponent<ParticleEmitter>(cursor);
    glow->CreationType = ParticleEmitter::CursorTrail;
    glow->MinStartColor = glow->MinEndColor = {106.0f / 255.0f, 28.0f / 255.0f, 2.0f / 255.0f, 1.0f};
    glow->ParticleLifeTime = {0.6f, 0.6f};
    glow->MaxParticles = 50;
    glow->MaxParticleCreation = 1;
    glow->StartSpeed = glow->EndSpeed = {0.005f, 0.01f};
    glow->Texture = Art("./data/Textures/UI/GlowSphere.png");
    glow->Z_Order = 150;
    glow->MinStartScale = {0.0f, 0.0f};
    glow->MaxStartScale = {0.175f, 0.175f};
    glow->Is_on = true;
    glow->followsCursor = true;
    space->Initialize();

    // The mouse sweeps left to right along the stroke, as while drawing it.
    InputManager* input = InputManager::Instance();
    for (int frame = 0; frame < 50; ++frame)
    {
        // The old position has to be saved before the new one is written, or the mouse would
        // appear to stand still. The sweep runs from x = -200 to 192 in steps of 8, which at 100
        // pixels a world unit is -2.0 to 1.92.
        input->previousMousePosition = input->mousePosition;
        input->mousePosition = {-200.0f + 8.0f * static_cast<float>(frame), -60.0f};
        RenderFrame();
    }
    SaveWindowPngForLooking("drawing");
    // A life of 0.6 seconds is about 36 frames, so after 50 frames the earliest particles are
    // gone. The count stays under MaxParticles, which shows that age and not the cap limits it.
    EXPECT_EQ(glow->Particles().size(), 38u)
        << "one particle a frame, each living while its age is at most 0.6";
    const Pixel sky = WindowPixelAtWorld(0.0f, 2.4f);
    // Counts samples that differ from the sky, one pixel apart, in a band around the cursor's
    // height of -0.6. The stroke stays above y = 0.4, so it cannot add to the count.
    const auto litIn = [&](float left, float right)
    {
        size_t lit = 0;
        for (float x = left; x < right; x += 0.01f)
            for (float y = -0.9f; y < -0.3f; y += 0.01f)
                lit += PixelNear(WindowPixelAtWorld(x, y), sky, 10) ? 0 : 1;
        return lit;
    };
    EXPECT_GT(litIn(-1.2f, 1.9f), 50u) << "the trail behind the cursor";
    // The cursor stops at 1.92; starting at 2.1 leaves room for the width of the last glow.
    EXPECT_EQ(litIn(2.1f, 4.5f), 0u) << "nothing ahead of it";
}

} // namespace Testing

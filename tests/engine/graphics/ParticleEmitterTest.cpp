/*
 * Runs particle emitters frame by frame and checks their particle lists, the instanced draw call
 * and the pixels on screen. The fixture's space is initialised before any emitter exists, so
 * AddEmitter configures and initialises each emitter object itself. Its defaults make particles
 * that are white, motionless, constant in size and practically immortal, and a test changes only
 * what it studies. Each RenderFrame is one emitter update as well as one draw, so lifetimes and
 * speeds are counted in frames here. Tests that go through several cases destroy each emitter
 * before the next, because all of them share one space and one window.
 */
#include "InstancedDrawCounter.h"
#include "support/GLSceneTest.h"

#include "engine/core/Console.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/XMLSerializer.h"

#include <cmath>
#include <functional>
#include <numbers>

using namespace Engine;

namespace Testing
{

namespace
{
constexpr Pixel Black{0, 0, 0, 255};
constexpr Pixel White{255, 255, 255, 255};
constexpr float Pi = std::numbers::pi_v<float>;
constexpr Engine::Color Opaque{1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

class ParticleEmitterTest : public GLSceneTest
{
  protected:
    void SetUp() override
    {
        GLSceneTest::SetUp();
        space = AddSpace("Space_1");
        camera = AddCamera(space);
        // The space is initialised while it holds only the camera. Objects added later are not
        // covered by this call.
        space->Initialize();
        texture = ResourceReference::Resolve<Texture>(SolidTexture("particle", White));
        // Emitter timers run on this value, so it is fixed: 60 frames make one second however fast
        // the test runs.
        FrameRateController::Instance()->frameTime = 1.0 / 60.0;
    }

    /// An emitter at (x, y) with white, still, long-lived particles of 0.1 x 0.1, switched on, made
    /// `perFrame` at a time up to `max`; `configure` adjusts it before it is initialised.
    ParticleEmitter* AddEmitter(float x, float y, int32_t max, int32_t perFrame,
                                const std::function<void(ParticleEmitter&)>& configure = {})
    {
        GameObject* object = AddObject(space, "Emitter", {x, y, 1.0f, 1.0f, 0.0f});
        auto* emitter = Factory::Instance()->AddComponent<ParticleEmitter>(object);
        emitter->Texture = texture;
        emitter->MaxParticles = max;
        emitter->MaxParticleCreation = perFrame;
        emitter->Is_on = true;
        // At 100 no particle dies within a test unless the test shortens its life, so list sizes
        // count creations alone.
        emitter->ParticleLifeTime = {100.0f, 100.0f};
        // Equal minimum and maximum take the randomness out, and equal start and end keep the size
        // constant: 0.1 units, or 10 pixels.
        emitter->MinStartScale = emitter->MaxStartScale = {0.1f, 0.1f};
        emitter->MinEndScale = emitter->MaxEndScale = {0.1f, 0.1f};
        emitter->MinStartColor = emitter->MaxStartColor = Opaque;
        emitter->MinEndColor = emitter->MaxEndColor = Opaque;
        // An empty std::function throws when called, so the default argument has to be tested for
        // first.
        if (configure)
            configure(*emitter);
        // Comes after configure, so that initialisation sees the final settings.
        object->Initialize();
        return emitter;
    }

    /// Reads the emitter's keys from a component element.
    static void Read(ParticleEmitter& emitter, const std::string& xml)
    {
        XMLSerializer reader(ISerializer::Reading);
        // A failed ASSERT returns from Read only and the calling test goes on, with the failure
        // recorded. Keys absent from the text keep the values AddEmitter gave them.
        ASSERT_TRUE(reader.LoadText(xml.c_str(), xml.size()));
        emitter.Deserialize(reader);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            RenderFrame();
    }

    /// Lit pixels of the last frame inside and outside a world rectangle centred on `centre`.
    void CountLit(Vec2 centre, Vec2 half, size_t& inside, size_t& outside) const
    {
        inside = outside = 0;
        const std::vector<unsigned char>& frame = GraphicsManager::Instance()->CapturedFrame();
        for (int y = 0; y < 540; ++y)
            for (int x = 0; x < 960; ++x)
            {
                // Four bytes per pixel and 960 pixels per row, with row 0 at the bottom. Only the
                // first byte, red, is looked at, which is enough for white particles on black.
                const size_t at = (static_cast<size_t>(y) * 960 + static_cast<size_t>(x)) * 4;
                if (frame[at] < 128)
                    continue;
                // Turns the pixel's centre into world units: x = 480 gives 480.5 / 100 - 4.8 =
                // 0.005. The view reaches 4.8 units to either side and 2.7 up and down.
                const float wx = (static_cast<float>(x) + 0.5f) / 100.0f - 4.8f;
                const float wy = (static_cast<float>(y) + 0.5f) / 100.0f - 2.7f;
                const bool in = std::fabs(wx - centre.x) <= half.x && std::fabs(wy - centre.y) <= half.y;
                // The conditional yields a reference, so the chosen counter itself is raised.
                ++(in ? inside : outside);
            }
    }

    Space* space = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<Texture> texture;
};

TEST_F(ParticleEmitterTest, TheListGrowsByTheCreationCountPerFrameUpToTheMaximum)
{
    ParticleEmitter* emitter = AddEmitter(0.0f, 0.0f, 100, 10);
    InstancedDrawCounter counter;
    for (size_t frame = 1; frame <= 12; ++frame)
    {
        // Begin empties the record and opens the primitives query, and End closes it, so the two
        // must enclose each frame as a pair. The triangle count that End returns is not needed
        // here.
        counter.Begin();
        RenderFrame();
        counter.End();
        // The list reaches 100 in frame 10, and frames 11 and 12 check that it stays there.
        const size_t expected = std::min<size_t>(10 * frame, 100);
        ASSERT_EQ(emitter->Particles().size(), expected) << "after frame " << frame;
        // Comparing with a vector of one element checks two things at once: that there was a
        // single draw, and that it covered the whole list.
        ASSERT_EQ(counter.InstancedDraws(), std::vector<GLsizei>{static_cast<GLsizei>(expected)})
            << "one instanced draw of every particle, frame " << frame;
    }
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 0.0f), White));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.2f, 0.0f), Black));
}

TEST_F(ParticleEmitterTest, AParticleWithALifetimeOfOneLivesSixtyThreeUpdates)
{
    ParticleEmitter* emitter = AddEmitter(1.0f, 1.0f, 1, 1,
                                          [](ParticleEmitter& e) {
                                              e.ParticleLifeTime = {1, 1};
                                          });
    RenderFrame();
    // With room for one particle, the emitter would replace the dead one and the list would never
    // be seen empty. Switching it off leaves the first particle alone.
    emitter->Is_on = false;
    // The frame above was update 1, so these end at update 63. Steps of exactly 1/60 would carry
    // the age past 1 sooner, so the count pins an ageing step slightly smaller than the frame
    // time.
    Frames(62);
    ASSERT_EQ(emitter->Particles().size(), 1u) << "alive through update 63";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1.0f, 1.0f), White)) << "and drawn in that frame";
    RenderFrame();
    EXPECT_TRUE(emitter->Particles().empty()) << "gone at update 64, its age past 1";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1.0f, 1.0f), Black));
}

TEST_F(ParticleEmitterTest, SpawnShapesPlaceParticlesWithinTheirBounds)
{
    struct Case
    {
        int32_t shape;
        Vec2 half;
        // The least distance, along either axis, that the farthest particle must reach. It catches
        // a shape that puts all its particles near the middle, which the upper bounds alone would
        // accept.
        float spread;
    };
    // The circle is checked against its enclosing square here and by distance below.
    const Case cases[] = {{ParticleEmitter::Point, {0.0f, 0.0f}, 0.0f},
                          {ParticleEmitter::Rectangle, {2.0f, 1.0f}, 1.5f},
                          {ParticleEmitter::Circle, {1.5f, 1.5f}, 1.0f}};
    for (const Case& c : cases)
    {
        ParticleEmitter* emitter = AddEmitter(1.0f, 0.5f, 400, 400,
                                              [&](ParticleEmitter& e)
                                              {
                                                  e.SpawnType = c.shape;
                                                  e.rectangleSpawn.size = {4.0f, 2.0f};
                                                  e.circleSpawn.radius = 1.5f;
                                              });
        // The first frame creates all 400 particles. The second one starts from a cleared
        // viewport, which CountLit needs to tell particles from background.
        RenderFrame();
        RenderFrame();
        const std::string shape = emitter->CurrentShape().GetName();
        float farthest = 0.0f;
        for (const ParticleEmitter::Particle& p : emitter->Particles())
        {
            // The emitter stands at (1, 0.5), so this is the offset from the centre of the shape.
            const Vec2 d = p.position - Vec2{1.0f, 0.5f};
            ASSERT_LE(std::fabs(d.x), c.half.x + 1e-5f) << shape;
            ASSERT_LE(std::fabs(d.y), c.half.y + 1e-5f) << shape;
            if (c.shape == ParticleEmitter::Circle)
            {
                ASSERT_LE(std::hypot(d.x, d.y), 1.5f + 1e-5f) << shape;
            }
            farthest = std::max(farthest, std::max(std::fabs(d.x), std::fabs(d.y)));
        }
        EXPECT_GE(farthest, c.spread) << shape << " spreads its particles over the shape";
        size_t inside = 0;
        size_t outside = 0;
        // A particle reaches 0.05 beyond its own position, and the remaining 0.01 allows for one
        // pixel of rounding at the edge.
        CountLit({1.0f, 0.5f}, c.half + Vec2{0.06f, 0.06f}, inside, outside);
        EXPECT_GT(inside, 0u) << shape;
        EXPECT_EQ(outside, 0u) << shape << ": nothing drawn beyond the shape and half a particle";
        // Without the removal, this case's particles would be counted as lying outside the next
        // shape. Destroy takes effect in the factory's update.
        emitter->owner->Destroy();
        Factory::Instance()->Update();
    }
}

TEST_F(ParticleEmitterTest, ATimedEmitterStopsAfterItsLifeSpanAndItsParticlesLiveOn)
{
    // The maximum of 1000 is far above what the timer allows, so only the timer can end the
    // growth.
    ParticleEmitter* emitter = AddEmitter(0.0f, 0.0f, 1000, 1,
                                          [](ParticleEmitter& e)
                                          {
                                              e.EmitterHasTimer = true;
                                              e.EmitterLifeSpan = 2.0f;
                                          });
    // At 1/60 second per frame, 110 frames are about 1.83 seconds, still short of the life span.
    // The next 20 frames pass the two-second mark at frame 120.
    Frames(110);
    EXPECT_TRUE(emitter->Is_on);
    EXPECT_EQ(emitter->Particles().size(), 110u);
    Frames(20);
    EXPECT_FALSE(emitter->Is_on) << "switched itself off after 2 seconds of frames";
    const size_t made = emitter->Particles().size();
    // The sum of many 1/60 steps may fall just short of or just beyond 2, which moves the last
    // creation by a frame either way.
    EXPECT_GE(made, 119u);
    EXPECT_LE(made, 121u);
    Frames(30);
    EXPECT_EQ(emitter->Particles().size(), made) << "no new particles, none lost";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 0.0f), White));
}

TEST_F(ParticleEmitterTest, DirectionsReadInDegreesSendParticlesStraightUp)
{
    ParticleEmitter* emitter = AddEmitter(-1.0f, -1.0f, 1, 1);
    // Start and end values are the same, so neither direction nor speed changes over a particle's
    // life and the path is a straight line.
    Read(*emitter, "<Engine::ParticleEmitter><StartValues><StartAnglesForDirection x=\"90\" y=\"90\"/>"
                   "<StartSpeed x=\"0.05\" y=\"0.05\"/></StartValues><EndValues>"
                   "<EndAnglesForDirection x=\"90\" y=\"90\"/><EndSpeed x=\"0.05\" y=\"0.05\"/></EndValues>"
                   "</Engine::ParticleEmitter>");
    // The file holds degrees while the emitter keeps radians, so 90 must arrive as half of pi.
    EXPECT_NEAR(emitter->StartAnglesForDirection.x, Pi / 2.0f, 1e-6f);
    Frames(20);
    ASSERT_EQ(emitter->Particles().size(), 1u);
    const Vec2 p = emitter->Particles().front().position;
    EXPECT_NEAR(p.x, -1.0f, 1e-5f);
    // The speed is a distance per update, not per second: 20 * 0.05 = 1 takes the particle from y
    // = -1 to 0. The creation frame already counts as a move.
    EXPECT_NEAR(p.y, 0.0f, 1e-4f) << "0.05 per update for 20 updates";
    // The particle now spans y = -0.05 to 0.05, so this point lies inside it. The next check shows
    // that nothing is left at the starting place.
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-1.0f, -0.03f), White));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-1.0f, -1.0f), Black));
}

TEST_F(ParticleEmitterTest, TheCursorTrailLeavesAwayFromTheMouseMovement)
{
    struct Case
    {
        const char* what;
        Vec2 movement;
        // The expected direction in radians, opposite to the movement: moving right gives pi,
        // which is left, and moving up gives -pi / 2, which is down. A still mouse has no
        // direction, and its particles leave downwards too, since 3 * pi / 2 is the same angle as
        // -pi / 2.
        float away;
    };
    const Case cases[] = {{"moving right", {40.0f, 0.0f}, Pi},
                          {"moving up", {0.0f, 30.0f}, -Pi / 2.0f},
                          {"still", {0.0f, 0.0f}, Pi / 2.0f + Pi}};
    // A camera away from the origin must not bend the trail.
    camera->transform->local.translateX = 3.0f;
    camera->transform->local.translateY = 2.0f;
    for (const Case& c : cases)
    {
        ParticleEmitter* emitter = AddEmitter(3.0f, 2.0f, 40, 1,
                                              [](ParticleEmitter& e)
                                              {
                                                  e.CreationType = ParticleEmitter::CursorTrail;
                                                  e.StartSpeed = e.EndSpeed = {0.01f, 0.01f};
                                                  // The minimum and maximum start colours differ, as
                                                  // do the start scales, so a value picked or blended
                                                  // the ordinary way would show up in the checks
                                                  // below.
                                                  e.MinStartColor = {1.0f, 0.0f, 0.0f, 1.0f};
                                                  e.MaxStartColor = {0.0f, 1.0f, 0.0f, 1.0f};
                                                  e.MinEndColor = {1.0f, 1.0f, 1.0f, 1.0f};
                                                  e.MinStartScale = {0.05f, 0.05f};
                                                  e.MaxStartScale = {0.2f, 0.2f};
                                                  // A rotation range that a trail must ignore: the
                                                  // spin is expected to be zero in spite of it.
                                                  e.StartAnglesForRotation = {1.0f, 2.0f};
                                              });
        InputManager* input = InputManager::Instance();
        input->previousMousePosition = {100.0f, 100.0f};
        // The movement is the difference between the two positions, so both are set here. With a
        // movement of (40, 0) the mouse goes from x = 100 to 140.
        input->mousePosition = input->previousMousePosition + c.movement;
        Frames(40);
        for (const ParticleEmitter::Particle& p : emitter->Particles())
        {
            // Angles that differ by full turns are the same direction, so the difference is
            // brought into -pi to pi first. For example, -3.1 against pi is -6.24 as plain numbers
            // but only 0.04 as an angle.
            const float offset = std::remainder(p.startDirection - c.away, 2.0f * Pi);
            ASSERT_LE(std::fabs(offset), Pi / 4.0f + 1e-4f)
                << c.what << ": within 45 degrees of straight away";
            ASSERT_LE(std::fabs(std::remainder(p.endDirection - c.away, 2.0f * Pi)), Pi / 4.0f + 1e-4f)
                << c.what;
            ASSERT_EQ(p.startColor, emitter->MinStartColor)
                << c.what << ": the trail takes the minimum colours";
            ASSERT_EQ(p.endColor, emitter->MinEndColor) << c.what;
            ASSERT_EQ(p.startScale, p.endScale) << c.what << ": a trail particle keeps its size";
            ASSERT_EQ(p.startScale.x, p.startScale.y) << c.what;
            ASSERT_EQ(p.spin, 0.0f) << c.what;
        }
        emitter->owner->Destroy();
        Factory::Instance()->Update();
    }
}

TEST_F(ParticleEmitterTest, AnEmitterFollowingTheCursorMovesToTheMouse)
{
    ParticleEmitter* emitter =
        AddEmitter(0.0f, 0.0f, 10, 1, [](ParticleEmitter& e) { e.followsCursor = true; });
    // Mouse positions are in pixels from the window's centre, so at 100 pixels per unit (-200,
    // 100) is world (-2, 1).
    InputManager::Instance()->mousePosition = {-200.0f, 100.0f};
    Frames(2);
    EXPECT_NEAR(emitter->transform->local.translateX, -2.0f, 1e-5f);
    EXPECT_NEAR(emitter->transform->local.translateY, 1.0f, 1e-5f);
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-2.0f, 1.0f), White)) << "particles appear under the mouse";
}

TEST_F(ParticleEmitterTest, TransparentTexelsStayTransparentWhateverTheLastDrawLeft)
{
    // The emitter is the frame's first draw, right after the previous frame's opaque window copy.
    const auto clear = ResourceReference::Resolve<Texture>(SolidTexture("clear_red", {255, 0, 0, 0}));
    // The texels are red with zero alpha. Drawn without blending they would cover the middle with
    // red, so the emitter's draw has to set up blending itself and not depend on what the draw
    // before it needed.
    AddEmitter(0.0f, 0.0f, 1, 1,
               [&](ParticleEmitter& e)
               {
                   e.Texture = clear;
                   // At one unit wide, the particle covers the sampled centre by a wide margin.
                   e.MinStartScale = e.MaxStartScale = e.MinEndScale = e.MaxEndScale = {1.0f, 1.0f};
               });
    Frames(3);
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 0.0f), Black))
        << "a transparent particle shows what lies under it";
}

TEST_F(ParticleEmitterTest, ParentedParticlesMoveWithTheEmitterAndWorldParticlesStay)
{
    ParticleEmitter* parented =
        AddEmitter(1.0f, 1.0f, 1, 1, [](ParticleEmitter& e) { e.ParentedParticles = true; });
    // Each emitter may hold only one particle, so the one on screen was made before the move. With
    // room for more, the world emitter would also create particles at its new place and the last
    // check would fail.
    ParticleEmitter* world = AddEmitter(1.0f, -1.0f, 1, 1);
    Frames(2);
    ASSERT_TRUE(PixelNear(WindowPixelAtWorld(1.0f, 1.0f), White));
    ASSERT_TRUE(PixelNear(WindowPixelAtWorld(1.0f, -1.0f), White));
    // Only the emitters' transforms change; no particle is touched. What moves on screen is
    // therefore due to the frame in which the particles are drawn.
    parented->transform->local.translateX = -1.0f;
    world->transform->local.translateX = -1.0f;
    RenderFrame();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-1.0f, 1.0f), White))
        << "a parented particle lives in the emitter's frame";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1.0f, 1.0f), Black));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1.0f, -1.0f), White))
        << "a world particle stays where it was made";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-1.0f, -1.0f), Black));
}

TEST_F(ParticleEmitterTest, FrozenMovementNeitherMovesNorAgesParticles)
{
    ParticleEmitter* emitter = AddEmitter(0.0f, 0.0f, 1, 1,
                                          [](ParticleEmitter& e)
                                          {
                                              e.MovementType = ParticleEmitter::Frozen;
                                              e.ParticleLifeTime = {0.05f, 0.05f};
                                              // At 0.1 per update, 30 frames would carry a moving
                                              // particle 3 units away.
                                              e.StartSpeed = e.EndSpeed = {0.1f, 0.1f};
                                          });
    Frames(30);
    ASSERT_EQ(emitter->Particles().size(), 1u) << "a lifetime of 0.05 would be over after 4 updates";
    // Exact comparisons are right here, because a frozen particle keeps the values it was created
    // with and no rounding comes in.
    EXPECT_EQ(emitter->Particles().front().age, 0.0f);
    EXPECT_EQ(emitter->Particles().front().position, (Vec2{0.0f, 0.0f}));
}

TEST_F(ParticleEmitterTest, SortedParticlesAreKeptOldestFirst)
{
    ParticleEmitter* emitter = AddEmitter(0.0f, 0.0f, 50, 1,
                                          [](ParticleEmitter& e)
                                          {
                                              e.SortParticles = true;
                                              // The spread of lifetimes makes particles die out of
                                              // the order in which they were made. Filling such a
                                              // gap with the last particle would break the
                                              // sorting, so this range puts removal to the test as
                                              // well.
                                              e.ParticleLifeTime = {0.1f, 0.5f};
                                          });
    Frames(60);
    const auto& particles = emitter->Particles();
    // Ensures that the loop has pairs to compare.
    ASSERT_GT(particles.size(), 5u);
    for (size_t i = 1; i < particles.size(); ++i)
        ASSERT_GE(particles[i - 1].age, particles[i].age) << "at " << i;
}

TEST_F(ParticleEmitterTest, KeysRoundTripAndAbsurdNumbersAreRefused)
{
    ParticleEmitter* emitter = AddEmitter(0.0f, 0.0f, 10, 1);
    // The text mixes good values with impossible ones to show the different answers: counts are
    // brought into range, a negative size loses its sign, and an unknown MovementType leaves the
    // old value in place.
    Read(*emitter,
         "<Engine::ParticleEmitter><Is_on value=\"false\"/><SpawnType value=\"1\"/>"
         "<RectangleSize x=\"4\" y=\"-2\"/><MaxParticles value=\"2000000000\"/>"
         "<MaxParticleCreation value=\"-5\"/><EmitterHasTimer value=\"true\"/>"
         "<EmitterLifeSpan value=\"3\"/><SortParticles value=\"true\"/>"
         "<ParticleLifeTime x=\"0.5\" y=\"1.5\"/><MovementType value=\"9\"/><CreationType value=\"1\"/>"
         "<StartValues><StartAnglesForRotation x=\"0\" y=\"180\"/></StartValues>"
         "<EndValues><MaxEndColor r=\"0.25\" g=\"0.5\" b=\"0.75\" a=\"1\"/></EndValues>"
         "</Engine::ParticleEmitter>");
    EXPECT_FALSE(emitter->Is_on);
    EXPECT_EQ(emitter->SpawnType, ParticleEmitter::Rectangle);
    EXPECT_EQ(emitter->rectangleSpawn.size, (Vec2{4.0f, 2.0f}))
        << "a negative size is taken by its magnitude";
    // 2000000000 is cut down to the limit, 100000 according to the message checked below. Without
    // the cap, a scene file could ask for a list of any length.
    EXPECT_EQ(emitter->MaxParticles, ParticleEmitter::ParticleLimit);
    // A negative count becomes zero, so this emitter creates nothing.
    EXPECT_EQ(emitter->MaxParticleCreation, 0);
    EXPECT_FLOAT_EQ(emitter->EmitterLifeSpan, 3.0f);
    EXPECT_EQ(emitter->MovementType, ParticleEmitter::BuiltInMotion)
        << "an unknown movement keeps the old one";
    EXPECT_EQ(emitter->CreationType, ParticleEmitter::CursorTrail);
    // 180 degrees in the text, pi in memory.
    EXPECT_NEAR(emitter->StartAnglesForRotation.y, Pi, 1e-5f);
    const std::string log = Console::Captured();
    EXPECT_NE(log.find("Particle count 2000000000 for MaxParticles is outside [0, 100000]: using 100000"),
              std::string::npos);
    EXPECT_NE(log.find("Particle MovementType 9 is not one of 0 to 2: kept 0"), std::string::npos);

    // The second half writes the values as they were corrected, not as they were read, so the copy
    // is expected to match the emitter and not the original text.
    XMLSerializer writer(ISerializer::Writing);
    emitter->Serialize(writer);
    const std::string written = writer.ToText();
    EXPECT_NE(written.find("<StartAnglesForRotation x=\"0.000000\" y=\"180.000000\"/>"), std::string::npos)
        << "angles are written in degrees: " << written;
    // RectangleSize belongs to the shape that SpawnType selects, so a reader going through the
    // keys in order has to know the shape first.
    EXPECT_LT(written.find("<SpawnType"), written.find("<RectangleSize"))
        << "the shape's keys follow its index";
    EXPECT_LT(written.find("<EmitterHasTimer"), written.find("<EmitterLifeSpan"));

    // Starts from the fixture's defaults, with a maximum of 10 and lifetimes of 100, so a key that
    // was not written or not read back shows up as a difference.
    ParticleEmitter* copy = AddEmitter(0.0f, 0.0f, 10, 1);
    Read(*copy, written);
    EXPECT_EQ(copy->SpawnType, emitter->SpawnType);
    EXPECT_EQ(copy->rectangleSpawn.size, emitter->rectangleSpawn.size);
    EXPECT_EQ(copy->MaxParticles, emitter->MaxParticles);
    EXPECT_EQ(copy->ParticleLifeTime, emitter->ParticleLifeTime);
    EXPECT_EQ(copy->MaxEndColor, emitter->MaxEndColor);
    // Compared with a tolerance because the angle went from radians to degrees with six decimals
    // and back again.
    EXPECT_NEAR(copy->StartAnglesForRotation.y, Pi, 1e-5f);
    EXPECT_EQ(copy->Texture, emitter->Texture);
}

} // namespace Testing

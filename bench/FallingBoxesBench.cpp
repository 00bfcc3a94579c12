// 1,000 boxes falling onto a ground, each an object with a sprite, a body and a box collider, beside
// the same boxes by hand in the same run: every frame the engine's physics update against a bare
// Box2D step of the same bodies, and the engine's graphics update against one raw instanced draw of
// the same boxes at their poses (uploaded that frame). The same fall in LOVE 11.4 (love.physics and
// 1,000 rotated rectangles, bench/love/FallingBoxes) runs on the same display when `love` is installed.
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/Texture.h"

#include "bench/support/BenchSystems.h"
#include "bench/support/InstancedQuads.h"
#include "bench/support/RatioCounters.h"
#include "bench/support/RawBoxes.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int BoxCount = 1000;
constexpr int FallFrames = 300;
constexpr float GroundHalfWidth = 60.0f;
constexpr float ViewWidth = 50.0f;
constexpr float ViewCentreY = 14.0f;
const Engine::Color BoxColor{1.0f, 0.8f, 0.6f, 1.0f};

b2Vec2 BoxStart(int i)
{
    return b2Vec2(-22.0f + 1.1f * static_cast<float>(i % 40), 1.0f + 1.1f * static_cast<float>(i / 40));
}

/// The engine's side: a camera 50 units wide around (0, 14), the ground and the boxes, each box an
/// object with a transform, a sprite, a rigidbody and a box collider.
struct EngineFall
{
    Engine::Space* space = nullptr;

    EngineFall()
    {
        using namespace Engine;
        Factory* factory = Factory::Instance();
        space = factory->CreateSpace("FallingBoxes");
        Scene::Instance()->AddSpace(space);
        GameObject* eye = factory->CreateGameObject("Camera");
        space->AddChild(eye);
        const float aspect =
            static_cast<float>(GraphicsManager::Instance()->windowHeight) / static_cast<float>(GraphicsManager::Instance()->windowWidth);
        factory->AddComponent<TransformComp>(eye)->local = {0.0f, ViewCentreY, ViewWidth, ViewWidth * aspect, 0.0f};
        factory->AddComponent<Camera>(eye)->SetViewport(ResourceReference::Default<Viewport>());
        b2FixtureDef material;
        material.density = 1.0f;
        const auto texture = ResourceReference::Default<Texture>();
        const auto add = [&](b2Vec2 at, Vec2 size)
        {
            GameObject* object = factory->CreateGameObject("Box");
            factory->AddComponent<TransformComp>(object)->local = {at.x, at.y, size.x, size.y, 0.0f};
            auto* sprite = factory->AddComponent<Sprite>(object);
            sprite->SetTexture(texture);
            sprite->Color = BoxColor;
            factory->AddComponent<Rigidbody>(object);
            factory->AddComponent<ColliderBox>(object)->AddBox({0, 0}, size, 0.0f, material);
            space->AddChild(object);
            return object;
        };
        GameObject* ground = add(b2Vec2(0, -0.5f), {2 * GroundHalfWidth, 1});
        for (int i = 0; i < BoxCount; ++i)
            add(BoxStart(i), {1, 1});
        space->Initialize();
        PhysicsManager::Instance()->GetWorld()->SetBodyType(ground->GetComponent<Rigidbody>()->body, b2_staticBody);
    }

    ~EngineFall()
    {
        space->Destroy();
        Engine::Factory::Instance()->Update();
    }
};

/// The raw side: the same bodies in a bare Box2D world and the same quads in one instanced draw.
struct RawFall
{
    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0.0f, -9.8f));
    std::vector<b2Body*> boxes;
    std::vector<float> places;
    std::unique_ptr<Bench::InstancedQuads> quads;
    Engine::Matrix4 viewProjection;

    RawFall()
    {
        b2FixtureDef fixture;
        fixture.density = 1.0f;
        Bench::AddRawBox(*world, fixture, b2Vec2(0, -0.5f), GroundHalfWidth, 0.5f, b2_staticBody);
        std::vector<float> scales;
        std::vector<float> colors;
        const auto addQuad = [&](b2Vec2 at, float width, float height)
        {
            for (const float value : {width, height})
                scales.push_back(value);
            for (const float value : {BoxColor.r, BoxColor.g, BoxColor.b, BoxColor.a})
                colors.push_back(value);
            for (const float value : {at.x, at.y, 0.0f})
                places.push_back(value);
        };
        // The ground is drawn too, as the engine draws its sprite.
        addQuad(b2Vec2(0, -0.5f), 2 * GroundHalfWidth, 1.0f);
        for (int i = 0; i < BoxCount; ++i)
        {
            boxes.push_back(Bench::AddRawBox(*world, fixture, BoxStart(i), 0.5f, 0.5f, b2_dynamicBody));
            addQuad(BoxStart(i), 1.0f, 1.0f);
        }
        quads = std::make_unique<Bench::InstancedQuads>(scales, places, colors,
                                                        Engine::ResourceReference::Default<Engine::Texture>());
        const float width = static_cast<float>(Engine::GraphicsManager::Instance()->windowWidth);
        const float height = static_cast<float>(Engine::GraphicsManager::Instance()->windowHeight);
        viewProjection(0, 0) = 2.0f / ViewWidth;
        viewProjection(1, 1) = 2.0f / (ViewWidth * height / width);
        viewProjection(1, 3) = -ViewCentreY * viewProjection(1, 1);
    }

    void Draw()
    {
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            const b2Vec2 p = boxes[i]->GetPosition();
            places[3 * (i + 1)] = p.x;
            places[3 * (i + 1) + 1] = p.y;
            places[3 * (i + 1) + 2] = boxes[i]->GetAngle();
        }
        quads->SetPlaces(places);
        quads->Frame(viewProjection, quads->Instances());
    }
};

/// The LOVE run on this display: its mean physics and graphics milliseconds a frame, or false.
bool LoveFall(double& physicsMs, double& graphicsMs)
{
    const std::string command = "love bench/love/FallingBoxes " + std::to_string(FallFrames) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char line[256] = {};
    bool read = false;
    while (std::fgets(line, sizeof line, pipe))
        read = read || std::sscanf(line, "physics_ms=%lf graphics_ms=%lf", &physicsMs, &graphicsMs) == 2;
    return pclose(pipe) == 0 && read;
}

/// Each iteration lets the boxes fall for 300 frames on both sides at once, frame by frame: the
/// engine's physics update, the raw step, the engine's graphics update, the raw draw. "physics_ratio"
/// and "graphics_ratio" are the medians over the iterations of engine time over raw time; with LOVE
/// installed, LOVE's fall runs after each iteration, and "graphics_to_love" is the median of the
/// engine's graphics milliseconds a frame over LOVE's drawn frame's in that iteration.
void BM_FallingBoxes1000_RatiosToRawAndLove(benchmark::State& state)
{
    if (!Bench::StartGraphics())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Bench::StartPhysics();
    Engine::GraphicsManager* graphics = Engine::GraphicsManager::Instance();
    Engine::PhysicsManager* physics = Engine::PhysicsManager::Instance();
    Bench::RatioCounters physicsRatios;
    Bench::RatioCounters graphicsRatios;
    std::vector<double> loveRatios;
    double loveGraphicsMs = 0.0;
    double lovePhysicsMs = 0.0;
    for (auto _ : state)
    {
        EngineFall engine;
        RawFall raw;
        Bench::Seconds enginePhysics;
        Bench::Seconds rawPhysics;
        Bench::Seconds engineGraphics;
        Bench::Seconds rawGraphics;
        const auto add = [](Bench::Seconds& total, Bench::Seconds s)
        {
            total.wall += s.wall;
            total.cpu += s.cpu;
        };
        glFinish();
        for (int f = 0; f < FallFrames; ++f)
        {
            add(enginePhysics, Bench::Timed([&] { physics->Update(); }));
            add(rawPhysics, Bench::Timed([&] { raw.world->Step(1.0f / 60.0f, 16, 4); }));
            add(engineGraphics, Bench::Timed(
                                    [&]
                                    {
                                        graphics->Update();
                                        glFinish();
                                    }));
            add(rawGraphics, Bench::Timed([&] { raw.Draw(); }));
        }
        physicsRatios.Add(enginePhysics, rawPhysics);
        graphicsRatios.Add(engineGraphics, rawGraphics);
        state.SetIterationTime(enginePhysics.wall + rawPhysics.wall + engineGraphics.wall + rawGraphics.wall);
        // LOVE's fall right after, on the same display; its frames are timed by LOVE's own clock.
        double lovePhysics = 0.0;
        double loveGraphics = 0.0;
        if (LoveFall(lovePhysics, loveGraphics) && loveGraphics > 0.0)
        {
            const double engineMs = 1000.0 * engineGraphics.wall / FallFrames;
            loveRatios.push_back(engineMs / loveGraphics);
            loveGraphicsMs += loveGraphics;
            lovePhysicsMs += lovePhysics;
        }
    }
    const double frames = static_cast<double>(state.iterations()) * FallFrames;
    physicsRatios.Report(state, "engine", "raw", frames, "physics_");
    graphicsRatios.Report(state, "engine", "raw", frames, "graphics_");
    if (!loveRatios.empty())
    {
        std::sort(loveRatios.begin(), loveRatios.end());
        const size_t n = loveRatios.size();
        state.counters["graphics_to_love"] =
            n % 2 ? loveRatios[n / 2] : 0.5 * (loveRatios[n / 2 - 1] + loveRatios[n / 2]);
        state.counters["love_graphics_ms"] = loveGraphicsMs / static_cast<double>(n);
        state.counters["love_physics_ms"] = lovePhysicsMs / static_cast<double>(n);
    }
}
BENCHMARK(BM_FallingBoxes1000_RatiosToRawAndLove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// Drawing benchmarks, each beside a raw baseline in the same run:
// - a physics step of 500 drawn rigid strokes resting in a pile, against the same polygons in bare Box2D;
// - a frame drawing that pile through the engine (one multi-mesh sprite per stroke), against the same
//   quads in one instanced draw;
// - a stroke drawn over 600 frames (sampling and the preview rebuilt and uploaded every frame), against
//   the same points and quads computed and uploaded by hand.
#include "engine/core/Console.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/resources/RenderedTexture.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ResourceReference.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"
#include "game/drawing/RigidBrush.h"
#include "game/drawing/StrokeGeometry.h"

#include "bench/support/BenchSystems.h"
#include "bench/support/InstancedQuads.h"
#include "bench/support/RawBoxes.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int StrokeCount = 500;
constexpr int SegmentsPerStroke = 10;
constexpr int SettleSteps = 120;
constexpr int MeasuredSteps = 60;
constexpr int StrokeFrames = 600;

/// The systems the drawing needs, over the test backend with a real context (shared with the other
/// benchmarks of this executable); false without a display.
bool StartDrawing()
{
    if (!Bench::StartGraphics())
        return false;
    Bench::StartPhysics();
    return true;
}

/// The turn of stroke i: nearly level, a little different for each.
float StrokeTurn(int i)
{
    return 0.02f * static_cast<float>(i % 5) - 0.04f;
}

/// The points of stroke i: a line of 1 unit, laid like bricks ten to a layer in a box 12 wide, so that
/// the pile starts nearly at rest.
std::vector<Engine::Vec2> StrokePoints(int i)
{
    const int layer = i / 10;
    const Engine::Vec2 start{-5.5f + 1.1f * static_cast<float>(i % 10) + 0.5f * static_cast<float>(layer % 2),
                             0.08f + 0.14f * static_cast<float>(layer)};
    const float turn = StrokeTurn(i);
    std::vector<Engine::Vec2> points;
    for (int k = 0; k <= SegmentsPerStroke; ++k)
        points.push_back(start +
                         Engine::Vec2{std::cos(turn), std::sin(turn)} * (0.1f * static_cast<float>(k)));
    return points;
}

/// The pile through the engine: a box of static walls and 500 strokes built by the rigid brush, settled.
struct EnginePile
{
    Engine::Space* space = nullptr;
    std::vector<Engine::GameObject*> strokes;

    EnginePile()
    {
        using namespace Engine;
        Factory* factory = Factory::Instance();
        space = factory->CreateSpace("StrokePile");
        Scene::Instance()->AddSpace(space);
        GameObject* eye = factory->CreateGameObject("Camera");
        space->AddChild(eye);
        factory->AddComponent<TransformComp>(eye)->local = {0.0f, 3.0f, 14.0f, 14.0f * 540.0f / 960.0f, 0.0f};
        factory->AddComponent<Camera>(eye)->SetViewport(ResourceReference::Default<Viewport>());
        b2FixtureDef material;
        material.density = 1.0f;
        material.friction = 0.2f;
        for (const auto& [x, y, w, h] :
             {std::array<float, 4>{0, -0.5f, 12, 1}, {-6.5f, 5, 1, 12}, {6.5f, 5, 1, 12}})
        {
            GameObject* wall = factory->CreateGameObject("Wall");
            factory->AddComponent<TransformComp>(wall)->local = {x, y, 1, 1, 0};
            factory->AddComponent<Rigidbody>(wall);
            factory->AddComponent<ColliderBox>(wall)->AddBox({0, 0}, {w, h}, 0.0f, material);
            space->AddChild(wall);
        }
        Game::RigidBrush brush;
        for (int i = 0; i < StrokeCount; ++i)
        {
            brush.points = StrokePoints(i);
            GameObject* stroke = brush.BuildObject();
            stroke->saveEnabled = false;
            space->AddChild(stroke);
            strokes.push_back(stroke);
        }
        space->Initialize();
        World* world = PhysicsManager::Instance()->GetWorld();
        for (GameObject* child : space->children)
            if (child->name == "Wall")
                world->SetBodyType(child->GetComponent<Rigidbody>()->body, b2_staticBody);
        for (int s = 0; s < SettleSteps; ++s)
            PhysicsManager::Instance()->Update();
        Console::Flush();
    }

    ~EnginePile()
    {
        space->Destroy();
        Engine::Factory::Instance()->Update();
        Engine::Console::Flush();
    }
};

/// The same pile in a bare Box2D world: the same walls and the same thin quads, settled the same way.
std::unique_ptr<b2World> RawPile()
{
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.8f));
    b2FixtureDef fixture;
    fixture.density = 1.0f;
    fixture.friction = 0.2f;
    for (const auto& [x, y, w, h] :
         {std::array<float, 4>{0, -0.5f, 12, 1}, {-6.5f, 5, 1, 12}, {6.5f, 5, 1, 12}})
        Bench::AddRawBox(*world, fixture, b2Vec2(x, y), w / 2, h / 2, b2_staticBody);
    b2PolygonShape shape;
    fixture.shape = &shape;
    std::vector<Engine::Vec2> quad;
    for (int i = 0; i < StrokeCount; ++i)
    {
        const std::vector<Engine::Vec2> points = StrokePoints(i);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(points[0].x, points[0].y);
        def.allowSleep = false;
        b2Body* body = world->CreateBody(&def);
        for (size_t k = 0; k + 1 < points.size(); ++k)
        {
            Game::StrokeGeometry::PhysicalQuad(points[k], points[k + 1], 0.05f, points[0], quad);
            b2Vec2 vertices[4];
            for (int v = 0; v < 4; ++v)
                vertices[v].Set(quad[static_cast<size_t>(v)].x, quad[static_cast<size_t>(v)].y);
            shape.Set(vertices, 4);
            body->CreateFixture(&fixture);
        }
    }
    for (int s = 0; s < SettleSteps; ++s)
        world->Step(1.0f / 60.0f, 16, 4);
    return world;
}

void BM_StrokePileStep_Engine(benchmark::State& state)
{
    if (!StartDrawing())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    EnginePile pile;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < MeasuredSteps; ++s)
            Engine::PhysicsManager::Instance()->Update();
        state.SetIterationTime(
            Bench::SecondsSince(start));
        Engine::Console::Flush();
    }
    state.SetItemsProcessed(state.iterations() * MeasuredSteps);
}
BENCHMARK(BM_StrokePileStep_Engine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StrokePileStep_RawBox2D(benchmark::State& state)
{
    std::unique_ptr<b2World> world = RawPile();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < MeasuredSteps; ++s)
            world->Step(1.0f / 60.0f, 16, 4);
        state.SetIterationTime(
            Bench::SecondsSince(start));
    }
    state.SetItemsProcessed(state.iterations() * MeasuredSteps);
}
BENCHMARK(BM_StrokePileStep_RawBox2D)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

/// A frame of the pile through the graphics system: 500 multi-mesh sprites of 10 quads each.
void BM_StrokePileFrame_Engine(benchmark::State& state)
{
    if (!StartDrawing())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    EnginePile pile;
    Engine::GraphicsManager* graphics = Engine::GraphicsManager::Instance();
    for (auto _ : state)
    {
        graphics->Update();
        glFinish();
    }
    Engine::Console::Flush();
    state.SetItemsProcessed(state.iterations() * StrokeCount * SegmentsPerStroke);
}
BENCHMARK(BM_StrokePileFrame_Engine)->Unit(benchmark::kMillisecond);

/// The same frame by hand: both targets cleared, the pile's 5,000 quads (their settled poses) in one
/// instanced draw, the full-screen copy and the swap.
void BM_StrokePileFrame_OneInstancedDraw(benchmark::State& state)
{
    if (!StartDrawing())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    std::vector<float> scales;
    std::vector<float> places;
    std::vector<float> colors;
    {
        EnginePile pile;
        for (size_t i = 0; i < pile.strokes.size(); ++i)
        {
            const b2Body* body = pile.strokes[i]->GetComponent<Engine::Rigidbody>()->body;
            // Stroke i runs from its body origin at its own turn (see StrokePoints).
            const float turn = StrokeTurn(static_cast<int>(i));
            for (int k = 0; k < SegmentsPerStroke; ++k)
            {
                const float along = 0.1f * (static_cast<float>(k) + 0.5f);
                const b2Vec2 p = body->GetWorldPoint(b2Vec2(along * std::cos(turn), along * std::sin(turn)));
                scales.insert(scales.end(), {0.1f, 0.25f});
                places.insert(places.end(), {p.x, p.y, body->GetAngle() + turn});
                colors.insert(colors.end(), {1.0f, 1.0f, 1.0f, 0.3f});
            }
        }
    }
    const Bench::InstancedQuads quads(
        scales, places, colors, Engine::ResourceReference::Resolve<Engine::Texture>(Game::RigidBrush::LineTexture));
    Engine::Matrix4 viewProjection;
    viewProjection(0, 0) = 2.0f / 14.0f;
    viewProjection(1, 1) = 2.0f / (14.0f * 540.0f / 960.0f);
    viewProjection(1, 3) = -3.0f * viewProjection(1, 1);
    for (auto _ : state)
        quads.Frame(viewProjection, quads.Instances());
    state.SetItemsProcessed(state.iterations() * quads.Instances());
}
BENCHMARK(BM_StrokePileFrame_OneInstancedDraw)->Unit(benchmark::kMillisecond);

/// Where the cursor is in frame f of a stroke: a wave across the view, a little over 12 units long.
Engine::Vec2 StrokeCursor(int f)
{
    const float t = static_cast<float>(f) / static_cast<float>(StrokeFrames - 1);
    return {-4.0f + 8.0f * t, 1.0f + 0.8f * std::sin(6.2831853f * 3.0f * t)};
}

/// A stroke of 600 frames through the rigid brush: each frame samples the cursor and rebuilds and
/// uploads the preview line (the brush's AddPoint with the button held).
void BM_StrokeOver600Frames_Engine(benchmark::State& state)
{
    if (!StartDrawing())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    using namespace Engine;
    Space* space = Factory::Instance()->CreateSpace("Stroke");
    Scene::Instance()->AddSpace(space);
    GameObject* holder = Factory::Instance()->CreateGameObject("Player");
    space->AddChild(holder);
    auto* anchor = Factory::Instance()->AddComponent<TransformComp>(holder);
    space->Initialize();
    Game::RigidBrush brush;
    brush.user = anchor;
    InputManager* input = InputManager::Instance();
    for (auto _ : state)
    {
        input->buttons[InputManager::Left] = InputManager::Held;
        const auto start = std::chrono::steady_clock::now();
        brush.BeginStroke(StrokeCursor(0), nullptr);
        for (int f = 1; f < StrokeFrames; ++f)
            brush.AddPoint(StrokeCursor(f));
        glFinish();
        state.SetIterationTime(
            Bench::SecondsSince(start));
        state.counters["points"] = static_cast<double>(brush.points.size());
        brush.points.clear();
    }
    input->buttons[InputManager::Left] = InputManager::Up;
    space->Destroy();
    Factory::Instance()->Update();
    Console::Flush();
    state.SetItemsProcessed(state.iterations() * StrokeFrames);
}
BENCHMARK(BM_StrokeOver600Frames_Engine)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The same 600 frames by hand: the points sampled in a plain loop, the ribbon quads and texture
/// coordinates rebuilt into reused arrays and uploaded into three buffers every frame.
void BM_StrokeOver600Frames_Raw(benchmark::State& state)
{
    if (!StartDrawing())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    GLuint vertexArray = 0;
    GLuint buffers[3];
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(3, buffers);
    std::vector<Engine::Vec2> points;
    std::vector<float> positions;
    std::vector<float> uvs;
    std::vector<uint32_t> indices;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        points.assign(1, StrokeCursor(0));
        for (int f = 1; f < StrokeFrames; ++f)
        {
            const Engine::Vec2 c = StrokeCursor(f);
            positions.clear();
            uvs.clear();
            indices.clear();
            const Engine::Vec2 o = points.front();
            for (size_t i = 0; i < points.size(); ++i)
            {
                const Engine::Vec2 a = points[i];
                const Engine::Vec2 b = i + 1 < points.size() ? points[i + 1] : c;
                const float dx = b.x - a.x;
                const float dy = b.y - a.y;
                const float length = std::sqrt(dx * dx + dy * dy);
                if (length < 1e-5f)
                    continue;
                const float nx = -dy / length * 0.125f;
                const float ny = dx / length * 0.125f;
                const uint32_t base = static_cast<uint32_t>(positions.size() / 2);
                positions.insert(positions.end(),
                                 {a.x + nx - o.x, a.y + ny - o.y, a.x - nx - o.x, a.y - ny - o.y,
                                  b.x - nx - o.x, b.y - ny - o.y, b.x + nx - o.x, b.y + ny - o.y});
                const float u = static_cast<float>(i % 20) * 0.05f;
                uvs.insert(uvs.end(), {u, 0, u, 1, u + 0.05f, 1, u + 0.05f, 0});
                indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            glBindVertexArray(vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)),
                         positions.data(), GL_DYNAMIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uvs.size() * sizeof(float)), uvs.data(),
                         GL_DYNAMIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                         indices.data(), GL_DYNAMIC_DRAW);
            glBindVertexArray(0);
            // Sampling: points 0.1 apart towards the cursor once it moved 0.1 from the last one.
            const Engine::Vec2 p = points.back();
            const float dx = c.x - p.x;
            const float dy = c.y - p.y;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance < 0.1f)
                continue;
            const Engine::Vec2 u{dx / distance, dy / distance};
            auto remaining = [&]
            {
                const float rx = c.x - points.back().x;
                const float ry = c.y - points.back().y;
                return std::sqrt(rx * rx + ry * ry);
            };
            while (remaining() >= 0.2f)
                points.push_back(points.back() + u * 0.1f);
            if (remaining() > 0.15f)
                points.push_back(points.back() + (c - points.back()) * 0.5f);
            points.push_back(c);
        }
        glFinish();
        state.SetIterationTime(
            Bench::SecondsSince(start));
        state.counters["points"] = static_cast<double>(points.size());
    }
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(1, &vertexArray);
    state.SetItemsProcessed(state.iterations() * StrokeFrames);
}
BENCHMARK(BM_StrokeOver600Frames_Raw)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

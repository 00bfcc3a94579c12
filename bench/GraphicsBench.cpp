// Rendering benchmarks, each beside a raw baseline in the same run: a frame of 2,000 sprites through
// the engine against the same quads in one instanced draw, a frame of 10,000 sprites of which 9,000
// lie outside the view against the 1,000 visible ones alone, and reading a scene that lists 200
// textures against decoding and uploading the same files directly.
#include "engine/core/Console.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/resources/RenderedTexture.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ResourceReference.h"

#include "bench/support/BenchSystems.h"
#include "bench/support/InstancedQuads.h"
#include "bench/support/RatioCounters.h"
#include "bench/support/SpriteSpace.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr int SpriteCount = 2000;
constexpr int TextureCount = 200;
constexpr float SpriteSize = 0.06f;

Engine::Vec2 SpritePosition(int i)
{
    return {-4.5f + 0.1f * static_cast<float>(i % 90), -2.5f + 0.2f * static_cast<float>(i / 90)};
}

/// A space of sprites with a camera showing 9.6 x 5.4 units around the origin; sprite i sits at
/// `place(i)`.
template <class Place> Engine::Space* BuildSpriteSpace(const char* name, int count, Place place)
{
    std::vector<Engine::Vec2> places;
    places.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        places.push_back(place(i));
    return Bench::BuildSpriteSpace(name, places, SpriteSize, {1.0f, 0.8f, 0.6f, 1.0f}, false);
}

Engine::Space* SpriteScene()
{
    static Engine::Space* space = BuildSpriteSpace("Sprites", SpriteCount, SpritePosition);
    return space;
}

using Bench::RatioCounters;
using Bench::Seconds;
using Bench::ThreadCpuSeconds;
using Bench::Timed;

/// Draws `frames` frames with only `space` in the scene; returns the seconds they took.
Seconds DrawFrames(Engine::Space* space, int frames)
{
    Engine::Scene::Instance()->AddSpace(space);
    Engine::GraphicsManager* graphics = Engine::GraphicsManager::Instance();
    glFinish();
    const Seconds seconds = Timed(
        [&]
        {
            for (int f = 0; f < frames; ++f)
            {
                graphics->Update();
                glFinish();
            }
        });
    Engine::Scene::Instance()->RemoveSpace(space);
    return seconds;
}

void BM_Frame2000SpritesThroughTheEngine(benchmark::State& state)
{
    if (!Bench::StartGraphics())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Engine::Space* space = SpriteScene();
    Engine::Scene::Instance()->AddSpace(space);
    Engine::GraphicsManager* graphics = Engine::GraphicsManager::Instance();
    for (auto _ : state)
    {
        graphics->Update();
        glFinish();
    }
    Engine::Scene::Instance()->RemoveSpace(space);
    state.SetItemsProcessed(state.iterations() * SpriteCount);
}
BENCHMARK(BM_Frame2000SpritesThroughTheEngine)->Unit(benchmark::kMillisecond);

/// The same frame by hand: both targets cleared, the 2,000 quads (or `count`) in one instanced draw,
/// the full-screen copy onto the window (its depth cleared) and the swap; `frames` frames, returning
/// the seconds they took.
Seconds DrawRawInstancedFrames(int frames, int count = SpriteCount)
{
    std::vector<float> scales;
    std::vector<float> places;
    std::vector<float> colors;
    for (int i = 0; i < SpriteCount; ++i)
    {
        const Engine::Vec2 p = SpritePosition(i);
        scales.insert(scales.end(), {SpriteSize, SpriteSize});
        places.insert(places.end(), {p.x, p.y, 0.0f});
        colors.insert(colors.end(), {1.0f, 0.8f, 0.6f, 1.0f});
    }
    const Bench::InstancedQuads quads(scales, places, colors, Engine::ResourceReference::Default<Engine::Texture>());
    Engine::Matrix4 viewProjection;
    viewProjection(0, 0) = 2.0f / 9.6f;
    viewProjection(1, 1) = 2.0f / 5.4f;
    glFinish();
    return Timed(
        [&]
        {
            for (int f = 0; f < frames; ++f)
                quads.Frame(viewProjection, count);
        });
}

void BM_Frame2000QuadsOneInstancedDraw(benchmark::State& state)
{
    if (!Bench::StartGraphics())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(DrawRawInstancedFrames(1).wall);
    state.SetItemsProcessed(state.iterations() * SpriteCount);
}
BENCHMARK(BM_Frame2000QuadsOneInstancedDraw)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int RatioFrames = 10;

/// Both frames alternately, 10 of each per iteration; "ratio" is the median over the iterations of
/// engine wall time over the raw draw's, "cpu_ratio" the same for this thread's processor time.
void BM_Frame2000Sprites_RatioToOneInstancedDraw(benchmark::State& state)
{
    if (!Bench::StartGraphics())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    RatioCounters ratios;
    for (auto _ : state)
    {
        const Seconds e = DrawFrames(SpriteScene(), RatioFrames);
        const Seconds r = DrawRawInstancedFrames(RatioFrames);
        ratios.Add(e, r);
        state.SetIterationTime(e.wall + r.wall);
    }
    ratios.Report(state, "engine", "raw", static_cast<double>(state.iterations()) * RatioFrames);
}
BENCHMARK(BM_Frame2000Sprites_RatioToOneInstancedDraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

/// What the frame itself costs beside the raw one, with nothing to draw on either side: the clears of
/// the scene viewport and of the window, the full-screen pass and the bookkeeping. Sets apart the
/// part of the sprite ratio above that comes from drawing the sprites.
void BM_FrameWithoutSprites_RatioToRawFrame(benchmark::State& state)
{
    if (!Bench::StartGraphics())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    static Engine::Space* empty = BuildSpriteSpace("Empty", 0, SpritePosition);
    RatioCounters ratios;
    for (auto _ : state)
    {
        const Seconds e = DrawFrames(empty, RatioFrames);
        const Seconds r = DrawRawInstancedFrames(RatioFrames, 0);
        ratios.Add(e, r);
        state.SetIterationTime(e.wall + r.wall);
    }
    ratios.Report(state, "engine", "raw", static_cast<double>(state.iterations()) * RatioFrames);
}
BENCHMARK(BM_FrameWithoutSprites_RatioToRawFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

constexpr int CulledTotal = 10000;
constexpr int CulledVisible = 1000;

/// Where visible sprite i of the 1,000 sits: a grid inside the 9.6 x 5.4 view.
Engine::Vec2 VisiblePosition(int i)
{
    return {-4.5f + 0.2f * static_cast<float>(i % 45), -2.5f + 0.2f * static_cast<float>(i / 45)};
}

/// The 10,000-sprite space: every tenth sprite is one of the 1,000 visible ones, the other nine lie
/// beyond the right edge of the view, interleaved with them in the draw order.
Engine::Space* CulledScene()
{
    static Engine::Space* space = BuildSpriteSpace("Culled", CulledTotal,
                                                   [](int i)
                                                   {
                                                       if (i % 10 == 0)
                                                           return VisiblePosition(i / 10);
                                                       const Engine::Vec2 p = VisiblePosition(i);
                                                       return Engine::Vec2{p.x + 30.0f, p.y};
                                                   });
    return space;
}

Engine::Space* VisibleScene()
{
    static Engine::Space* space = BuildSpriteSpace("Visible", CulledVisible, VisiblePosition);
    return space;
}

/// 10,000 sprites with 90 % outside the view against the same 1,000 visible ones alone, alternately;
/// "ratio" is the median of the full scene's wall time over the visible one's, "cpu_ratio" the ratio
/// of this thread's processor time.
void BM_Frame10000Sprites90PercentOffScreen_RatioToVisibleOnly(benchmark::State& state)
{
    if (!Bench::StartGraphics())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    RatioCounters ratios;
    for (auto _ : state)
    {
        const Seconds f = DrawFrames(CulledScene(), RatioFrames);
        const Seconds v = DrawFrames(VisibleScene(), RatioFrames);
        ratios.Add(f, v);
        state.SetIterationTime(f.wall + v.wall);
    }
    ratios.Report(state, "full", "visible", static_cast<double>(state.iterations()) * RatioFrames);
}
BENCHMARK(BM_Frame10000Sprites90PercentOffScreen_RatioToVisibleOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

const std::vector<std::string>& TextureFiles()
{
    static const std::vector<std::string> files = []
    {
        std::vector<std::string> paths;
        std::vector<unsigned char> pixels(64 * 64 * 4);
        for (int i = 0; i < TextureCount; ++i)
        {
            for (size_t p = 0; p < pixels.size(); ++p)
                pixels[p] = static_cast<unsigned char>((p * 7 + static_cast<size_t>(i) * 13) % 251);
            paths.push_back("/tmp/oremba-bench-texture-" + std::to_string(i) + ".png");
            stbi_write_png(paths.back().c_str(), 64, 64, 4, pixels.data(), 64 * 4);
        }
        return paths;
    }();
    return files;
}

std::string SceneListing(const std::vector<std::string>& paths, const std::string& file)
{
    std::ofstream out(file);
    out << "<root><Resources><ResourcePaths><Size value=\"" << paths.size() << "\"/>";
    for (size_t i = 0; i < paths.size(); ++i)
        out << "<Value_" << i << " value=\"" << paths[i] << "\"/>";
    out << "</ResourcePaths></Resources><Spaces/></root>";
    return file;
}

void BM_LoadSceneListing200Textures(benchmark::State& state)
{
    if (!Bench::StartGraphics())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const std::string full = SceneListing(TextureFiles(), "/tmp/oremba-bench-200-textures.xml");
    const std::string empty = SceneListing({}, "/tmp/oremba-bench-no-textures.xml");
    Engine::Scene* scene = Engine::Scene::Instance();
    for (auto _ : state)
    {
        scene->RequestScene(full);
        scene->Load();
        glFinish();
        state.PauseTiming();
        if (!Engine::ResourceReference::Cached<Engine::Texture>(TextureFiles().back()))
            state.SkipWithError("the textures were not loaded");
        // A scene that lists nothing drops them again, so every iteration loads all 200.
        scene->RequestScene(empty);
        scene->Load();
        Engine::Factory::Instance()->Update();
        Engine::Console::Flush();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * TextureCount);
}
BENCHMARK(BM_LoadSceneListing200Textures)->Unit(benchmark::kMillisecond);

void BM_Decode200TexturesWithStbAndUpload(benchmark::State& state)
{
    if (!Bench::StartGraphics())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    std::vector<GLuint> names(TextureCount);
    for (auto _ : state)
    {
        glGenTextures(TextureCount, names.data());
        for (int i = 0; i < TextureCount; ++i)
        {
            int width = 0;
            int height = 0;
            int channels = 0;
            stbi_uc* pixels =
                stbi_load(TextureFiles()[static_cast<size_t>(i)].c_str(), &width, &height, &channels, 4);
            glBindTexture(GL_TEXTURE_2D, names[static_cast<size_t>(i)]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            stbi_image_free(pixels);
        }
        glFinish();
        state.PauseTiming();
        glDeleteTextures(TextureCount, names.data());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * TextureCount);
}
BENCHMARK(BM_Decode200TexturesWithStbAndUpload)->Unit(benchmark::kMillisecond);

} // namespace

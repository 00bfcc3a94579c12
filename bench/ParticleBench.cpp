// Particle benchmarks: one emitter of 10,000 particles, its simulation step and its whole draw (step,
// upload, one instanced draw), each beside a raw baseline doing the same work without the engine.
#include "engine/core/Console.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/resources/GLContext.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/ProgramShader.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/Texture.h"

#include "support/HeadlessEngine.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Shared by both sides: emitter cap, raw array length, instance count and items processed all
// follow it, so the pairs stay comparable if it changes; the 10000 in the benchmark names does
// not.
constexpr int ParticleCount = 10000;

/// A hidden GL window and the particle resources, made once for the whole run.
struct ParticleGL
{
    // A failed window or context returns early and leaves the resource pointers null. Ready() then
    // reports false and the benchmarks that need OpenGL skip instead of crashing.
    ParticleGL()
    {
        Testing::StartHeadlessEngine();
        window = Engine::SdlWindow::Create("ParticleBench", 960, 540, Engine::SdlWindow::Visibility::Hidden);
        std::string error;
        if (!window || window->CreateContext(3, 3, error) != Engine::GLContextStatus::Ok)
            return;
        Engine::GLContext::SetAvailable(true);
        // Registered only when no creator exists under this type name, so a registration made
        // earlier is left alone.
        if (!Engine::Factory::Instance()->HasCreator(Engine::ParticleEmitter::typeRecord.name))
            Engine::Factory::Instance()->RegisterCreator<Engine::ParticleEmitter>();
        Engine::ResourceManager* resources = Engine::ResourceManager::Instance();
        // An importer for .mesh serves as the sign that the manager is already initialised;
        // count() looks it up without inserting an entry.
        if (!resources->importers.count(".mesh"))
            resources->Initialize();
        // Each cast gives null when the load returned null or a resource of another type, which
        // Ready() catches later.
        mesh = std::dynamic_pointer_cast<Engine::Mesh>(resources->Load("./data/Meshes/Basic.mesh"));
        program = std::dynamic_pointer_cast<Engine::ProgramShader>(
            resources->Load(Engine::ParticleEmitter::ProgramPath));
        texture =
            std::dynamic_pointer_cast<Engine::Texture>(resources->Load("./data/Textures/UI/GlowSphere.png"));
        glViewport(0, 0, 960, 540);
        glScissor(0, 0, 960, 540);
        // Scales a view 9.6 units wide and 5.4 high to clip space: x = 4.8 gives 4.8 * 2 / 9.6 =
        // 1, the right edge. Over 960 by 540 pixels that is 100 pixels per unit on both axes.
        viewProjection(0, 0) = 2.0f / 9.6f;
        viewProjection(1, 1) = 2.0f / 5.4f;
    }

    bool Ready() const { return mesh && mesh->HasGeometry() && program && texture; }

    std::unique_ptr<Engine::SdlWindow> window;
    std::shared_ptr<Engine::Mesh> mesh;
    std::shared_ptr<Engine::ProgramShader> program;
    std::shared_ptr<Engine::Texture> texture;
    Engine::Matrix4 viewProjection;
};

ParticleGL& GL()
{
    // Built on the first call and kept until the program ends. A failed setup is not retried, so
    // every later caller sees the same Ready() result.
    static ParticleGL gl;
    return gl;
}

/// An emitter kept full at 10,000 particles living 0.5 to 1.5 s (about 160 die and are replaced
/// every step), spread over a circle and drifting upwards.
struct FullEmitter
{
    // Takes its mesh, texture and program from GL(), so callers check Ready() before constructing
    // one.
    FullEmitter()
    {
        object.reset(Engine::Factory::Instance()->CreateGameObject("Emitter"));
        Engine::Factory::Instance()->AddComponent<Engine::TransformComp>(object.get());
        emitter = Engine::Factory::Instance()->AddComponent<Engine::ParticleEmitter>(object.get());
        emitter->SetMesh(GL().mesh);
        emitter->Texture = GL().texture;
        emitter->program = GL().program;
        emitter->MaxParticles = ParticleCount;
        emitter->MaxParticleCreation = ParticleCount;
        emitter->Is_on = true;
        emitter->SpawnType = Engine::ParticleEmitter::Circle;
        emitter->circleSpawn.radius = 2.0f;
        // The mean life is 1 s, so 160 deaths a step among 10,000 particles means steps of about
        // 0.016 s. The 120 warm-up steps below then cover about 1.9 s, more than the longest life
        // of 1.5 s.
        emitter->ParticleLifeTime = {0.5f, 1.5f};
        emitter->StartAnglesForDirection = {1.2f, 1.9f};
        emitter->EndAnglesForDirection = {1.4f, 1.7f};
        emitter->StartSpeed = {0.01f, 0.02f};
        emitter->EndSpeed = {0.0f, 0.005f};
        emitter->MinStartScale = {0.04f, 0.04f};
        emitter->MaxStartScale = {0.08f, 0.08f};
        emitter->MinStartColor = {1.0f, 0.5f, 0.1f, 1.0f};
        emitter->MaxStartColor = {1.0f, 0.9f, 0.3f, 1.0f};
        emitter->MinEndColor = {1.0f, 0.1f, 0.0f, 0.0f};
        emitter->MaxEndColor = {1.0f, 0.3f, 0.0f, 0.0f};
        emitter->Initialize();
        // Past the first lifetimes, so that deaths and births are at their steady rate.
        for (int i = 0; i < 120; ++i)
            emitter->Step();
    }
    std::unique_ptr<Engine::GameObject> object;
    Engine::ParticleEmitter* emitter = nullptr;
};

/// The raw baseline's particles: the same interpolation and motion over plain arrays, with the
/// same three instance arrays refilled each step (no spawning, no lifetimes ending).
struct RawParticles
{
    RawParticles()
    {
        for (int i = 0; i < ParticleCount; ++i)
        {
            // f runs from 0 up to just below 1 and places the particles on a spiral: i = 5000
            // gives f = 0.5, angle 20 radians, radius 1. Using f as the age too spreads the
            // particles evenly over all phases of the interpolation.
            const float f = static_cast<float>(i) / ParticleCount;
            position.push_back({std::cos(f * 40.0f) * 2.0f * f, std::sin(f * 40.0f) * 2.0f * f});
            age.push_back(f);
        }
    }
    void Step()
    {
        // clear() keeps the capacity, so after the first step the refills reuse the same memory
        // and allocation stays out of the steady cost.
        transforms.clear();
        scales.clear();
        colors.clear();
        for (size_t i = 0; i < position.size(); ++i)
        {
            const float t = age[i];
            // The constants come from the emitter's ranges: direction follows the lower angle
            // bounds, 1.2 to 1.4, and speed starts at 0.015, the middle of 0.01 to 0.02.
            const float direction = 1.2f + 0.2f * t;
            const float speed = 0.015f - 0.01f * t;
            position[i].x += std::cos(direction) * speed;
            position[i].y += std::sin(direction) * speed;
            // The age wraps to 0 on the step after it reaches 1, while the position carries on
            // from where it was. The rest of this step still uses the old t.
            age[i] = t >= 1.0f ? 0.0f : t + 0.016f;
            const float scale = 0.06f - 0.04f * t;
            transforms.insert(transforms.end(), {position[i].x, position[i].y, t});
            scales.insert(scales.end(), {scale, scale});
            // Start and end are the midpoints of the emitter's colour ranges: green goes from 0.7
            // to 0.2, blue from 0.2 to 0, and alpha fades from 1 to 0.
            colors.insert(colors.end(), {1.0f, 0.7f - 0.5f * t, 0.2f - 0.2f * t, 1.0f - t});
        }
    }
    std::vector<Engine::Vec2> position;
    std::vector<float> age;
    // Three floats per particle here, two in scales and four in colors; BM_RawInstancedDraw10000
    // repeats these counts in its sizes array.
    std::vector<float> transforms;
    std::vector<float> scales;
    std::vector<float> colors;
};

void BM_ParticleEmitterStep10000(benchmark::State& state)
{
    // Stepping draws nothing here, but FullEmitter needs the resources loaded through the context.
    if (!GL().Ready())
    {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    // Constructed before the timed loop, so setup and the 120 warm-up steps are not measured.
    FullEmitter full;
    for (auto _ : state)
    {
        full.emitter->Step();
        // Makes the compiler treat the particle data as used, so the work producing it cannot be
        // dropped.
        benchmark::DoNotOptimize(full.emitter->Particles().data());
    }
    state.SetItemsProcessed(state.iterations() * ParticleCount);
}
BENCHMARK(BM_ParticleEmitterStep10000)->Unit(benchmark::kMicrosecond);

void BM_RawParticleLoop10000(benchmark::State& state)
{
    RawParticles raw;
    for (auto _ : state)
    {
        raw.Step();
        benchmark::DoNotOptimize(raw.transforms.data());
    }
    state.SetItemsProcessed(state.iterations() * ParticleCount);
}
BENCHMARK(BM_RawParticleLoop10000)->Unit(benchmark::kMicrosecond);

void BM_ParticleEmitterRender10000(benchmark::State& state)
{
    if (!GL().Ready())
    {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    FullEmitter full;
    for (auto _ : state)
    {
        full.emitter->Render(GL().viewProjection);
        // The draw is only done when the GPU has finished it.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * ParticleCount);
}
BENCHMARK(BM_ParticleEmitterRender10000)->Unit(benchmark::kMicrosecond);

void BM_RawInstancedDraw10000(benchmark::State& state)
{
    ParticleGL& gl = GL();
    if (!gl.Ready())
    {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    RawParticles raw;
    GLuint buffers[3] = {};
    glGenBuffers(3, buffers);
    const GLint vp = glGetUniformLocation(gl.program->glName, "VP");
    const GLint sampler = glGetUniformLocation(gl.program->glName, "texture_sample");
    for (auto _ : state)
    {
        raw.Step();
        glBindVertexArray(gl.mesh->vertexArray);
        // Entry i of arrays, sizes and buffers belongs to vertex attribute 3 + i: scales at 3,
        // transforms at 4, colours at 5. Reordering one list means reordering all of them.
        const std::vector<float>* arrays[3] = {&raw.scales, &raw.transforms, &raw.colors};
        const GLint sizes[3] = {2, 3, 4};
        for (GLuint i = 0; i < 3; ++i)
        {
            glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
            // Passes the whole array anew each frame, sized in bytes: the transforms take 10,000 *
            // 3 * 4 = 120,000.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(arrays[i]->size() * sizeof(float)),
                         arrays[i]->data(), GL_DYNAMIC_DRAW);
        }
        glUseProgram(gl.program->glName);
        gl.mesh->Bind();
        for (GLuint i = 0; i < 3; ++i)
        {
            glEnableVertexAttribArray(3 + i);
            // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at the
            // call, so this bind has to come first.
            glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
            glVertexAttribPointer(3 + i, sizes[i], GL_FLOAT, GL_FALSE,
                                  sizes[i] * static_cast<GLsizei>(sizeof(float)), nullptr);
            // A divisor of 1 advances the attribute once per instance instead of once per vertex,
            // giving each particle its own values.
            glVertexAttribDivisor(3 + i, 1);
        }
        // GL_TRUE has OpenGL transpose the matrix on upload, as row-by-row storage requires.
        glUniformMatrix4fv(vp, 1, GL_TRUE, gl.viewProjection.m.data());
        gl.texture->Bind(0);
        glUniform1i(sampler, 0);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(gl.mesh->indexCount), GL_UNSIGNED_INT,
                                nullptr, ParticleCount);
        // These attributes were enabled on the mesh's own vertex array, so they are switched off
        // again before the mesh is used elsewhere.
        for (GLuint i = 0; i < 3; ++i)
            glDisableVertexAttribArray(3 + i);
        gl.mesh->Unbind();
        glUseProgram(0);
        // Waits for the GPU as the emitter's benchmark does, so both times include the finished
        // draw.
        glFinish();
    }
    glDeleteBuffers(3, buffers);
    state.SetItemsProcessed(state.iterations() * ParticleCount);
}
BENCHMARK(BM_RawInstancedDraw10000)->Unit(benchmark::kMicrosecond);

} // namespace

// Object model benchmarks: scene loading against bare tinyxml2 parsing, one logic frame, and factory churn.
#include "engine/core/Console.h"
#include "engine/logic/LogicComp.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/serialization/ISerializer.h"
#include "engine/serialization/XMLSerializer.h"

#include "bench/support/BenchSystems.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace
{

/// A logic component with a little state, as a controller would have.
class Spinner : public Engine::LogicComp
{
    // The class sits in an unnamed namespace, so the name given here is the one to keep in step
    // with the Bench::Spinner element that SceneFile writes.
    ENGINE_TYPE(Bench::Spinner, Engine::LogicComp)
  public:
    void Initialize() override {}
    void Shutdown() override {}
    void Update() override { angle += speed; }
    // The scene file's 0.25 replaces the default of 0.1, which stays in use for the spinners the
    // logic frame benchmark makes directly.
    void Deserialize(Engine::ISerializer& s) override { s.ReadFloat("Speed", &speed); }
    void Serialize(Engine::ISerializer& s) override { s.WriteFloat("Speed", &speed); }
    float angle = 0.0f;
    float speed = 0.1f;
};

/// A data component with a vector and a string.
class Tag : public Engine::Component
{
    ENGINE_TYPE(Bench::Tag, Engine::Component)
  public:
    void Initialize() override {}
    void Shutdown() override {}
    void Deserialize(Engine::ISerializer& s) override
    {
        // Both names match the child elements SceneFile writes under Bench::Tag; rename them
        // together.
        s.ReadVec2("Offset", &offset);
        s.ReadString("Label", &label);
    }
    Engine::Vec2 offset;
    std::string label;
};

// Starts the engine and registers both component creators once per process, however many
// benchmarks call it. It has to run before the scene is loaded, since the file names both
// components.
void SetUpEngine()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    Testing::StartHeadlessEngine();
    Engine::Factory::Instance()->RegisterCreator<Spinner>();
    Engine::Factory::Instance()->RegisterCreator<Tag>();
}

const std::string& SceneFile()
{
    // Static, so the file is written on the first call and reused for the rest of the run. The
    // stream closes as the lambda returns, so the text is flushed before a caller gets the path.
    static const std::string path = []
    {
        const std::string file = "/tmp/oremba-bench-10000.xml";
        std::ofstream out(file);
        out << "<root><Spaces><Engine::Space><Name value=\"Space_1\"/><Layer value=\"0\"/><Children>";
        // Object 42 is named Object_42 and sits at x 42, y 2. The loading benchmark checks for
        // this count of 10000, so change both together.
        for (int i = 0; i < 10000; ++i)
            out << "<Engine::GameObject><Name value=\"Object_" << i << "\"/><Components>"
                << "<Engine::TransformComp><Local><Translate x=\"" << i << ".000000\" y=\"2.000000\"/>"
                << "<Scale x=\"1.000000\" y=\"1.000000\"/><Rotate "
                   "value=\"45.000000\"/></Local></Engine::TransformComp>"
                << "<Bench::Spinner><Speed value=\"0.250000\"/></Bench::Spinner>"
                << "<Bench::Tag><Offset x=\"1.000000\" y=\"0.500000\"/><Label value=\"rock\"/></Bench::Tag>"
                << "</Components></Engine::GameObject>";
        out << "</Children></Engine::Space></Spaces></root>";
        return file;
    }();
    return path;
}

void BM_ParseSceneFileWithTinyXml2(benchmark::State& state)
{
    // Fetched ahead of the loop, so writing the file is not timed even when this benchmark is the
    // first to need it.
    const std::string& file = SceneFile();
    for (auto _ : state)
    {
        tinyxml2::XMLDocument document;
        benchmark::DoNotOptimize(document.LoadFile(file.c_str()));
    }
}
BENCHMARK(BM_ParseSceneFileWithTinyXml2)->Unit(benchmark::kMillisecond);

void BM_LoadScene10000ObjectsThreeComponents(benchmark::State& state)
{
    SetUpEngine();
    const std::string& file = SceneFile();
    for (auto _ : state)
    {
        Engine::Scene* scene = Engine::Scene::Instance();
        // Each iteration asks for the same file, so the path remembered from the last load is
        // cleared before the request.
        scene->currentPath.clear();
        scene->RequestScene(file);
        scene->Load();
        // Checking and clearing are not timed. The scene is emptied each time so that the next
        // load starts without the previous 10000 objects.
        state.PauseTiming();
        if (scene->spaces.size() != 1 || scene->spaces[0]->children.size() != 10000)
            state.SkipWithError("the scene did not load");
        Bench::ClearScene();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene10000ObjectsThreeComponents)->Unit(benchmark::kMillisecond);

void BM_LogicFrame10000Components(benchmark::State& state)
{
    SetUpEngine();
    std::vector<std::unique_ptr<Spinner>> spinners;
    for (int i = 0; i < 10000; ++i)
    {
        spinners.push_back(std::make_unique<Spinner>());
        // These components are made without the factory or a game object; enabling them is the
        // only preparation before the timed updates.
        spinners.back()->SetEnabled(true);
    }
    for (auto _ : state)
        Engine::LogicManager::Instance()->Update();
    benchmark::DoNotOptimize(spinners.back()->angle);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_LogicFrame10000Components)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroy10000Objects(benchmark::State& state)
{
    SetUpEngine();
    Engine::Factory* factory = Engine::Factory::Instance();
    for (auto _ : state)
    {
        for (int i = 0; i < 10000; ++i)
        {
            Engine::GameObject* object = factory->CreateGameObject("Stroke");
            factory->AddComponent<Engine::TransformComp>(object);
            factory->Destroy(object);
        }
        // One Update follows the whole batch of Destroy calls. It and the console flush are inside
        // the timed loop, so their cost is part of the figure per object.
        factory->Update();
        Engine::Console::Flush();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CreateAndDestroy10000Objects)->Unit(benchmark::kMillisecond);

} // namespace

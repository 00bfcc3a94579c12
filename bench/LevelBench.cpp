// Level benchmarks: the checkpoint save and reload of a level-sized scene against the plain scene save and
// load (and bare tinyxml2 on the same file), and one camera-controller frame with 50 checkpoints against a
// bare follow-and-ease of the same transform.
#include "engine/core/Console.h"
#include "engine/graphics/Camera.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/window/FrameRateController.h"
#include "game/level/CameraCheckPoint.h"
#include "game/level/CameraController.h"
#include "game/level/CheckPoint.h"

#include "bench/support/BenchSystems.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

/// While it lives, the working directory is a scratch folder with ./data/Scenes, where the level cases
/// write and read their scenes; the folder the run started in comes back after it, for the benchmarks
/// that read the shipped ./data.
class InScratch
{
  public:
    // The starting folder is saved by the initializer list, before the body moves to the scratch
    // root. Keep one of these alive for a whole case, as the scene paths used below are relative
    // to that root.
    InScratch() : previous(fs::current_path())
    {
        const fs::path root = fs::temp_directory_path() / "oremba-level-bench";
        fs::create_directories(root / "data" / "Scenes");
        fs::current_path(root);
        // A function-local static runs its initializer once per process, so the first case to get
        // here starts physics, registers the Camera creator and sets the frame time. Later cases
        // only switch folders and reuse that state.
        static const bool ready = []
        {
            Bench::StartPhysics();
            Engine::Factory::Instance()->RegisterCreator<Engine::Camera>();
            // The cases themselves run no frame loop, so the step is set by hand to one sixtieth
            // of a second.
            Engine::FrameRateController::Instance()->frameTime = 1.0 / 60.0;
            return true;
        }();
        (void)ready;
    }
    // Runs on every way out of a case, including the early return when the camera chain does not
    // form.
    ~InScratch() { fs::current_path(previous); }
    InScratch(const InScratch&) = delete;
    InScratch& operator=(const InScratch&) = delete;

  private:
    fs::path previous;
};

// Builds the component XML for object i, placed at x = i * 0.5, so Object_3 stands at 1.5.
// Everything but the position and the static flag is the same for each object.
std::string Body(int i)
{
    // Multiples of three are dynamic and the rest static: of 500 objects, 167 move and 333 do not.
    const bool isStatic = i % 3 != 0;
    return "<Engine::TransformComp><Local><Translate x=\"" + std::to_string(i * 0.5) +
           "\" y=\"1\"/><Scale x=\"1\" y=\"1\"/><Rotate value=\"0\"/></Local></Engine::TransformComp>"
           "<Engine::Rigidbody><Static_body value=\"" +
           std::string(isStatic ? "true" : "false") +
           "\"/><Fix_rotation value=\"false\"/><Density value=\"1\"/></Engine::Rigidbody>"
           "<Engine::ColliderBox><DrawColliders value=\"false\"/><Offset x=\"0\" "
           "y=\"0\"/><Colliders><Box_><Fixture_def/>"
           "<Density value=\"1\"/><Friction value=\"0.2\"/><isSensor value=\"false\"/><Restitution "
           "value=\"0\"/>"
           "<Offset x=\"0\" y=\"0\"/><Rotation value=\"0\"/><Size x=\"0.4\" y=\"0.4\"/></Box_></Colliders>"
           "</Engine::ColliderBox>";
}

/// 500 level objects: bodies with colliders, every tenth a platform, spike or teleporter piece.
const std::string& LevelFile()
{
    // Written once into the scratch folder the calling case stands in.
    static const std::string path = []
    {
        const std::string file = "./data/Scenes/bench_level.xml";
        // The stream is closed when the lambda returns, so the file is complete on disk before a
        // caller hands its path to the scene.
        std::ofstream out(file);
        out << "<root><Spaces><Engine::Space><Name value=\"Space_1\"/><Layer value=\"0\"/><Children>";
        for (int i = 0; i < 500; ++i)
        {
            // The last digit of i picks the extra component: Object_11 gets a platform, Object_12
            // a spike, Object_13 a teleporter. That makes 50 of each, and 350 objects with only
            // the basic body.
            std::string extra;
            if (i % 10 == 1)
                extra = "<Game::MovingPlatform><Is_Enabled value=\"true\"/></Game::MovingPlatform>";
            else if (i % 10 == 2)
                extra = "<Game::Spike><DelayTime_InSeconds value=\"0.5\"/></Game::Spike>";
            else if (i % 10 == 3)
                extra =
                    "<Game::Teleporter><Is_Enabled value=\"true\"/><Exit_path value=\"Space_1/Object_0\"/>"
                    "<Single_target_path value=\"\"/></Game::Teleporter>";
            out << "<Engine::GameObject><Name value=\"Object_" << i << "\"/><Components>" << Body(i) << extra
                << "</Components></Engine::GameObject>";
        }
        out << "</Children></Engine::Space></Spaces></root>";
        return file;
    }();
    return path;
}

// Brings the scene to a freshly loaded level before a case starts timing. The calling case must
// already hold an InScratch, because LevelFile writes and names its file relative to the working
// directory. ReloadBench times the same request, load, factory update and initialize sequence, so
// a change to the order here belongs there too.
void LoadLevel()
{
    Engine::Scene* scene = Engine::Scene::Instance();
    Bench::ClearScene();
    scene->currentPath.clear();
    scene->RequestScene(LevelFile());
    scene->Load();
    Engine::Factory::Instance()->Update();
    for (Engine::Space* space : scene->spaces)
        space->Initialize();
}

bool Loaded()
{
    const Engine::Scene* scene = Engine::Scene::Instance();
    // The size test comes first so that spaces[0] is not read when nothing loaded. The children
    // count is a lower bound, which leaves room for objects beyond the 500 in the file.
    return scene->spaces.size() == 1 && scene->spaces[0]->children.size() >= 500;
}

void BM_PlainSceneSave500Objects(benchmark::State& state)
{
    const InScratch scratch;
    LoadLevel();
    // Each pass overwrites the same backup file with the same scene; loading it was done before
    // the loop and is not timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::Factory::Instance()->SaveScene("./data/Scenes/bench_backup.xml"));
    if (!Loaded())
        state.SkipWithError("the level did not load");
}
BENCHMARK(BM_PlainSceneSave500Objects)->Unit(benchmark::kMillisecond);

void BM_CheckpointSave500Objects(benchmark::State& state)
{
    const InScratch scratch;
    LoadLevel();
    Engine::GameObject* holder = Engine::Scene::Instance()->FindObject("Space_1/Object_0");
    // The component is added to Object_0 of the level itself, so the scene being saved holds one
    // component more than in the plain case.
    auto* checkpoint = Engine::Factory::Instance()->AddComponent<Game::CheckPoint>(holder);
    for (auto _ : state)
        benchmark::DoNotOptimize(checkpoint->Save());
    if (!fs::exists(Game::CheckPoint::CheckpointFile))
        state.SkipWithError("no checkpoint written");
}
BENCHMARK(BM_CheckpointSave500Objects)->Unit(benchmark::kMillisecond);

// Shared timed loop of the two load cases, which differ only in the file they pass. The caller
// must have written that file beforehand.
void ReloadBench(benchmark::State& state, const std::string& file)
{
    Engine::Scene* scene = Engine::Scene::Instance();
    for (auto _ : state)
    {
        // The same file is requested on each pass, so the remembered path is emptied first, as in
        // LoadLevel.
        scene->currentPath.clear();
        scene->RequestScene(file);
        scene->Load();
        Engine::Factory::Instance()->Update();
        for (Engine::Space* space : scene->spaces)
            space->Initialize();
        // Checking the result and tearing the scene down stay off the clock, so the figure covers
        // loading and initializing alone.
        state.PauseTiming();
        if (!Loaded())
            state.SkipWithError("the scene did not load");
        Bench::ClearScene();
        state.ResumeTiming();
    }
}

void BM_PlainSceneLoad500Objects(benchmark::State& state)
{
    const InScratch scratch;
    LoadLevel();
    // The file to load comes from the engine's own writer rather than from LevelFile, so both load
    // cases read saved output.
    Engine::Factory::Instance()->SaveScene("./data/Scenes/bench_backup.xml");
    ReloadBench(state, "./data/Scenes/bench_backup.xml");
}
BENCHMARK(BM_PlainSceneLoad500Objects)->Unit(benchmark::kMillisecond);

void BM_CheckpointReload500Objects(benchmark::State& state)
{
    const InScratch scratch;
    LoadLevel();
    Engine::GameObject* holder = Engine::Scene::Instance()->FindObject("Space_1/Object_0");
    Engine::Factory::Instance()->AddComponent<Game::CheckPoint>(holder)->Save();
    // The reload clears the scene that owns the holder, so neither it nor its component may be
    // used after this call.
    ReloadBench(state, Game::CheckPoint::CheckpointFile);
}
BENCHMARK(BM_CheckpointReload500Objects)->Unit(benchmark::kMillisecond);

void BM_TinyXml2RoundTripOfTheCheckpointFile(benchmark::State& state)
{
    const InScratch scratch;
    LoadLevel();
    Engine::GameObject* holder = Engine::Scene::Instance()->FindObject("Space_1/Object_0");
    Engine::Factory::Instance()->AddComponent<Game::CheckPoint>(holder)->Save();
    for (auto _ : state)
    {
        // A new document per pass puts parsing, building the tree, writing and freeing it all in
        // the measurement. It covers both directions, so compare it with a save and a load
        // together. The output goes to another file, leaving the input unchanged.
        tinyxml2::XMLDocument document;
        document.LoadFile(Game::CheckPoint::CheckpointFile);
        benchmark::DoNotOptimize(document.SaveFile("./data/Scenes/bench_raw.xml"));
    }
}
BENCHMARK(BM_TinyXml2RoundTripOfTheCheckpointFile)->Unit(benchmark::kMillisecond);

/// A camera with its controller, a target and `count` checkpoints each with its box, along x.
std::string CameraScene(int count)
{
    std::string children =
        "<Engine::GameObject><Name value=\"Camera\"/><Components><Engine::TransformComp/><Engine::Camera>"
        "<Game_start_tr><Translate x=\"0\" y=\"0\"/><Scale x=\"16\" y=\"9\"/><Rotate "
        "value=\"0\"/></Game_start_tr>"
        "</Engine::Camera><Game::CameraController><Target_path value=\"Space_1/Target\"/>"
        "<Small_bounding_box "
        "value=\"Space_1/DeadZone\"/></Game::CameraController></Components></Engine::GameObject>"
        "<Engine::GameObject><Name "
        "value=\"Target\"/><Components><Engine::TransformComp/></Components></Engine::GameObject>"
        "<Engine::GameObject><Name value=\"DeadZone\"/><Components><Engine::TransformComp><Local><Translate "
        "x=\"0\" "
        "y=\"0\"/><Scale x=\"0.2\" y=\"0.4\"/><Rotate "
        "value=\"0\"/></Local></Engine::TransformComp></Components>"
        "</Engine::GameObject>";
    // Box centres are 20 apart with a scale of 24, so neighbouring boxes overlap. Sequence_order
    // rises with x, from Box_0 at 0 to Box_49 at 980, and each checkpoint names its own box and
    // the one camera by path.
    for (int i = 0; i < count; ++i)
    {
        const std::string n = std::to_string(i);
        children +=
            "<Engine::GameObject><Name value=\"Box_" + n +
            "\"/><Components><Engine::TransformComp><Local><Translate x=\"" + std::to_string(i * 20) +
            "\" y=\"3\"/><Scale x=\"24\" y=\"11\"/><Rotate value=\"0\"/></Local></Engine::TransformComp>"
            "</Components></Engine::GameObject><Engine::GameObject><Name value=\"Check_" +
            n + "\"/><Components><Engine::TransformComp/><Game::CameraCheckPoint><Sequence_order value=\"" +
            n +
            "\"/><Lerp_method value=\"3\"/><Size_factor x=\"1\" y=\"1\"/><Offset_factor x=\"0.1\" y=\"0\"/>"
            "<Box_path value=\"Space_1/Box_" +
            n +
            "\"/><Controller_path value=\"Space_1/Camera\"/></Game::CameraCheckPoint></Components>"
            "</Engine::GameObject>";
    }
    return "<root><Spaces><Engine::Space><Name value=\"Space_1\"/><Children>" + children +
           "</Children></Engine::Space></Spaces></root>";
}

void BM_CameraControllerFrame50Checkpoints(benchmark::State& state)
{
    const InScratch scratch;
    Bench::ClearScene();
    {
        // The temporary stream is destroyed at the end of this statement, which flushes the file
        // before the scene loads it.
        std::ofstream("./data/Scenes/bench_camera.xml") << CameraScene(50);
    }
    Engine::Scene* scene = Engine::Scene::Instance();
    scene->currentPath.clear();
    scene->RequestScene("./data/Scenes/bench_camera.xml");
    scene->Load();
    Engine::Factory::Instance()->Update();
    for (Engine::Space* space : scene->spaces)
        space->Initialize();
    auto* controller = scene->FindObject("Space_1/Camera")->GetComponent<Game::CameraController>();
    // Bound by reference, so the writes in the loop move the object that the controller follows.
    Engine::Transform2D& target =
        scene->FindObject("Space_1/Target")->GetComponent<Engine::TransformComp>()->local;
    // Checked before timing, as a shorter chain would give a figure that does not stand for 50
    // checkpoints.
    if (!controller || controller->checkpoints.size() != 50)
    {
        state.SkipWithError("the chain did not form");
        return;
    }
    float x = 0.0f;
    for (auto _ : state)
    {
        // The target walks the whole chain and back, so every frame crosses real segment logic.
        x += 0.25f;
        // At 0.25 a frame the target takes 80 frames from one box centre to the next. It reaches
        // 1000 on frame 4000, past the last centre at 980, and on the next frame jumps straight to
        // 0.
        if (x > 1000.0f)
            x = 0.0f;
        target.translateX = x;
        controller->Update();
    }
    benchmark::DoNotOptimize(controller->desired);
}
BENCHMARK(BM_CameraControllerFrame50Checkpoints);

void BM_RawFollowAndEase(benchmark::State& state)
{
    // The floor under any camera: read the target's world placement and ease half-way towards it.
    const InScratch scratch;
    // Both components live on the stack, outside any scene. The target makes the same moves as in
    // the controller case, so the two figures can be compared.
    Engine::TransformComp target;
    Engine::TransformComp camera;
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 0.25f;
        if (x > 1000.0f)
            x = 0.0f;
        target.local.translateX = x;
        const Engine::Transform2D p = target.GetWorldTransform();
        // Half the remaining gap is closed each frame: with the target at 0.25 the camera goes
        // from 0 to 0.125, then with the target at 0.5 to 0.3125. The lag tends towards 0.25.
        camera.local.translateX += (p.translateX - camera.local.translateX) * 0.5f;
        camera.local.translateY += (p.translateY - camera.local.translateY) * 0.5f;
        // Marks the result as used on every pass, so the compiler cannot drop the arithmetic.
        benchmark::DoNotOptimize(camera.local);
    }
}
BENCHMARK(BM_RawFollowAndEase);

} // namespace

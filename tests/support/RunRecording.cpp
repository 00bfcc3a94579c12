/*
 * Records a test's run by wrapping its platform in a recorder; the calls must come as Wrap, Begin,
 * then Write while that platform still exists, because recorder is a non-owning pointer.
 */
#include "support/RunRecording.h"

#include "engine/core/RandomGenerator.h"
#include "engine/physics/PoseHash.h"
#include "engine/platform/ReplayRecorder.h"
#include "engine/serialization/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Testing
{

namespace
{
const char* Folder()
{
    // A variable set to nothing counts as unset.
    const char* folder = std::getenv("OREMBA_RECORD_REPLAYS");
    return folder && *folder ? folder : nullptr;
}
} // namespace

bool RunRecording::Wanted()
{
    return Folder() != nullptr;
}

std::unique_ptr<Engine::IPlatform> RunRecording::Wrap(std::unique_ptr<Engine::IPlatform> inner)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "run";
    // Parameterised tests have slashes in their names, which would read as folders: "A/B.C/0"
    // becomes "A_B.C_0".
    for (char& c : name)
        if (c == '/')
            c = '_';
    path = std::string(Folder() ? Folder() : ".") + "/" + name + ".replay";
    auto wrapped = std::make_unique<Engine::ReplayRecorder>(std::move(inner));
    recorder = wrapped.get();
    return wrapped;
}

void RunRecording::Begin(const Engine::ReplayStart& runStart)
{
    start = runStart;
    Engine::RandomGenerator::Instance()->Seed(start.seed);
}

void RunRecording::Write()
{
    if (!recorder)
        return;
    Engine::AtomicFile::Write(path, recorder->Finish(start, Engine::PoseHash::OfPhysicsWorld().hash));
    // Makes a second Write do nothing.
    recorder = nullptr;
}

} // namespace Testing

// The recordings under tests/replays were made by the playthrough scripts (OREMBA_RECORD_REPLAYS) and by
// hand-played runs of the built game (--record) on a tree whose behaviour is the reference. Any later
// build must play each of them to the pose hash it was recorded with: a change of structure that moves a
// single body by one bit, or takes a message at another step, shows here.
#include "support/Playthrough.h"

#include "engine/platform/ReplayFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace Testing
{
namespace
{

std::vector<std::filesystem::path> Recordings()
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::absolute("tests/replays"), error))
        if (entry.path().extension() == ".replay")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class ReplayCorpus : public ::testing::TestWithParam<std::string>
{
};

TEST_P(ReplayCorpus, PlaysToTheRecordedPoseHash)
{
    const std::filesystem::path path = std::filesystem::absolute("tests/replays") / (GetParam() + ".replay");
    Engine::ReplayFile file;
    std::string problem;
    ASSERT_TRUE(file.Load(path.string(), problem)) << problem;

    uint32_t frames = 0;
    const uint64_t hash = Playthrough::Replay(path.string(), frames, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(frames, file.frames.size());
    EXPECT_EQ(hash, file.poseHash) << GetParam() << " went another way";
}

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const auto& file : Recordings())
        names.push_back(file.stem().string());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Recordings, ReplayCorpus, ::testing::ValuesIn(Names()),
                         [](const ::testing::TestParamInfo<std::string>& info)
                         {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(ReplayCorpusFiles, HoldEveryLevelTheMenusAndTheSandbox)
{
    std::vector<std::string> scenes;
    for (const auto& path : Recordings())
    {
        Engine::ReplayFile file;
        std::string problem;
        if (file.Load(path.string(), problem))
            scenes.push_back(file.start.scene);
    }
    for (const char* scene : {"./data/Scenes/Intro.xml", "./data/Scenes/Prologue.xml", "./data/Scenes/Level1.xml", "./data/Scenes/Level2.xml"})
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), scene), scenes.end()) << "no recording starts on " << scene;
}

} // namespace
} // namespace Testing

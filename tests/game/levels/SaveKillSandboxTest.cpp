// Killed at any moment while it saves a contraption of a few dozen shapes (F5) or a checkpoint of the
// running scene, the game leaves each file as the old or the new version, whole.
#include "../sandbox/SandboxFixture.h"
#include "support/SaveKiller.h"

#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/XMLSerializer.h"
#include "game/level/CheckPoint.h"
#include "game/sandbox/Contraption.h"
#include "game/sandbox/PhysicBoxComp.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <unistd.h>

using namespace Engine;
using Game::Contraption;

namespace Testing
{

namespace
{

constexpr int Kills = 200;
const std::string CheckpointFile = Game::CheckPoint::CheckpointFile;

class SaveKillSandboxTest : public SandboxTest
{
  protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        LoadScene(SandboxXml::Scene(SandboxXml::Space("Space_1", SandboxXml::Camera() + SandboxXml::Ground() +
                                                                     SandboxXml::AllTools())));
        Frame();
        // Six rows of six boxes, drawn as a player draws them.
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 6; ++column)
            {
                const Vec2 at{-8.0f + 2.8f * column, -3.5f + 1.2f * row};
                Stroke('R', {at, {at.x + 0.8f, at.y + 0.6f}});
            }
        Frame(5);
        snapshot = Contraption::Capture();
        Scene::Instance()->FindObject("Space_1/Ground")->name = "Ground_0";
        XMLSerializer writer(ISerializer::Writing);
        Scene::Instance()->Serialize(writer);
        sceneTemplate = writer.ToText();
    }

    // Version n of each file: the first body of the contraption at x = n, the scene's ground named
    // "Ground_n".
    std::string ContraptionText(uint32_t n)
    {
        snapshot.shapes[0].bodies[0].position.x = static_cast<float>(n);
        return snapshot.ToXml();
    }
    std::string CheckpointText(uint32_t n) const
    {
        std::string text = sceneTemplate;
        const size_t at = text.find("\"Ground_0\"");
        return at == std::string::npos ? text : text.replace(at, 10, "\"Ground_" + std::to_string(n) + "\"");
    }

    // Saves versions first, first + 1, ... until killed, telling the parent through the pipe after each
    // file is complete: 'C' for the contraption, 'K' for the checkpoint.
    [[noreturn]] void SaveUntilKilled(int report, uint32_t first)
    {
        GameObject* ground = Scene::Instance()->FindObject("Space_1/Ground_0");
        for (uint32_t n = first;; ++n)
        {
            snapshot.shapes[0].bodies[0].position.x = static_cast<float>(n);
            if (!snapshot.Save(Contraption::DefaultPath))
                _exit(3);
            SaveKiller::Report(report, 'C', n);
            ground->name = "Ground_" + std::to_string(n);
            if (!Factory::Instance()->SaveScene(CheckpointFile))
                _exit(3);
            SaveKiller::Report(report, 'K', n);
        }
    }

    Contraption snapshot;
    std::string sceneTemplate;
};

} // namespace

TEST_F(SaveKillSandboxTest, KilledAtAnyMomentOfAContraptionOrCheckpointSaveEachFileIsTheOldOrTheNewAndWhole)
{
    ASSERT_GE(snapshot.shapes.size(), 36u) << "a few dozen shapes";
    ASSERT_NE(sceneTemplate.find("\"Ground_0\""), std::string::npos);
    const std::string first = ContraptionText(0);
    ASSERT_TRUE(snapshot.Save(Contraption::DefaultPath));
    ASSERT_TRUE(Factory::Instance()->SaveScene(CheckpointFile));
    ASSERT_TRUE(ScratchDirectory::Read(Contraption::DefaultPath) == first) << "version 0 is what Save writes";
    ASSERT_TRUE(ScratchDirectory::Read(CheckpointFile) == CheckpointText(0))
        << "version 0 is what SaveScene writes";

    std::mt19937 random(20270103);
    std::uniform_int_distribution<long> delayMicroseconds(0, 20000);
    uint32_t observed[2] = {0, 0};
    uint32_t next = 1;
    for (int kill = 0; kill < Kills; ++kill)
    {
        const SaveKiller::Outcome run =
            SaveKiller::Run([&](int report) { SaveUntilKilled(report, next); }, delayMicroseconds(random));
        ASSERT_TRUE(run.started) << "the pipe and the saving child were made";
        ASSERT_TRUE(run.killed) << "the saving child ended by itself with " << run.exitStatus;
        const uint32_t done[2] = {SaveKiller::Last(run.reports, 'C'), SaveKiller::Last(run.reports, 'K')};

        const std::string paths[2] = {Contraption::DefaultPath, CheckpointFile};
        for (int i = 0; i < 2; ++i)
        {
            const std::string text = ScratchDirectory::Read(paths[i]);
            const uint32_t old = done[i] ? done[i] : observed[i];
            const uint32_t fresh = done[i] ? done[i] + 1 : next;
            const bool isOld = text == (i == 0 ? ContraptionText(old) : CheckpointText(old));
            const bool isNew = text == (i == 0 ? ContraptionText(fresh) : CheckpointText(fresh));
            ASSERT_TRUE(isOld || isNew) << paths[i] << " after kill " << kill << " is neither version " << old
                                        << " nor " << fresh << ", " << text.size() << " bytes";
            observed[i] = isNew ? fresh : old;
        }
        next = std::max({observed[0], observed[1], next}) + 1;
    }
    RecordProperty("ContraptionVersions", static_cast<int>(observed[0]));
    RecordProperty("CheckpointVersions", static_cast<int>(observed[1]));
    EXPECT_GT(next, static_cast<uint32_t>(Kills)) << "the children got saves done between the kills";
    // Kills came in the middle of writing each file: their temporary files are left behind.
    int cut[2] = {0, 0};
    for (const auto& entry : std::filesystem::directory_iterator("./data/Scenes"))
    {
        const std::string name = entry.path().filename().string();
        if (AtomicFile::IsTemporaryName(name))
            ++cut[name.rfind(".Sandbox_contraption.xml", 0) == 0 ? 0 : 1];
    }
    RecordProperty("ContraptionWritesCut", cut[0]);
    RecordProperty("CheckpointWritesCut", cut[1]);
    EXPECT_GT(cut[0], 0);
    EXPECT_GT(cut[1], 0);
    // The kept files read back: the contraption restores, the checkpoint parses.
    Contraption restored;
    std::string problem;
    EXPECT_TRUE(Contraption::FromXml(ScratchDirectory::Read(Contraption::DefaultPath), restored, problem))
        << problem;
    EXPECT_EQ(restored.shapes.size(), snapshot.shapes.size());
    XMLSerializer reader(ISerializer::Reading);
    EXPECT_TRUE(reader.LoadFile(CheckpointFile.c_str()));
}

} // namespace Testing

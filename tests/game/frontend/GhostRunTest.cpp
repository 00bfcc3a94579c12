// The best-run file of a level: what is written reads back as it was, through the player folder when
// the data folder is not the one written to; a file damaged in any way is refused with a line naming
// it and leaves no ghost.
#include "support/EngineTest.h"

#include "engine/core/Console.h"
#include "engine/core/PlayerFiles.h"
#include "engine/core/Transform2D.h"
#include "game/frontend/GhostRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using Game::GhostRun;

namespace
{

// A small valid run with two sheets and three poses. It covers both facings, a tilted pose and
// both sheet indices. The first two poses stand on the last cell of their sheets (cell 3 of 1 by
// 4, cell 7 of 1 by 8), so one cell more is already out of range.
GhostRun ARun()
{
    GhostRun run;
    run.seconds = 0.05f;
    run.sheets = {"./data/Animations/0_plumas/Idle_SP_0.png", "./data/Animations/0_plumas/Run_SP_0.png"};
    run.poses = {{-44.0f, 0.447277755f, 1.0f, 1.0f, 0.0f, 0, 1, 4, 3},
                 {-43.98312f, 0.45f, -1.0f, 1.0f, 0.25f, 1, 1, 8, 7},
                 {-43.9f, 0.46f, -1.0f, 1.0f, 0.0f, 1, 1, 8, 0}};
    return run;
}

// Changes the first match only. Without a match the text comes back unchanged, which the damage
// test catches by comparing it with the good text.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

} // namespace

TEST(GhostRun, IsNamedAfterItsLevelBesideIt)
{
    EXPECT_EQ(GhostRun::PathFor("./data/Scenes/Prologue.xml"), "./data/Scenes/Prologue_best.ghost");
    EXPECT_EQ(GhostRun::PathFor("./data/Scenes/Level2.xml"), "./data/Scenes/Level2_best.ghost");
}

TEST(GhostRun, ReadsBackExactlyWhatItWrote)
{
    const GhostRun run = ARun();
    GhostRun read;
    ASSERT_TRUE(GhostRun::Parse(run.Text(), "run", read));
    // Compared with plain equality, not a tolerance: the text has to carry enough digits for each
    // float to come back exactly, as in 0.0500000007 for 0.05f.
    EXPECT_EQ(read.seconds, run.seconds);
    EXPECT_EQ(read.sheets, run.sheets);
    EXPECT_EQ(read.poses, run.poses) << "every pose bit for bit";
}

TEST(GhostRun, RecordsThePlaceAndTheSheetsOnce)
{
    GhostRun run;
    Engine::Transform2D place;
    place.translateX = 3.0f;
    place.scaleX = -1.0f;
    // The same place is recorded twice on purpose: a figure standing still still adds a pose per
    // call. The null sprite is accepted and adds no sheet.
    run.Record(place, nullptr);
    run.Record(place, nullptr);
    ASSERT_EQ(run.poses.size(), 2u);
    EXPECT_EQ(run.poses[1].x, 3.0f);
    EXPECT_EQ(run.poses[1].scaleX, -1.0f) << "facing left";
    EXPECT_TRUE(run.sheets.empty()) << "a figure without a sprite has no sheet";
}

TEST(GhostRun, AFileDamagedInAnyWayIsRefusedNamingIt)
{
    const std::string good = ARun().Text();
    // Apart from the empty text, each row makes one change to a valid file. The line "0.0500000007
    // 2 3" holds the time, the sheet count and the pose count, and "0 1 4 3" is the end of the
    // first pose, from its sheet index to its cell.
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another header", Replace(good, "oremba-ghost 1", "oremba-ghost 2")},
        {"no counts", Replace(good, "0.0500000007 2 3\n", "")},
        {"a negative time", Replace(good, "0.0500000007 2 3", "-1 2 3")},
        {"a time not a number", Replace(good, "0.0500000007 2 3", "nan 2 3")},
        {"more poses than the file holds", Replace(good, "0.0500000007 2 3", "0.0500000007 2 4")},
        {"an absurd pose count", Replace(good, "0.0500000007 2 3", "0.0500000007 2 99999999999")},
        {"an absurd sheet count", Replace(good, "0.0500000007 2 3", "0.0500000007 100000 3")},
        {"a sheet out of range", Replace(good, "0 1 4 3", "5 1 4 3")},
        {"a cell out of its sheet", Replace(good, "0 1 4 3", "0 1 4 4")},
        {"no columns", Replace(good, "0 1 4 3", "0 1 0 0")},
        {"a place far away", Replace(good, "-44 ", "1e30 ")},
        {"a place not a number", Replace(good, "-44 ", "inf ")},
        {"a pose cut short", Replace(good, " 0 1 4 3", "")},
        {"a pose with more", Replace(good, "0 1 4 3", "0 1 4 3 9")},
    };
    for (const auto& [name, text] : cases)
    {
        ASSERT_NE(text, good) << name << ": the case damages the file";
        Engine::Console::BeginCapture();
        // The target starts out filled, so finding it empty afterwards proves that a refusal
        // clears it and does not merely leave it alone.
        GhostRun run = ARun();
        EXPECT_FALSE(GhostRun::Parse(text, "./data/Scenes/Prologue_best.ghost", run)) << name;
        const std::string line = Engine::Console::EndCapture();
        EXPECT_NE(line.find("Ghost run ./data/Scenes/Prologue_best.ghost refused"), std::string::npos)
            << name << ": " << line;
        EXPECT_TRUE(run.poses.empty() && run.sheets.empty()) << name << ": no ghost";
    }
}

TEST(GhostRun, IsWrittenToThePlayerFolderAndReadFromIt)
{
    Testing::ScratchDirectory scratch;
    const std::string folder = (std::filesystem::current_path() / "player").string();
    Engine::PlayerFiles::UseFolder(folder);
    const GhostRun run = ARun();
    const bool saved = run.Save("./data/Scenes/Prologue_best.ghost");
    GhostRun read;
    const bool loaded = GhostRun::Load("./data/Scenes/Prologue_best.ghost", read);
    // This stands before the first ASSERT, which leaves the test at once when it fails and would
    // let later tests run with the player folder set above. The results are therefore kept in
    // variables and checked afterwards.
    Engine::PlayerFiles::UseFolder("");
    ASSERT_TRUE(saved);
    // The player folder takes the place of "./data": "./data/Scenes/..." becomes folder +
    // "/Scenes/...".
    EXPECT_TRUE(std::filesystem::exists(folder + "/Scenes/Prologue_best.ghost"));
    EXPECT_FALSE(std::filesystem::exists("./data/Scenes/Prologue_best.ghost")) << "the data folder is not written";
    ASSERT_TRUE(loaded);
    EXPECT_EQ(read.poses, run.poses);

    GhostRun none;
    EXPECT_FALSE(GhostRun::Load("./data/Scenes/Level1_best.ghost", none)) << "a level never finished has none";
}

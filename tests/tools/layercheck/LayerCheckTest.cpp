// The source tree keeps its folder order: the layer check passes on it, and fails on the faults it
// exists to catch (a wrong-way include, a library header out of place, an undeclared folder, a cycle).
#include "support/ScratchTree.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef LAYERCHECK_EXECUTABLE
#error "LAYERCHECK_EXECUTABLE must name the layercheck program (set by tools/layercheck/CMakeLists.txt)"
#endif

namespace fs = std::filesystem;

namespace
{

using Result = Testing::ToolRun;

// Both paths are wrapped in single quotes for the shell, so they may hold spaces but no single
// quote. The result has stdout and stderr joined, so the tests find a message whichever stream it
// went to.
Result Check(const fs::path& root, const fs::path& layers)
{
    return Testing::ToolRun::Of(std::string(LAYERCHECK_EXECUTABLE) + " '" + root.string() + "' '" +
                                layers.string() + "'");
}

// A small tree that keeps its layers, with the layers file at its root.
class LayerTree : public Testing::ScratchTree
{
  public:
    LayerTree() : ScratchTree("layercheck_test")
    {
        // Each line reads "folder: folders it uses | libraries it may include". Physics and
        // graphics both stand on objects and neither names the other, which makes an include
        // between them a sideways one.
        Write("layers.txt", "engine/core:\n"
                            "engine/objects: engine/core\n"
                            "engine/physics: engine/objects | box2d\n"
                            "engine/graphics: engine/objects | gl\n");
        Write("engine/core/Vec2.h", "#pragma once\n");
        Write("engine/objects/GameObject.h", "#include \"engine/core/Vec2.h\"\n");
        Write("engine/physics/World.cpp", "#include \"engine/objects/GameObject.h\"\n#include <box2d/box2d.h>\n");
        // Graphics names only engine/objects, yet includes from engine/core: what a folder reaches
        // through the folders it uses is allowed too.
        Write("engine/graphics/Camera.cpp", "#include \"engine/core/Vec2.h\"\n#include <GL/glew.h>\n");
    }
};

} // namespace

// The working folder must be the root of the source tree, with layers.txt in it. The space before
// the 0 in the expected text keeps a count such as "10 wrong-way includes" from passing.
TEST(LayerCheckTest, TheSourceTreeHasNoWrongWayInclude)
{
    const Result result = Check(fs::current_path(), fs::current_path() / "layers.txt");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find(" 0 wrong-way includes"), std::string::npos) << result.output;
}

TEST(LayerCheckTest, ATreeThatKeepsItsOrderPasses)
{
    LayerTree tree;
    const Result result = Check(tree.root, tree.root / "layers.txt");
    EXPECT_EQ(result.status, 0) << result.output;
    // The layers file is not counted among the 4 files. The includes are 0 in Vec2.h, 1 in
    // GameObject.h and 2 each in World.cpp and Camera.cpp, 5 in all.
    EXPECT_NE(result.output.find("4 files, 5 includes checked, 0 wrong-way includes"), std::string::npos)
        << result.output;
}

TEST(LayerCheckTest, EachKindOfFaultFailsTheCheckAndIsNamed)
{
    struct Case
    {
        const char* what;
        const char* file;
        const char* text;
        const char* expected;
    };
    // The expected messages carry the line of the include, so the box2d case begins with an empty
    // line to show 2 rather than 1. The undeclared folder is a fault of the file's place and has
    // no line number. Camera.h does not exist in the tree: the include's path alone decides the
    // folder it belongs to.
    const Case cases[] = {
        {"an include upwards", "engine/core/Math.h", "#include \"engine/objects/GameObject.h\"\n",
         "engine/core/Math.h:1: engine/core may not include engine/objects"},
        {"an include sideways", "engine/physics/Debug.cpp", "#include \"engine/graphics/Camera.h\"\n",
         "engine/physics/Debug.cpp:1: engine/physics may not include engine/graphics"},
        {"a library header where it is not declared", "engine/graphics/Bodies.cpp", "\n#include <box2d/box2d.h>\n",
         "engine/graphics/Bodies.cpp:2: engine/graphics may not include the headers of box2d"},
        {"a folder the layers file does not know", "engine/extra/Thing.cpp", "\n",
         "engine/extra/Thing.cpp: its folder engine/extra is not declared"},
    };
    for (const Case& c : cases)
    {
        // A new tree for every case leaves the planted file as the single fault, which the count
        // of 1 below relies on.
        LayerTree tree;
        tree.Write(c.file, c.text);
        const Result result = Check(tree.root, tree.root / "layers.txt");
        // Exactly 1 is asked for, since a program that could not be run would also give a status
        // other than 0.
        EXPECT_EQ(result.status, 1) << c.what << "\n" << result.output;
        EXPECT_NE(result.output.find(c.expected), std::string::npos) << c.what << "\n" << result.output;
        EXPECT_NE(result.output.find(" 1 wrong-way includes"), std::string::npos) << c.what << "\n" << result.output;
    }
}

TEST(LayerCheckTest, ACycleOrAnUnknownFolderInTheLayersFileFails)
{
    LayerTree tree;
    // Core uses physics, physics uses objects and objects uses core. A cycle cannot be written
    // without naming some folder ahead of its own line, so the message is checked to make sure the
    // cycle itself is reported.
    tree.Write("cycle.txt", "engine/core: engine/physics\nengine/objects: engine/core\nengine/physics: engine/objects\n");
    const Result cycle = Check(tree.root, tree.root / "cycle.txt");
    EXPECT_EQ(cycle.status, 1) << cycle.output;
    EXPECT_NE(cycle.output.find("cycle through"), std::string::npos) << cycle.output;

    tree.Write("unknown.txt", "engine/core: engine/nowhere\n");
    const Result unknown = Check(tree.root, tree.root / "unknown.txt");
    EXPECT_EQ(unknown.status, 1) << unknown.output;
    // unknown.txt leaves the tree's other folders undeclared as well, so the status alone would
    // not show that engine/nowhere was noticed.
    EXPECT_NE(unknown.output.find("names engine/nowhere, which is not declared"), std::string::npos) << unknown.output;
}

// Checks the project's real layers.txt against a scratch tree holding one planted file, so a
// change to the declared graph that opens or closes one of these paths shows up here. As above,
// the working folder must be the source root.
TEST(LayerCheckTest, TheTreesOwnGraphRefusesAPlantedSidewaysOrUpwardInclude)
{
    struct Case
    {
        const char* what;
        const char* file;
        const char* include;
        const char* expected; // empty: the include is allowed
    };
    // The messages tell "beside" from "above", and it depends on the including folder: engine/app
    // is beside game/sandbox but above engine/physics. The last two cases must pass, one by a use
    // named directly and one by a use reached through another folder.
    const Case cases[] = {
        {"the sandbox reaching into the player beside it", "game/sandbox/Planted.cpp",
         "game/player/PlayerController.h", "game/sandbox may not include game/player, which is beside it"},
        {"the player reaching into the sandbox beside it", "game/player/Planted.cpp",
         "game/sandbox/SketchedBody.h", "game/player may not include game/sandbox, which is beside it"},
        {"drawing reaching into the sandbox beside it", "game/drawing/Planted.cpp",
         "game/sandbox/SketchedBody.h", "game/drawing may not include game/sandbox, which is beside it"},
        {"the sandbox reaching into the application it does not use", "game/sandbox/Planted.cpp",
         "engine/app/Application.h", "game/sandbox may not include engine/app, which is beside it"},
        {"physics reaching up into the application", "engine/physics/Planted.cpp", "engine/app/Application.h",
         "engine/physics may not include engine/app, which is above it"},
        {"the engine reaching up into the game", "engine/logic/Planted.cpp", "game/drawing/BrushManager.h",
         "engine/logic may not include game/drawing, which is above it"},
        {"the front end using the sandbox it names", "game/frontend/Planted.cpp",
         "game/sandbox/SketchedBody.h", ""},
        {"the levels reaching the application through the player", "game/level/Planted.cpp",
         "engine/app/Application.h", ""},
    };
    for (const Case& c : cases)
    {
        // A bare ScratchTree rather than a LayerTree: the planted include is the only one in it,
        // so the count is either 0 or 1.
        Testing::ScratchTree tree("layercheck_graph");
        tree.Write(c.file, std::string("#include \"") + c.include + "\"\n");
        const Result result = Check(tree.root, fs::current_path() / "layers.txt");
        const bool allowed = std::string(c.expected).empty();
        EXPECT_EQ(result.status, allowed ? 0 : 1) << c.what << "\n" << result.output;
        EXPECT_NE(result.output.find(allowed ? " 0 wrong-way includes" : " 1 wrong-way includes"),
                  std::string::npos)
            << c.what << "\n"
            << result.output;
        if (!allowed)
        {
            // The planted include is the file's first line, hence ":1:" between the file name and
            // the message.
            EXPECT_NE(result.output.find(std::string(c.file) + ":1: " + c.expected), std::string::npos)
                << c.what << "\n"
                << result.output;
        }
    }
}

TEST(LayerCheckTest, ItPrintsTheGraphItCheckedWithEachFoldersUsesAndReach)
{
    LayerTree tree;
    const Result result = Check(tree.root, tree.root / "layers.txt");
    EXPECT_EQ(result.status, 0) << result.output;
    // The reach counts the folders used directly and through others: physics uses only objects,
    // but objects uses core, so it reaches 2.
    const struct
    {
        const char* folder;
        const char* uses;
        const char* reach;
    } lines[] = {
        {"engine/core", "uses nothing", "(reaches 0)"},
        {"engine/objects", "uses engine/core", "(reaches 1)"},
        {"engine/physics", "uses engine/objects", "(reaches 2)"},
        {"engine/graphics", "uses engine/objects", "(reaches 2)"},
    };
    for (const auto& line : lines)
    {
        // The newline and indent before the name and the space after it pick the folder's own
        // line, not one where another folder uses it.
        const size_t at = result.output.find(std::string("\n  ") + line.folder + " ");
        ASSERT_NE(at, std::string::npos) << line.folder << "\n" << result.output;
        // Skips the newline that was matched and stops before the next one. If no newline follows,
        // the length is still huge and substr cuts it at the end of the output.
        const std::string text = result.output.substr(at + 1, result.output.find('\n', at + 1) - at - 1);
        EXPECT_NE(text.find(line.uses), std::string::npos) << text;
        EXPECT_NE(text.find(line.reach), std::string::npos) << text;
    }
}

TEST(LayerCheckTest, AUseDeclaredOnALaterLineFails)
{
    LayerTree tree;
    // The same use as in layers.txt with the two lines swapped. There is no cycle here, so it is
    // the order of the lines that the message must name.
    tree.Write("later.txt", "engine/objects: engine/core\nengine/core:\n");
    const Result later = Check(tree.root, tree.root / "later.txt");
    EXPECT_EQ(later.status, 1) << later.output;
    EXPECT_NE(later.output.find("engine/objects uses engine/core, which is declared on a later line"),
              std::string::npos)
        << later.output;
}

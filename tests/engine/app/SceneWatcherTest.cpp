// The files a watched scene is made of: the scene, what it names, and what those name in turn.
#include "engine/app/SceneWatcher.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;

namespace Testing
{

TEST(SceneWatcherTest, ASceneIsWatchedWithEveryFileItNamesAndAChangeNamesWhatItMakesStale)
{
    // A folder of its own: the scratch copy links the shipped resource folders.
    ScratchDirectory scratch;
    scratch.Write("data/Watched/Watched.xml",
                  "<root><Resources><ResourcePaths><Size value=\"2\"/>"
                  "<Value_0 value=\"./data/Watched/Glow.program\"/><Value_1 value=\"./data/Watched/Moon.png\"/>"
                  "</ResourcePaths></Resources><Spaces><Engine::Space><Children><Engine::GameObject>"
                  "<Components><Engine::Sprite><Texture value=\"./data/Watched/Moon.png\"/>"
                  "<Sound value=\"./data/Watched/Missing.mp3\"/></Engine::Sprite></Components>"
                  "</Engine::GameObject></Children></Engine::Space></Spaces></root>");
    scratch.Write("data/Watched/Glow.program",
                  "<root><Vertex value=\"./data/Watched/Glow.vertex\"/>"
                  "<Fragment value=\"./data/Watched/Glow.fragment\"/></root>");
    scratch.Write("data/Watched/Glow.vertex", "void main() {}");
    scratch.Write("data/Watched/Glow.fragment", "void main() {}");
    scratch.Write("data/Watched/Moon.png", "not decoded here");

    SceneWatcher watcher;
    watcher.Watch("./data/Watched/Watched.xml");
    // The scene, the program and its two shaders, the texture (named twice), the missing sound.
    EXPECT_EQ(watcher.FileCount(), 6u);
    EXPECT_TRUE(watcher.Changed().empty()) << "nothing changed since the scan";

    scratch.Write("data/Watched/Glow.fragment", "void main() { discard; }");
    EXPECT_EQ(watcher.Changed(), std::vector<std::string>{"./data/Watched/Glow.fragment"});
    EXPECT_TRUE(watcher.Changed().empty()) << "a change is told once";
    EXPECT_EQ(watcher.NamersOf("./data/Watched/Glow.fragment"),
              (std::vector<std::string>{"./data/Watched/Glow.fragment", "./data/Watched/Glow.program",
                                        "./data/Watched/Watched.xml"}));

    // A file that appears where the scene names one counts as a change too.
    scratch.Write("data/Watched/Missing.mp3", "x");
    EXPECT_EQ(watcher.Changed(), std::vector<std::string>{"./data/Watched/Missing.mp3"});
}

} // namespace Testing

// The editing mode as a designer uses it: the real game on an X display of its own, driven from outside
// the process with real X events (xdotool): F3, a drag with Ctrl held, Ctrl+S.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Testing
{

namespace
{

/// An Xvfb server of this test's own, so that no other test's window takes the pointer or the keys.
class OwnDisplay
{
  public:
    // Starts the server in a child process and learns its display number through a pipe. If the
    // pipe, the fork or the server's start fails, the name stays empty, which is how a caller
    // tells that there is no display.
    OwnDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid = fork();
        if (pid == 0)
        {
            // The child needs only the write end. That descriptor stays open across execlp, so its
            // number can be handed to Xvfb as text.
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            // Reached only when execlp fails. _exit leaves without running the exit handlers or
            // flushing the stdio buffers copied from the test process, and the pipe closes with
            // the child.
            _exit(127);
        }
        // The parent has to give up its own write end: while it stayed open, a server that died
        // without writing would leave the read below waiting forever instead of reporting end of
        // file.
        close(fds[1]);
        // Zero-filled and read to at most 31 bytes, so the text is always terminated.
        char number[32] = {};
        ssize_t got = 0;
        // Xvfb writes the display number once it accepts clients.
        while (got < static_cast<ssize_t>(sizeof number) - 1)
        {
            // A read may deliver only part of the number, so pieces are gathered until one ends in
            // a newline, or until end of file or an error. Testing n <= 0 first keeps the index
            // got + n - 1 on a byte that was just read.
            const ssize_t n = read(fds[0], number + got, sizeof number - 1 - static_cast<size_t>(got));
            if (n <= 0 || number[got + n - 1] == '\n')
            {
                got += n > 0 ? n : 0;
                break;
            }
            got += n;
        }
        close(fds[0]);
        std::string digits(number);
        // "99\n" is cut to "99" and gives the name ":99"; with nothing read the name stays empty.
        while (!digits.empty() && (digits.back() == '\n' || digits.back() == ' '))
            digits.pop_back();
        if (!digits.empty())
            name = ":" + digits;
    }
    ~OwnDisplay()
    {
        // After a failed pipe or fork pid is -1, and kill(-1, ...) would signal every process this
        // user may signal.
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            // Collects the ended server so that it doesn't stay behind as a zombie.
            waitpid(pid, nullptr, 0);
        }
    }
    const std::string& Name() const { return name; }

  private:
    pid_t pid = -1;
    std::string name;
};

/// Runs a command with the display set; returns what it printed.
std::string Shell(const std::string& display, const std::string& command)
{
    // In a pipeline the shell applies the DISPLAY assignment to the first command and the
    // redirection to the last one.
    const std::string line = "DISPLAY=" + display + " " + command + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(line.c_str(), "r"))
    {
        std::array<char, 256> buffer{};
        // A line longer than 255 characters arrives in several pieces, which the appending joins
        // again.
        while (fgets(buffer.data(), buffer.size(), pipe))
            output += buffer.data();
        pclose(pipe);
    }
    return output;
}

// The coordinates are passed as text because the saved file is compared character by character:
// they need the six decimals, and the block needs the indentation and element order, that the game
// writes.
std::string Box(const char* name, const char* x, const char* y)
{
    return std::string("                <Engine::GameObject>\n"
                       "                    <Name value=\"") +
           name +
           "\"/>\n"
           "                    <Components>\n"
           "                        <Engine::TransformComp>\n"
           "                            <Local>\n"
           "                                <Translate x=\"" +
           x + "\" y=\"" + y +
           "\"/>\n"
           "                                <Scale x=\"1.000000\" y=\"1.000000\"/>\n"
           "                                <Rotate value=\"0.000000\"/>\n"
           "                            </Local>\n"
           "                        </Engine::TransformComp>\n"
           "                        <Engine::Sprite/>\n"
           "                    </Components>\n"
           "                </Engine::GameObject>\n";
}

/// A camera of 6.4 x 3.6 units at the origin: in a 640 x 360 window a unit is 100 pixels and the
/// origin is pixel (320, 180). The crate stands at (1, 0.5): pixel (420, 130).
std::string SceneText(const char* crateX)
{
    // Serves both as the scene the game loads and as the file expected after the save, so the
    // crate's x is the only thing that can differ between the two.
    return "<root>\n"
           "    <Resources>\n"
           "        <ResourcePaths>\n"
           "            <Size value=\"0\"/>\n"
           "        </ResourcePaths>\n"
           "    </Resources>\n"
           "    <Spaces>\n"
           "        <Engine::Space>\n"
           "            <Name value=\"Space_1\"/>\n"
           "            <Layer value=\"0\"/>\n"
           "            <Children>\n"
           "                <Engine::GameObject>\n"
           "                    <Name value=\"Camera\"/>\n"
           "                    <Components>\n"
           "                        <Engine::TransformComp>\n"
           "                            <Local>\n"
           "                                <Translate x=\"0.000000\" y=\"0.000000\"/>\n"
           "                                <Scale x=\"6.400000\" y=\"3.600000\"/>\n"
           "                                <Rotate value=\"0.000000\"/>\n"
           "                            </Local>\n"
           "                        </Engine::TransformComp>\n"
           "                        <Engine::Camera>\n"
           "                            <Is_Enabled value=\"true\"/>\n"
           "                            <Viewport value=\"./data/Viewports/Main.viewport\"/>\n"
           "                            <Game_start_tr>\n"
           "                                <Translate x=\"0.000000\" y=\"0.000000\"/>\n"
           "                                <Scale x=\"6.400000\" y=\"3.600000\"/>\n"
           "                                <Rotate value=\"0.000000\"/>\n"
           "                            </Game_start_tr>\n"
           "                            <Is_main value=\"true\"/>\n"
           "                        </Engine::Camera>\n"
           "                    </Components>\n"
           "                </Engine::GameObject>\n" +
           Box("Rock", "-1.000000", "-0.500000") + Box("Crate", crateX, "0.500000") +
           "            </Children>\n"
           "        </Engine::Space>\n"
           "    </Spaces>\n"
           "</root>\n";
}

// A file that can't be opened gives an empty string, so a missing file shows up as a failed
// comparison.
std::string Read(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(SceneEditorByHand, ACrateDraggedWithTheMouseIsTheOnlyChangeOfTheSavedFile)
{
    ASSERT_EQ(std::system("command -v xdotool > /dev/null && command -v Xvfb > /dev/null"), 0)
        << "xdotool and Xvfb drive this test (make deps installs them)";
    std::string pattern = (fs::temp_directory_path() / "oremba-editor-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    GameProcess::CopyData(root.string());
    const fs::path scene = root / "data/Scenes/Designed.xml";
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the game is started.
        std::ofstream(scene) << SceneText("1.000000");
    }
    // Declared before the game, so it is destroyed after it and the server outlives its client.
    const OwnDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";

    // The value is copied because the setenv below may invalidate the pointer getenv returned.
    const char* const previous = std::getenv("DISPLAY");
    const std::string kept = previous ? previous : "";
    setenv("DISPLAY", display.Name().c_str(), 1);
    // Created while DISPLAY names the private server; the variable is put back right after, for
    // whatever else runs in this process. The fixed window size gives the 100 pixels per unit that
    // the mouse positions rely on.
    GameProcess game(root.string(), GameProcess::ExecutablePath(),
                     {"--scene", "./data/Scenes/Designed.xml", "--windowed", "--size", "640x360"});
    // A variable that was not set is removed again, since an empty DISPLAY is not the same as
    // none.
    if (previous)
        setenv("DISPLAY", kept.c_str(), 1);
    else
        unsetenv("DISPLAY");
    ASSERT_TRUE(game.WaitForOutput("Initializing GameObject Crate")) << game.Output();

    // The --sync option makes xdotool wait until a matching window exists, so the window may
    // appear later than the log line above.
    const std::string window =
        Shell(display.Name(), "xdotool search --sync --onlyvisible --pid " + std::to_string(game.Pid()) + " | head -n 1");
    ASSERT_FALSE(window.empty()) << "no window of the game";
    // Cut before the newline, because the id is spliced into the middle of further command lines.
    const std::string id = window.substr(0, window.find('\n'));
    std::istringstream geometry(Shell(display.Name(), "xdotool getwindowgeometry --shell " + id));
    int left = 0;
    int top = 0;
    for (std::string line; std::getline(geometry, line);)
    {
        // rfind with position 0 matches only at the start of the line, so this picks the X= line
        // out of the KEY=value output.
        if (line.rfind("X=", 0) == 0)
            left = std::stoi(line.substr(2));
        if (line.rfind("Y=", 0) == 0)
            top = std::stoi(line.substr(2));
    }
    // Turns window pixels into the screen pixels mousemove expects: with the window at (100, 50),
    // at(420, 130) gives "520 180".
    const auto at = [left, top](int x, int y) { return std::to_string(left + x) + " " + std::to_string(top + y); };
    // Held keys and a drag in small steps, with pauses a slow frame rate still sees.
    const std::string drive = "xdotool windowfocus --sync " + id + " mousemove " + at(300, 300) +
                              " sleep 0.3 keydown F3 sleep 0.3 keyup F3 sleep 0.5"
                              " mousemove " + at(420, 130) + " sleep 0.3 keydown ctrl sleep 0.2 mousedown 1 sleep 0.3"
                              " mousemove " + at(440, 131) + " sleep 0.2 mousemove " + at(460, 131) +
                              " sleep 0.2 mousemove " + at(471, 131) + " sleep 0.3 mouseup 1 sleep 0.3"
                              " keydown s sleep 0.3 keyup s sleep 0.3 keyup ctrl";
    // The button goes down on the crate at (420, 130) and up at (471, 131): 51 pixels right and 1
    // down, or 0.51 and -0.01 units. From (1, 0.5) that leads to (1.51, 0.49), which the 0.1 grid
    // rounds to (1.5, 0.5). Ctrl stays down from before the drag until after the S key, so one
    // hold serves both the drag and Ctrl+S.
    Shell(display.Name(), drive);
    // The save has to be reported before the game is told to quit. A miss doesn't end the test
    // here, so the game is still stopped and its output shown below.
    EXPECT_TRUE(game.WaitForOutput("Saved ./data/Scenes/Designed.xml", 20.0)) << game.Output();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);

    const std::string& output = game.Output();
    const size_t editing = output.find("Editing ");
    EXPECT_EQ(Read(scene), SceneText("1.500000"))
        << "only the crate's Translate changed, to the 0.1 m grid; the game said:\n"
        << (editing == std::string::npos ? output : output.substr(editing));
    // The backup beside the scene holds the text from before the save.
    EXPECT_EQ(Read(root / "data/Scenes/Designed.xml.bak"), SceneText("1.000000"));
    fs::remove_all(root);
}

} // namespace Testing

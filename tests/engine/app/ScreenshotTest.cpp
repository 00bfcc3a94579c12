// F12 through the whole application: the presented frame as a PNG of the window's size under
// "./data/Screenshots/", named by the time, written whole; and what happens when it cannot be.
#include "support/EngineTest.h"

#include "engine/app/Application.h"
#include "engine/app/Screenshot.h"
#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/window/WindowManager.h"

#include <stb_image.h>

#include <filesystem>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace Testing
{

namespace
{

// The folder is checked first because iterating over a missing one throws; without it the list is
// empty.
std::vector<std::string> Screenshots()
{
    std::vector<std::string> found;
    if (fs::is_directory("./data/Screenshots"))
        for (const auto& entry : fs::directory_iterator("./data/Screenshots"))
            found.push_back(entry.path().filename().string());
    // Directory order is unspecified. Since the names carry the time, sorting puts the latest shot
    // last.
    std::sort(found.begin(), found.end());
    return found;
}

/// The application on the given backend until frame `closeAt`, F12 pressed in the frames listed.
std::string RunWithF12(TestPlatform::Graphics graphics, std::vector<uint64_t> presses, uint64_t closeAt,
                       std::vector<unsigned char>* lastCapture = nullptr)
{
    auto backend = std::make_unique<TestPlatform>(graphics);
    for (uint64_t frame : presses)
    {
        // Each press is released one frame later, so the next one is a new stroke: for {30, 33}
        // the key is down at 30, up at 31, down at 33 and up at 34.
        backend->QueueAtFrame(frame, PlatformMessage::KeyStroke(true, Key::Function(12), false));
        backend->QueueAtFrame(frame + 1, PlatformMessage::KeyStroke(false, Key::Function(12), false));
    }
    backend->QueueAtFrame(closeAt, PlatformMessage::Closed());
    // The backend is handed over here, so the whole script must be queued before this, and it must
    // be installed before the application is created.
    Platform::Install(std::move(backend));
    Console::BeginCapture();
    Application::Create();
    WindowManager::Instance()->CreateMainWindow();
    Application* app = Application::Start(nullptr);
    app->Run();
    // The frame is copied while the application is still up, before Finish.
    if (lastCapture)
    {
        *lastCapture = GraphicsManager::Instance()->CapturedFrame();
        EXPECT_FALSE(GraphicsManager::Instance()->IsCapturingFrames()) << "frames are kept only for the shot";
    }
    Application::Finish();
    // Fetched after Finish, so that messages from the shutdown are included, and before the
    // capture ends.
    const std::string log = Console::Captured();
    Console::EndCapture();
    Platform::Install(nullptr);
    return log;
}

} // namespace

TEST(ScreenshotTest, F12WritesThePresentedFrameAsAPngOfTheWindowsSize)
{
    ScratchDirectory scratch;
    std::vector<unsigned char> captured;
    // The shots are three frames apart, so two files also show that shots taken in quick
    // succession don't overwrite each other.
    const std::string log = RunWithF12(TestPlatform::Graphics::OpenGL, {30, 33}, 40, &captured);
    const std::vector<std::string> files = Screenshots();
    ASSERT_EQ(files.size(), 2u) << log;
    for (const std::string& file : files)
    {
        EXPECT_EQ(file.rfind("Screenshot_20", 0), 0u) << file;
        EXPECT_NE(log.find("Screenshot saved to ./data/Screenshots/" + file), std::string::npos) << log;
    }

    // The later shot is the frame the graphics manager kept last: the same pixels, rows top down.
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::string newest = "./data/Screenshots/" + files[files.size() - 1];
    // The final 4 asks for RGBA whatever the file stores, which makes the pixels comparable with
    // the captured bytes.
    unsigned char* pixels = stbi_load(newest.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << newest;
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 540);
    // Fatal on a mismatch, because the loop below indexes captured by this size.
    ASSERT_EQ(captured.size(), size_t{960} * 540 * 4);
    size_t differing = 0;
    bool uniform = true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
            {
                const unsigned char png = pixels[(static_cast<size_t>(y) * width + x) * 4 + c];
                // The captured rows run bottom up, as OpenGL delivers them, so row 0 of the PNG is
                // compared with captured row 539.
                const unsigned char gl = captured[(static_cast<size_t>(height - 1 - y) * width + x) * 4 + c];
                differing += png != gl ? 1 : 0;
                // Compares each pixel with the first one, so uniform survives only if the picture
                // is a single colour. Without this check two equally blank images would pass.
                uniform = uniform && png == pixels[c];
            }
    stbi_image_free(pixels);
    EXPECT_EQ(differing, 0u);
    EXPECT_FALSE(uniform) << "the intro scene is in the picture";
    for (const auto& entry : fs::directory_iterator("./data/Screenshots"))
        EXPECT_EQ(entry.path().extension(), ".png") << "no temporary file is left: " << entry.path();
}

TEST(ScreenshotTest, WithoutARenderingContextF12SaysSoAndWritesNothing)
{
    ScratchDirectory scratch;
    const std::string log = RunWithF12(TestPlatform::Graphics::Headless, {5}, 10);
    // The press must leave a message, so that a player learns why no file appeared.
    EXPECT_NE(log.find("Screenshot not taken: nothing is drawn without a rendering context"),
              std::string::npos)
        << log;
    EXPECT_TRUE(Screenshots().empty());
}

TEST(ScreenshotTest, AFolderThatCannotBeMadeIsReportedNotFatal)
{
    ScratchDirectory scratch;
    // A regular file in the folder's place makes creating anything below it fail, whatever rights
    // the test runs with.
    scratch.Write("blocked", "a file where the folder would be");
    // A 4 x 4 image at 4 bytes a pixel: 64 bytes.
    const std::vector<unsigned char> rgba(4 * 4 * 4, 200);
    Console::BeginCapture();
    EXPECT_EQ(Screenshot::Save(rgba.data(), rgba.size(), 4, 4, "./blocked/shots/"), "");
    // 63 bytes where 64 are needed: the size is checked against the dimensions, and the empty
    // result reports the failure.
    EXPECT_EQ(Screenshot::Save(rgba.data(), rgba.size() - 1, 4, 4, "./shots/"), "") << "too few bytes";
    // Given without a trailing slash, the folder must still be separated from the file name, as
    // the prefix check below shows.
    const std::string saved = Screenshot::Save(rgba.data(), rgba.size(), 4, 4, "./shots");
    const std::string log = Console::Captured();
    Console::EndCapture();
    EXPECT_NE(log.find("Screenshot not taken: the folder ./blocked/shots/ cannot be made"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Screenshot not taken: the frame could not be encoded"), std::string::npos) << log;
    EXPECT_EQ(saved.rfind("./shots/Screenshot_", 0), 0u) << saved;
    EXPECT_TRUE(fs::exists(saved));
}

} // namespace Testing

/*
 * Builds small scenes in code and draws them with a real OpenGL context, so that tests can compare
 * single pixels. The Add helpers create objects through the factory, RenderFrame draws one frame,
 * and the pixel readers then look at the render target or at the captured window frame. The
 * readers show the last drawn frame, so RenderFrame must come after any change to the scene.
 * Textures are written as PNG files into the scratch folder, which is the working directory during
 * a test.
 */
#include "support/GLSceneTest.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/resources/RenderedTexture.h"
#include "engine/resources/ResourceReference.h"
#include "engine/window/WindowManager.h"

#include <GL/glew.h>
#include <cstdio>
#include <filesystem>
#include <stb_image_write.h>
#include <vector>

#include <unistd.h>

namespace Testing
{

void GLSceneTest::SetUp()
{
    scratch = std::make_unique<ScratchDirectory>();
    auto backend = std::make_unique<Engine::TestPlatform>(Engine::TestPlatform::Graphics::OpenGL);
    platform = backend.get();
    Engine::Platform::Install(std::move(backend));
    Engine::Console::BeginCapture();
    Engine::Application::Create();
    // The window is made after the systems exist and before Start; the check below then confirms
    // that graphics got its context.
    Engine::WindowManager::Instance()->CreateMainWindow();
    Engine::Application::Start(nullptr);
    ASSERT_TRUE(Engine::GraphicsManager::Instance()->hasContext)
        << "pixel tests need an OpenGL context (Xvfb)";
    // WindowPixel and SaveWindowPng read the captured frame, so capture must be on before the
    // first frame is drawn.
    Engine::GraphicsManager::Instance()->SetFrameCapture(true);
}

void GLSceneTest::TearDown()
{
    Engine::Application::Finish();
    Engine::Console::EndCapture();
    Engine::Platform::Install(nullptr);
    // Goes last: destroying the scratch directory restores the working directory and deletes the
    // files the test wrote.
    scratch.reset();
}

Engine::Space* GLSceneTest::AddSpace(const std::string& name, uint32_t layer)
{
    Engine::Space* space = Engine::Factory::Instance()->CreateSpace(name);
    space->layer = layer;
    Engine::Scene::Instance()->AddSpace(space);
    return space;
}

Engine::GameObject* GLSceneTest::AddObject(Engine::GameObject* parent, const std::string& name,
                                           const Engine::Transform2D& local)
{
    Engine::GameObject* object = Engine::Factory::Instance()->CreateGameObject(name);
    parent->AddChild(object);
    Engine::Factory::Instance()->AddComponent<Engine::TransformComp>(object)->local = local;
    return object;
}

Engine::Camera* GLSceneTest::AddCamera(Engine::Space* space, float x, float y, float width)
{
    // The height follows the window's 960 x 540 shape, which keeps units square: a width of 9.6
    // gives 5.4.
    Engine::GameObject* object = AddObject(space, "Camera", {x, y, width, width * 540.0f / 960.0f, 0.0f});
    auto* camera = Engine::Factory::Instance()->AddComponent<Engine::Camera>(object);
    camera->SetViewport(Engine::ResourceReference::Default<Engine::Viewport>());
    return camera;
}

Engine::Sprite* GLSceneTest::AddSprite(Engine::GameObject* parent, const std::string& name,
                                       const Engine::Transform2D& local, const Engine::Color& color, int z)
{
    // A white texture leaves the sprite's colour as the only tint, so the expected pixel is simply
    // that colour.
    Engine::Sprite* sprite = Textured(parent, name, local, SolidTexture("white", {255, 255, 255, 255}), z);
    sprite->Color = color;
    return sprite;
}

Engine::Sprite* GLSceneTest::Textured(Engine::GameObject* parent, const std::string& name,
                                      const Engine::Transform2D& local, const std::string& texture, int z)
{
    auto* sprite = Engine::Factory::Instance()->AddComponent<Engine::Sprite>(AddObject(parent, name, local));
    sprite->SetTexture(Engine::ResourceReference::Resolve<Engine::Texture>(texture));
    sprite->Z_Order = z;
    return sprite;
}

std::string GLSceneTest::SolidTexture(const std::string& name, Pixel rgba, int width, int height) const
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height) * 4);
    // Four bytes per pixel, so i % 4 walks through red, green, blue and alpha. Values must lie
    // within 0 to 255 to survive the cast.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(rgba[i % 4]);
    const std::string path = "./" + name + ".png";
    stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    return path;
}

void GLSceneTest::RenderFrame()
{
    Engine::GraphicsManager::Instance()->Update();
}

Pixel GLSceneTest::ScenePixel(int x, int y) const
{
    // A frame that nothing reads back is drawn straight into the window: the scene is what it shows.
    if (!Engine::GraphicsManager::Instance()->DrewThroughTarget())
        return WindowPixel(x, y);
    Engine::GraphicsManager::Instance()->GetRenderTargetA()->BindFramebuffer();
    std::array<unsigned char, 4> pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    // Binds the window's framebuffer again, so that later GL calls do not land in the render
    // target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

Pixel GLSceneTest::WindowPixel(int x, int y) const
{
    const Engine::GraphicsManager* graphics = Engine::GraphicsManager::Instance();
    const std::vector<unsigned char>& frame = graphics->CapturedFrame();
    // Rows are stored one after another, four bytes per pixel: in a window 960 wide, (2, 1) starts
    // at byte (960 + 2) * 4 = 3848.
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(graphics->windowWidth) + static_cast<size_t>(x)) * 4;
    // x needs its own upper bound, because x = width would read the first pixel of the next row. A
    // y that is too large is caught by the buffer size. The result of -1 is a value no real
    // channel can have.
    if (x < 0 || y < 0 || x >= graphics->windowWidth || at + 4 > frame.size())
        return {-1, -1, -1, -1};
    return {frame[at], frame[at + 1], frame[at + 2], frame[at + 3]};
}

// Holds for a camera at the origin that is 9.6 units wide. The point (2.4, 1.35) is a quarter of
// the view from the centre on both axes, which gives pixel (720, 405).
Pixel GLSceneTest::WindowPixelAtWorld(float x, float y) const
{
    return WindowPixel(static_cast<int>((x / 9.6f + 0.5f) * 960.0f),
                       static_cast<int>((y / 5.4f + 0.5f) * 540.0f));
}

void GLSceneTest::SaveWindowPng(const std::string& path) const
{
    const int width = Engine::GraphicsManager::Instance()->windowWidth;
    const int height = Engine::GraphicsManager::Instance()->windowHeight;
    std::vector<unsigned char> pixels = Engine::GraphicsManager::Instance()->CapturedFrame();
    // Fills a short or empty capture with zeros, so the PNG writer has a full image to read.
    pixels.resize(static_cast<size_t>(width * height) * 4);
    // Opaque for viewing: the window shows colours, its alpha channel is not seen.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // Captured rows run from the bottom up, while PNG rows run from the top down. The flip is a
    // global stb setting, so it is switched off again for the textures written later.
    stbi_flip_vertically_on_write(1);
    stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    stbi_flip_vertically_on_write(0);
}

std::string GLSceneTest::SaveWindowPngForLooking(const std::string& name) const
{
    // The system's temporary folder outlives the scratch directory, and the process id keeps tests
    // running side by side from overwriting each other's pictures.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("oremba-" + std::to_string(getpid()) + "-" + name + ".png"))
                                 .string();
    SaveWindowPng(path);
    std::printf("Saved for looking at: %s\n", path.c_str());
    return path;
}

::testing::AssertionResult PixelNear(const Pixel& actual, const Pixel& expected, int tolerance)
{
    // Each channel is compared on its own and the tolerance is inclusive: with 2, 253 matches 255
    // but 252 does not.
    for (size_t i = 0; i < 4; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", " << actual[3]
                   << ") differs from (" << expected[0] << ", " << expected[1] << ", " << expected[2] << ", "
                   << expected[3] << ")";
    return ::testing::AssertionSuccess();
}

} // namespace Testing

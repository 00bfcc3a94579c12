/*
 * Loads images through the resource manager and judges the result at three depths: the Texture
 * object's fields, the texel bytes read back from OpenGL, and the window's pixels after frames
 * have been drawn. A load that fails still hands back a texture, so the failure tests look at the
 * console capture, the message box and the replacement pixels rather than for a null pointer. The
 * last test resizes the window and asks OpenGL itself whether the render targets followed.
 */
#include "support/GLSceneTest.h"

#include "engine/core/Console.h"
#include "engine/window/WindowManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Space.h"
#include "engine/platform/PlatformMessage.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/resources/RenderedTexture.h"
#include "engine/resources/ResourceReference.h"

#include <GL/glew.h>
#include <stb_image_write.h>
#include <vector>

using namespace Engine;

namespace Testing
{

namespace
{
// Copies mip level 0 back from OpenGL as RGBA bytes, whatever format the texture has inside. It
// needs a current GL context and leaves the texture bound to GL_TEXTURE_2D.
std::vector<unsigned char> PixelsOf(const Texture& texture)
{
    // Width and height are floats, so the product is cast before it is scaled to bytes: 8 x 8
    // texels give 64 * 4 = 256 bytes.
    std::vector<unsigned char> pixels(static_cast<size_t>(texture.width * texture.height) * 4);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    // Rows are written without padding between them, as the size of the buffer assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
} // namespace

class TextureTest : public GLSceneTest
{
};

TEST_F(TextureTest, AThreeChannelJpegBecomesOpaqueRgba)
{
    // Three bytes per pixel and no alpha: 8 * 8 * 3 = 192 bytes, so the fourth channel checked
    // below must come from the loader.
    const std::vector<unsigned char> rgb(8 * 8 * 3, 200);
    stbi_write_jpg("./grey.jpg", 8, 8, 3, rgb.data(), 100);
    const auto texture = std::dynamic_pointer_cast<Texture>(ResourceManager::Instance()->Load("./grey.jpg"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 8.0f);
    EXPECT_EQ(texture->height, 8.0f);
    EXPECT_EQ(texture->channels, 4);
    const std::vector<unsigned char> pixels = PixelsOf(*texture);
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        // JPEG is lossy even at quality 100, so the grey may come back a few steps away from 200.
        // Alpha is not stored in the file and is compared exactly.
        EXPECT_NEAR(pixels[i], 200, 3);
        EXPECT_EQ(pixels[i + 3], 255) << "alpha added as opaque";
    }
}

TEST_F(TextureTest, AnUnreadableImageReportsAndShowsTheDefaultTexturesPixels)
{
    scratch->Write("broken.png", "this is not a picture");
    // Two ways to fail that must end alike: no file at that path, and a file that exists but
    // cannot be decoded.
    for (const char* path : {"./missing.png", "./broken.png"})
    {
        // Captured anew for each path, so that the failure reason found below belongs to this load
        // and not to the one before.
        Console::BeginCapture();
        const auto texture = std::dynamic_pointer_cast<Texture>(ResourceManager::Instance()->Load(path));
        const std::string log = Console::EndCapture();
        ASSERT_NE(texture, nullptr) << path << ": the importer never fails";
        EXPECT_NE(log.find("Failure reason: "), std::string::npos) << path;
        // Must stop the test here when no box was shown, because back() on an empty container is
        // undefined.
        ASSERT_FALSE(platform->MessageBoxes().empty());
        EXPECT_EQ(platform->MessageBoxes().back().text,
                  std::string("Unable to open the file to load the texture. Filename: ") + path + "\n");
        EXPECT_EQ(platform->MessageBoxes().back().icon, MessageBoxIcon::Error);
        const auto basic = ResourceReference::Cached<Texture>("./data/Textures/Basic.png");
        EXPECT_EQ(texture->width, basic->width) << path;
        EXPECT_EQ(PixelsOf(*texture), PixelsOf(*basic)) << path << " shows defined, visible pixels";
        // The replacement has a size and pixels and still counts as unusable, so neither of those
        // tells a caller that the load worked.
        EXPECT_FALSE(texture->IsUsable());
    }
}

TEST_F(TextureTest, WithoutADefaultAFailedTextureIsACheckerboard)
{
    // With no default texture to borrow from, the loader has to produce pixels of its own.
    ResourceManager::Instance()->DefaultTextures.clear();
    const auto texture =
        std::dynamic_pointer_cast<Texture>(ResourceManager::Instance()->Load("./missing.png"));
    ASSERT_NE(texture, nullptr);
    // Asserted before texels are picked out by index: the offsets below rely on a first row of at
    // least three texels.
    ASSERT_EQ(texture->width, 8.0f);
    const std::vector<unsigned char> pixels = PixelsOf(*texture);
    EXPECT_EQ(std::vector<unsigned char>(pixels.begin(), pixels.begin() + 4),
              (std::vector<unsigned char>{255, 0, 255, 255}));
    // Byte offset of the third texel in the first row: two texels of four bytes, so 8. The first
    // texel is magenta and this one black, so the colour changes within two texels.
    const size_t third = 2 * 4;
    EXPECT_EQ(std::vector<unsigned char>(pixels.begin() + third, pixels.begin() + third + 4),
              (std::vector<unsigned char>{0, 0, 0, 255}));
}

TEST_F(TextureTest, MagnifiedTexturesKeepHardEdgesAndBordersDifferBetweenFilesAndTargets)
{
    // A 2 x 2 image, its first row (red, green) on top when drawn.
    const unsigned char quad[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // The last argument is the row stride in bytes: 2 pixels of 4 channels make 8.
    stbi_write_png("./quad.png", 2, 2, 4, quad, 8);
    // Holds 32 numbers, 8 for each of 4 corners: position, texture coordinates, colour. The
    // texture coordinates run from 2 to 3, wholly outside 0 to 1, so what is drawn is the
    // texture's border and none of its texels. The six indices make two triangles.
    scratch->Write("outside.mesh",
                   "32\n"
                   "-0.5,-0.5,2,3,1,1,1,1, 0.5,-0.5,3,3,1,1,1,1, 0.5,0.5,3,2,1,1,1,1, -0.5,0.5,2,2,1,1,1,1,\n"
                   "6\n0,1,2,2,3,0,");
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    // At 100 pixels to a unit, 9.6 by 5.4 fills the 960 x 540 window. The white sheet on layer -1
    // lies behind the other sprites, so a transparent border shows as white and an opaque one
    // hides it.
    AddSprite(space, "Backdrop", {0.0f, 0.0f, 9.6f, 5.4f, 0.0f}, {1, 1, 1, 1}, -1);
    Sprite* sprite = AddSprite(space, "Quad", {0.0f, 0.0f, 2.0f, 2.0f, 0.0f}, {1, 1, 1, 1});
    sprite->SetTexture(ResourceReference::Resolve<Texture>("./quad.png"));
    Sprite* outside = AddSprite(space, "Outside", {-3.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {1, 1, 1, 1});
    outside->SetMesh(ResourceReference::Resolve<Mesh>("./outside.mesh"));
    outside->SetTexture(ResourceReference::Resolve<Texture>("./quad.png"));
    Sprite* target = AddSprite(space, "Target", {3.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {1, 1, 1, 1});
    target->SetMesh(ResourceReference::Resolve<Mesh>("./outside.mesh"));
    target->SetTexture(GraphicsManager::Instance()->GetRenderTargetB());
    space->Initialize();
    RenderFrame();
    RenderFrame();
    // The 200 x 200 pixel quad spans 380..580 by 170..370; its texels are 100 pixels wide.
    EXPECT_TRUE(PixelNear(WindowPixel(479, 369), {255, 0, 0, 255}, 0)) << "top-left texel up to its edge";
    // Columns 479 and 480 are neighbours on either side of the quad's middle. With a tolerance of
    // 0, blending between texels would already fail here.
    EXPECT_TRUE(PixelNear(WindowPixel(480, 369), {0, 255, 0, 255}, 0))
        << "top-right texel from the next pixel on";
    EXPECT_TRUE(PixelNear(WindowPixel(479, 170), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(PixelNear(WindowPixel(480, 170), {255, 255, 255, 255}, 0));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-3.0f, 0.0f), {0, 0, 0, 255}, 0))
        << "a file texture's border is opaque black";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(3.0f, 0.0f), {255, 255, 255, 255}, 0))
        << "a render target's border is transparent: the white backdrop shows through";
}

TEST_F(TextureTest, EveryResizeRecreatesBothRenderTargetsAtTheNewSize)
{
    GraphicsManager* graphics = GraphicsManager::Instance();
    const auto a = graphics->GetRenderTargetA();
    EXPECT_EQ(a->width, 960.0f);
    // One size below the starting 960 x 540 and one above it, so the targets have to shrink as
    // well as grow.
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1024, 768}})
    {
        // The platform takes the new size before the message announces it, so code that asks the
        // platform and code that reads the message see the same numbers.
        platform->SetWindowedMode(0, 0, width, height);
        WindowManager::Instance()->HandleMessage({MessageKind::Resize, 0, 0.0f, width, height});
        for (const auto& target : {graphics->GetRenderTargetA(), graphics->GetRenderTargetB()})
        {
            EXPECT_EQ(target->width, static_cast<float>(width));
            EXPECT_EQ(target->height, static_cast<float>(height));
            GLint textureWidth = 0;
            glBindTexture(GL_TEXTURE_2D, target->glName);
            // Asks OpenGL for the real width, since the object's own fields could change without
            // the texture being reallocated.
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
            EXPECT_EQ(textureWidth, width);
            target->BindFramebuffer();
            EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
            // Back to the window's framebuffer, so that later drawing does not land in the target.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }
    // Holders of the pointer taken before the resizes keep a valid target and need not fetch it
    // again.
    EXPECT_EQ(a, graphics->GetRenderTargetA()) << "the same target object, recreated in place";
}

} // namespace Testing

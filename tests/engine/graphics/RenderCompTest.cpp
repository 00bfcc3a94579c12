/*
 * Checks that a sprite's blend settings reach OpenGL, change the drawn picture and survive a trip
 * through XML. The blend fields hold small indices into engine tables, and ApplyBlendState turns
 * them into GL state. The tests read that state back through Get, compare a pixel of drawn frames,
 * or pass a sprite through XMLSerializer and look at its fields and at the text.
 */
#include "support/GLSceneTest.h"

#include "engine/core/Console.h"
#include "engine/graphics/BlendTables.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Space.h"
#include "engine/resources/Mesh.h"
#include "engine/serialization/XMLSerializer.h"

#include <GL/glew.h>

using namespace Engine;

namespace Testing
{

class RenderCompTest : public GLSceneTest
{
  protected:
    // GL leaves value untouched when it rejects a query, so the result is then 0, the same as
    // GL_ZERO; the glGetError check in the table test tells the two apart.
    static GLint Get(GLenum what)
    {
        GLint value = 0;
        glGetIntegerv(what, &value);
        return value;
    }
};

TEST_F(RenderCompTest, EveryBlendTableEntryReachesGL)
{
    // Entry n must be the GL factor that the engine table holds at index n, such as GL_SRC_ALPHA
    // at 6. The loop indexes this array up to FactorCount - 1, so a longer engine table needs more
    // entries here.
    const GLenum factors[] = {GL_ZERO,
                              GL_ONE,
                              GL_SRC_COLOR,
                              GL_ONE_MINUS_SRC_COLOR,
                              GL_DST_COLOR,
                              GL_ONE_MINUS_DST_COLOR,
                              GL_SRC_ALPHA,
                              GL_ONE_MINUS_SRC_ALPHA,
                              GL_DST_ALPHA,
                              GL_ONE_MINUS_DST_ALPHA,
                              GL_CONSTANT_COLOR,
                              GL_ONE_MINUS_CONSTANT_COLOR,
                              GL_CONSTANT_ALPHA,
                              GL_ONE_MINUS_CONSTANT_ALPHA,
                              GL_SRC_ALPHA_SATURATE,
                              GL_SRC1_COLOR,
                              GL_ONE_MINUS_SRC1_COLOR,
                              GL_SRC1_ALPHA,
                              GL_ONE_MINUS_SRC1_ALPHA};
    const GLenum equations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    Space* space = AddSpace("Space_1");
    Sprite* sprite = AddSprite(space, "Blended", {}, {1, 1, 1, 1});
    for (int32_t i = 0; i < BlendTables::FactorCount; ++i)
    {
        // Runs down while i runs up, so source and destination differ and alpha gets the RGB pair
        // swapped: with 19 factors, i = 0 pairs 0 with 18. Two fields mixed up show in every pass
        // but the middle one, where both are 9.
        const int32_t other = BlendTables::FactorCount - 1 - i;
        sprite->SrcRGB = i;
        sprite->DstRGB = other;
        sprite->SrcAlpha = other;
        sprite->DstAlpha = i;
        // There are fewer equations than factors, so the index wraps. The checks below wrap by a
        // literal 5 and agree only while EquationCount is 5.
        sprite->EquationRGB = i % BlendTables::EquationCount;
        sprite->EquationAlpha = other % BlendTables::EquationCount;
        sprite->ApplyBlendState();
        EXPECT_EQ(Get(GL_BLEND_SRC_RGB), static_cast<GLint>(factors[i])) << "factor " << i;
        EXPECT_EQ(Get(GL_BLEND_DST_RGB), static_cast<GLint>(factors[other])) << "factor " << other;
        EXPECT_EQ(Get(GL_BLEND_SRC_ALPHA), static_cast<GLint>(factors[other]));
        EXPECT_EQ(Get(GL_BLEND_DST_ALPHA), static_cast<GLint>(factors[i]));
        EXPECT_EQ(Get(GL_BLEND_EQUATION_RGB), static_cast<GLint>(equations[i % 5])) << "equation " << i % 5;
        EXPECT_EQ(Get(GL_BLEND_EQUATION_ALPHA), static_cast<GLint>(equations[other % 5]));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "entry " << i;
    }
    // The last pass left factor 18 and equation 3 in GL, so the values expected below cannot be
    // left over from the loop.
    sprite->SrcRGB = 40;
    sprite->EquationRGB = -1;
    sprite->ApplyBlendState();
    EXPECT_EQ(Get(GL_BLEND_SRC_RGB), GL_ONE) << "an index outside the table never reaches GL as garbage";
    EXPECT_EQ(Get(GL_BLEND_EQUATION_RGB), GL_FUNC_ADD);
}

TEST_F(RenderCompTest, BlendStatesChangeWhatIsDrawnOverTheScene)
{
    struct Case
    {
        const char* name;
        // Table indices, used for RGB and alpha alike. Alpha blending takes factors 6 and 7: red
        // is 0.2 * 0.5 + 0.8 * 0.5 = 0.5, or 128, and alpha is 0.5 * 0.5 + 1 * 0.5 = 0.75, or 191.
        int32_t equation, src, dst;
        // Results are clamped at 0 and 1: reverse subtract gives red 0.8 - 0.2 = 0.6, or 153,
        // while green 0.4 - 0.6 becomes 0. Minimum and maximum ignore the factors.
        Pixel expected;
    };
    // A half-transparent (0.2, 0.6, 1) sprite over an opaque (0.8, 0.4, 0) one.
    const Case cases[] = {
        {"alpha blending", 0, 6, 7, {128, 128, 128, 191}}, {"replace", 0, 1, 0, {51, 153, 255, 128}},
        {"additive", 0, 1, 1, {255, 255, 255, 255}},       {"minimum", 3, 1, 1, {51, 102, 0, 128}},
        {"maximum", 4, 1, 1, {204, 153, 255, 255}},        {"reverse subtract", 2, 1, 1, {153, 0, 0, 128}},
    };
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    AddSprite(space, "Under", {0, 0, 2, 2, 0}, {0.8f, 0.4f, 0.0f, 1.0f}, 0);
    Sprite* over = AddSprite(space, "Over", {0, 0, 1, 1, 0}, {0.2f, 0.6f, 1.0f, 0.5f}, 1);
    space->Initialize();
    for (const Case& c : cases)
    {
        // The sprite is already initialized and is not set up again between cases, so the frame
        // must pick up the fields as they stand.
        over->EquationRGB = over->EquationAlpha = c.equation;
        over->SrcRGB = over->SrcAlpha = c.src;
        over->DstRGB = over->DstAlpha = c.dst;
        RenderFrame();
        RenderFrame();
        EXPECT_TRUE(PixelNear(ScenePixel(480, 270), c.expected, 3)) << c.name;
    }
}

TEST_F(RenderCompTest, KeysAreReadCheckedAndWrittenBack)
{
    Space* space = AddSpace("Space_1");
    Sprite* sprite = AddSprite(space, "Sprite", {}, {1, 1, 1, 1});
    space->Initialize();
    // SrcAlpha and DstAlpha lie beyond either end of the factor table; the valid keys around them
    // must still be taken.
    const std::string text =
        "<root><Is_Enabled value=\"false\"/><EquationRGB value=\"4\"/><SrcRGB value=\"1\"/>"
        "<SrcAlpha value=\"99\"/><DstRGB value=\"0\"/><DstAlpha value=\"-2\"/>"
        "<Color r=\"0.5\" g=\"0.25\" b=\"1\" a=\"0.75\"/><Z_Order value=\"7\"/>"
        "<Mesh value=\"./data/Meshes/Line.mesh\"/></root>";
    XMLSerializer reader(ISerializer::Reading);
    ASSERT_TRUE(reader.LoadText(text.c_str(), text.size()));
    Console::BeginCapture();
    sprite->Deserialize(reader);
    const std::string log = Console::EndCapture();
    EXPECT_FALSE(sprite->IsEnabled());
    EXPECT_EQ(sprite->EquationRGB, 4);
    EXPECT_EQ(sprite->SrcRGB, 1);
    EXPECT_EQ(sprite->SrcAlpha, 6) << "outside the table: kept";
    EXPECT_EQ(sprite->DstAlpha, 7);
    EXPECT_NE(log.find("Blend SrcAlpha 99 is not an index into the factor table: kept 6"), std::string::npos);
    EXPECT_EQ(sprite->Color, (Color{0.5f, 0.25f, 1.0f, 0.75f}));
    EXPECT_EQ(sprite->Z_Order, 7);
    EXPECT_EQ(sprite->OrderKey(), 7) << "re-sorted through SetZOrder";
    EXPECT_EQ(sprite->GetMesh()->name, "./data/Meshes/Line.mesh");

    XMLSerializer writer(ISerializer::Writing);
    sprite->Serialize(writer);
    const std::string written = writer.ToText();
    // Ganma and Texture were not in the text read above, so they show that values the reader never
    // touched are written too.
    for (const char* key :
         {"<Is_Enabled value=\"false\"/>", "<Equation value=\"4\"/>", "<SrcRGB value=\"1\"/>",
          "<Z_Order value=\"7\"/>", "<Mesh value=\"./data/Meshes/Line.mesh\"/>",
          "<Ganma value=\"1.000000\"/>", "<Texture value=\"./white.png\"/>"})
        EXPECT_NE(written.find(key), std::string::npos) << key << " in\n" << written;
    EXPECT_LT(written.find("<Is_Enabled"), written.find("<Equation")) << "keys in their order";
    EXPECT_LT(written.find("<Mesh"), written.find("<Whites"));
}

// The equation is written as "Equation": a file the engine wrote reloads with the equation it held.
TEST_F(RenderCompTest, AWrittenEquationReadsBack)
{
    Space* space = AddSpace("Space_1");
    Sprite* sprite = AddSprite(space, "Sprite", {}, {1, 1, 1, 1});
    // A second sprite takes the text, so the 3 it ends with cannot be the value set by hand on the
    // first.
    Sprite* reloaded = AddSprite(space, "Reloaded", {}, {1, 1, 1, 1});
    space->Initialize();
    sprite->EquationRGB = 3;
    XMLSerializer writer(ISerializer::Writing);
    sprite->Serialize(writer);
    const std::string written = writer.ToText();
    ASSERT_NE(written.find("<Equation value=\"3\"/>"), std::string::npos) << written;
    XMLSerializer reader(ISerializer::Reading);
    ASSERT_TRUE(reader.LoadText(written.c_str(), written.size()));
    reloaded->Deserialize(reader);
    EXPECT_EQ(reloaded->EquationRGB, 3);
}

} // namespace Testing

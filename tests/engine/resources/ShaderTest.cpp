/*
 * Checks the path from program files to linked OpenGL programs: a program file names two stages,
 * each stage is compiled and cached by itself, and the program is then linked from them. Console
 * capture serves as the probe, since a stage announces its compilation with a line that can be
 * counted or searched. The failure tests make sure that bad GLSL, wrong extensions and unreadable
 * files end in a message or a null result.
 */
#include "support/GLSceneTest.h"
#include "support/TextCount.h"

#include "engine/core/Console.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/ShaderImporter.h"

#include <GL/glew.h>
#include <memory>

using namespace Engine;

namespace Testing
{

namespace
{

// The status starts as GL_FALSE because OpenGL leaves the variable alone when the query fails, so
// an invalid program name reads as not linked.
GLint LinkStatus(const ProgramShader& program)
{
    GLint status = GL_FALSE;
    glGetProgramiv(program.glName, GL_LINK_STATUS, &status);
    return status;
}
} // namespace

class ShaderTest : public GLSceneTest
{
};

TEST_F(ShaderTest, TheEnginesNineProgramsCompileAndLink)
{
    const char* programs[] = {"Basic",         "Texture",        "Texture_modulation",
                              "TextureAtlas",  "Particles",      "MultiMesh",
                              "MultiMeshGlow", "ChainInstanced", "TextureToTexture"};
    for (const char* name : programs)
    {
        const std::string path = std::string("./data/Shaders/") + name + ".program";
        const auto program = ResourceReference::CachedOrLoaded<ProgramShader>(path);
        ASSERT_NE(program, nullptr) << path;
        EXPECT_EQ(LinkStatus(*program), GL_TRUE) << path;
        EXPECT_EQ(program->vertex, nullptr) << "no stage pointer is kept after linking";
    }
    // Cached does not load anything; it relies on the loop above having put these programs in the
    // cache.
    const auto atlas = ResourceReference::Cached<ProgramShader>("./data/Shaders/TextureAtlas.program");
    // A linker may remove uniforms that the shader does not use, and their location is then -1. A
    // location of at least 0 thus shows that the uniform is declared and still active.
    for (const char* uniform : {"MVP", "texture_sample", "start_pos", "end_pos", "inside_color"})
        EXPECT_GE(atlas->UniformLocation(uniform), 0) << uniform;
    const auto sprite = ResourceReference::Cached<ProgramShader>("./data/Shaders/Texture_modulation.program");
    for (const char* uniform : {"MVP", "obj_color", "white", "black", "ganma", "texture_sample"})
        EXPECT_GE(sprite->UniformLocation(uniform), 0) << uniform;
    EXPECT_EQ(sprite->UniformLocation("no_such_uniform"), -1);
}

TEST_F(ShaderTest, TwoProgramsSharingAStageCompileItOnce)
{
    Console::BeginCapture();
    scratch->Write("a.program", "./data/Shaders/Sprite.vertex\n./data/Shaders/Basic.fragment\n");
    // The first file separates the stages with a newline, this one with a space. What follows the
    // second name is ignored.
    scratch->Write("b.program",
                   "./data/Shaders/Sprite.vertex ./data/Shaders/Texture.fragment trailing words");
    // The shared stage may already be compiled from earlier loads, and the count would then be 0.
    // Emptying the stage table forces one compilation for the first program, which the second must
    // reuse.
    ResourceManager::Instance()->cache.erase(Shader::typeRecord.name);
    ASSERT_NE(ResourceManager::Instance()->Load("./a.program"), nullptr);
    ASSERT_NE(ResourceManager::Instance()->Load("./b.program"), nullptr);
    EXPECT_EQ(Occurrences(Console::EndCapture(), "Compiling shader: ./data/Shaders/Sprite.vertex\n"), 1u);
}

// A stage that does not compile is still an object in the cache, so a non-null pointer is not
// enough and Compiled has to be asked.
TEST_F(ShaderTest, ASyntaxErrorIsPrintedAndTheStageIsStillCached)
{
    scratch->Write("bad.fragment", "#version 330 core\nvoid main() { this is not glsl }\n");
    Console::BeginCapture();
    const auto stage = ResourceReference::CachedOrLoaded<Shader>("./bad.fragment");
    const std::string log = Console::EndCapture();
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(stage->Compiled());
    const size_t line = log.find("Compiling shader: ./bad.fragment\n");
    ASSERT_NE(line, std::string::npos);
    // The driver's wording differs between systems, so the test only requires that some text comes
    // after the announcing line.
    EXPECT_GT(log.size(), line + std::string("Compiling shader: ./bad.fragment\n").size())
        << "the driver's log follows";
    EXPECT_EQ(ResourceReference::Cached<Shader>("./bad.fragment"), stage);
}

TEST_F(ShaderTest, StagesAreChosenByExtensionAndProgramsNameOnlyStages)
{
    ShaderImporter importer;
    Console::BeginCapture();
    scratch->Write("stage.frag", "#version 330 core\nvoid main() {}\n");
    // Calls the importer directly, so its own check of the extension is tested and not the
    // manager's choice of importer.
    EXPECT_EQ(importer.Import("./stage.frag"), nullptr);
    EXPECT_NE(Console::Captured().find("Wrong shader filename type. It must end in .vertex or .fragment\n"),
              std::string::npos);
    // Importing a program as its own stage would start the same import over and over; a name that
    // is not a stage must end the load with null instead.
    scratch->Write("self.program", "./self.program ./self.program");
    EXPECT_EQ(ResourceManager::Instance()->Load("./self.program"), nullptr) << "no endless import of itself";
    EXPECT_EQ(ResourceManager::Instance()->Load("./data/Shaders/Nowhere.program"), nullptr)
        << "an unreadable program file yields empty stage names";
    Console::EndCapture();
}

} // namespace Testing

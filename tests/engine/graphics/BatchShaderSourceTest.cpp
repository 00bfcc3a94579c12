/*
 * Checks, by searching the produced text, how a sprite program's two stage sources are rewritten
 * so that many sprites can share one instanced draw. The vertex and fragment sources below form a
 * pair that Make accepts for a plain sprite. The refusal cases each alter one piece of that pair,
 * or pass it on with the animated flag set. The last test covers the other rewrite, which turns
 * the level uniforms of a stage into constants.
 */
#include "engine/graphics/BatchShaderSource.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace
{

const std::string Vertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
uniform mat4 MVP; // placed by the camera
out vec2 frag_uv;
void main()
{
    frag_uv = uv;
    gl_Position = MVP * vec4(position, 0.0, 1.0);
}
)";

const std::string Fragment = R"(#version 330 core
in vec2 frag_uv;
uniform sampler2D texture_sample;
uniform vec4 obj_color;
uniform float ganma;
out vec4 out_color;
void main()
{
    out_color = texture(texture_sample, frag_uv) * obj_color * ganma;
}
)";

TEST(BatchShaderSourceTest, SpriteUniformsBecomeInstanceInputsHandedOnUnchanged)
{
    std::string vertex;
    std::string fragment;
    std::string problem;
    ASSERT_TRUE(BatchShaderSource::Make(Vertex, Fragment, false, vertex, fragment, problem)) << problem;
    // Searching backwards from position 0 can match just at the start, so a result of 0 means the
    // text begins with this line. GLSL accepts no code ahead of the version line, so inserted
    // declarations must come after it.
    EXPECT_EQ(vertex.rfind("#version 330 core\n", 0), 0u) << "the version line stays first";
    EXPECT_NE(vertex.find("layout(location = 3) in mat4 instance_mvp;"), std::string::npos);
    EXPECT_NE(vertex.find("#define MVP (instance_mvp)"), std::string::npos);
    EXPECT_EQ(vertex.find("uniform mat4 MVP"), std::string::npos);
    // A fragment stage has no instance inputs of its own, so the vertex stage has to carry
    // obj_color across although its code doesn't use it. Being flat, the value isn't interpolated
    // over the triangle.
    EXPECT_NE(vertex.find("flat out vec4 batch_obj_color;"), std::string::npos);
    EXPECT_EQ(vertex.find("batch_ganma"), std::string::npos) << "the levels stay uniforms of the batch";
    EXPECT_NE(fragment.find("uniform float ganma;"), std::string::npos);
    EXPECT_NE(vertex.find("gl_Position = MVP * vec4(position, 0.0, 1.0);"), std::string::npos)
        << "the code itself is untouched";
    EXPECT_NE(fragment.find("uniform sampler2D texture_sample;"), std::string::npos);
    // The define directly after the input lets the shader's body go on saying obj_color.
    EXPECT_NE(fragment.find("flat in vec4 batch_obj_color;\n#define obj_color batch_obj_color"),
              std::string::npos);
    EXPECT_EQ(fragment.find("uniform vec4 obj_color"), std::string::npos);
}

TEST(BatchShaderSourceTest, ProgramsTheBatchCannotFeedAreRefused)
{
    struct Case
    {
        const char* what;
        std::string vertex;
        std::string fragment;
        bool animated;
    };
    // The text comes in by value, so the shared sources stay as they are. The first match is
    // replaced, and from must occur in the text: otherwise find gives npos and replace throws.
    auto replaced = [](std::string text, const std::string& from, const std::string& to)
    { return text.replace(text.find(from), from.size(), to); };
    // In the location case, uv moves from 1 to 4. The instance matrix starts at location 3 and a
    // mat4 takes four locations, 3 to 6, so the two would overlap.
    const Case cases[] = {
        {"a uniform no sprite sets", Vertex,
         replaced(Fragment, "uniform float ganma;", "uniform float time;"), false},
        {"a plain sprite's uniform in an animation's program", Vertex, Fragment, true},
        {"a uniform of another type", Vertex,
         replaced(Fragment, "uniform float ganma;", "uniform vec2 ganma;"), false},
        {"two uniforms in one declaration", Vertex,
         replaced(Fragment, "uniform float ganma;", "uniform vec2 white, black;"), false},
        {"an input at an instance location", replaced(Vertex, "location = 1", "location = 4"), Fragment,
         false},
        {"a sprite's levels in an animation's program", Vertex,
         replaced(Fragment, "uniform vec4 obj_color;", "uniform vec4 inside_color;"), true},
        {"no version line first", replaced(Vertex, "#version 330 core\n", ""), Fragment, false},
        {"no main function", replaced(Vertex, "void main()", "void start()"), Fragment, false},
    };
    for (const Case& c : cases)
    {
        // Fresh strings for each case, so a message left by an earlier refusal can't satisfy the
        // check on problem.
        std::string vertex;
        std::string fragment;
        std::string problem;
        EXPECT_FALSE(BatchShaderSource::Make(c.vertex, c.fragment, c.animated, vertex, fragment, problem))
            << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
}

TEST(BatchShaderSourceTest, PlainLevelsBecomeConstantsThatLeaveTheColourAsItIs)
{
    std::string stage = Fragment;
    // The 20 is the length of "uniform float ganma;", so exactly that declaration gives way to
    // three. The second one is indented by two spaces to show that the rewrite keeps the indent.
    stage.replace(stage.find("uniform float ganma;"), 20, "uniform vec2 white;\n  uniform vec2 black;\nuniform float ganma;");
    BatchShaderSource::WithPlainLevels(stage);
    EXPECT_EQ(stage.find("uniform vec2 white"), std::string::npos);
    EXPECT_EQ(stage.find("uniform vec2 black"), std::string::npos);
    EXPECT_EQ(stage.find("uniform float ganma"), std::string::npos);
    EXPECT_NE(stage.find("const vec2 white = vec2(1.0, 1.0);"), std::string::npos);
    EXPECT_NE(stage.find("  const vec2 black = vec2(0.0, 0.0);"), std::string::npos) << "indented as it was";
    // The fragment code multiplies by ganma, so 1.0 leaves its result unchanged.
    EXPECT_NE(stage.find("const float ganma = 1.0;"), std::string::npos);
    // Everything else stays as written.
    EXPECT_NE(stage.find("uniform sampler2D texture_sample;"), std::string::npos);
    EXPECT_NE(stage.find("uniform vec4 obj_color;"), std::string::npos);
}

} // namespace

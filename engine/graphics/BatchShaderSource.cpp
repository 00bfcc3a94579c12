/*
 * Rewrites the text of two GLSL stages line by line with regular expressions; the GLSL itself is
 * not parsed, so anything the patterns cannot read is refused. Make first rules out clashing names
 * and locations, then replaces the per-sprite uniforms of each stage, and last assembles the
 * texts. The values collected from the fragment stage decide which outputs the vertex stage gains,
 * so both stages have to be rewritten before the vertex text is put together. WithPlainLevels is a
 * separate edit of one stage.
 */
#include "engine/graphics/BatchShaderSource.h"

#include <iterator>
#include <regex>
#include <sstream>
#include <vector>

namespace Engine
{

namespace
{
// A declaration has to agree with an entry in both name and type: "uniform vec3 obj_color;" finds
// no entry and is refused.
struct Value
{
    const char* name;
    const char* type;
    const char* expression; // in terms of the instance inputs; null for a uniform the batch sets
};

constexpr Value PlainValues[] = {
    {"MVP", "mat4", "instance_mvp"}, {"obj_color", "vec4", "instance_color"},
    {"white", "vec2", nullptr},      {"black", "vec2", nullptr},
    {"ganma", "float", nullptr},
};
// The two cell corners share one vec4 input, start in xy and end in zw. The levels uniforms are
// not in this table, so an animation stage that still declares one is refused.
constexpr Value AnimatedValues[] = {
    {"MVP", "mat4", "instance_mvp"},
    {"start_pos", "vec2", "instance_cell.xy"},
    {"end_pos", "vec2", "instance_cell.zw"},
    {"inside_color", "vec4", "instance_color"},
};
constexpr const char* Sampler = "texture_sample";

const std::regex& UniformLine()
{
    // Accepts one plain declaration filling its line. "uniform vec4 a, b;", an initial value or an
    // array does not match, and RewriteUniforms then refuses the source. The trailing \s* also
    // takes the carriage return that Lines leaves on text with CRLF line ends.
    static const std::regex pattern(R"(^\s*uniform\s+(\w+)\s+(\w+)\s*;\s*$)");
    return pattern;
}

std::string WithoutLineComment(const std::string& line)
{
    const size_t at = line.find("//");
    return at == std::string::npos ? line : line.substr(0, at);
}

std::vector<std::string> Lines(const std::string& text)
{
    // Empty text gives no lines at all, which Make has to test before it looks at the first one.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// Rewrites the uniform declarations of one stage: the sampler stays, each per-sprite value becomes
/// `replace(value)`; false for anything else. `used` collects the values the stage declared.
template <class Replace>
bool RewriteUniforms(std::vector<std::string>& lines, const Value* values, size_t count,
                     std::vector<const Value*>& used, std::string& problem, Replace replace)
{
    static const std::regex word(R"(\buniform\b)");
    for (std::string& line : lines)
    {
        // The comment is cut for the tests only, so "uniform" in a line comment does not count and
        // a declaration may have a remark behind it.
        const std::string code = WithoutLineComment(line);
        if (!std::regex_search(code, word))
            continue;
        std::smatch match;
        if (!std::regex_match(code, match, UniformLine()))
        {
            problem = "a uniform declaration it cannot read: " + line;
            return false;
        }
        // The match points into code; type and name are copies of their own.
        const std::string type = match[1];
        const std::string name = match[2];
        if (name == Sampler && type == "sampler2D")
            continue;
        const Value* value = nullptr;
        for (size_t i = 0; i < count; ++i)
            if (name == values[i].name && type == values[i].type)
                value = &values[i];
        if (!value)
        {
            problem = "the uniform " + name + ", which a sprite does not set";
            return false;
        }
        if (!value->expression)
            continue; // one value for the whole batch: it stays a uniform
        // Kept in the order of declaration, which is the order in which Make writes the fragment
        // values into the vertex stage.
        used.push_back(value);
        // The whole line goes, with any remark on it. The replacement may itself hold a line
        // break, so from here on an element can be more than one line of GLSL.
        line = replace(*value);
    }
    return true;
}

// The matrix fills four locations, so the test is a range: 3 to 8 are refused, 2 and 9 pass. The
// pattern looks at the number alone, so a vertex output at location 4 is refused too.
bool UsesInstanceLocations(const std::string& source)
{
    static const std::regex location(R"(location\s*=\s*(\d+))");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), location); it != std::sregex_iterator();
         ++it)
    {
        const unsigned long n = std::stoul((*it)[1]);
        if (n >= BatchShaderSource::MatrixLocation && n <= BatchShaderSource::CellLocation)
            return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
} // namespace

void BatchShaderSource::WithPlainLevels(std::string& stage)
{
    // With multiline, ^ matches at the start of each line, and $1 puts the indentation back. Once
    // declared const, the names are no longer uniforms to RewriteUniforms.
    static const std::regex white(R"(^(\s*)uniform\s+vec2\s+white\s*;)", std::regex::multiline);
    static const std::regex black(R"(^(\s*)uniform\s+vec2\s+black\s*;)", std::regex::multiline);
    static const std::regex ganma(R"(^(\s*)uniform\s+float\s+ganma\s*;)", std::regex::multiline);
    stage = std::regex_replace(stage, white, "$1const vec2 white = vec2(1.0, 1.0);");
    stage = std::regex_replace(stage, black, "$1const vec2 black = vec2(0.0, 0.0);");
    stage = std::regex_replace(stage, ganma, "$1const float ganma = 1.0;");
}

bool BatchShaderSource::Make(const std::string& vertex, const std::string& fragment, bool animated,
                             std::string& vertexOut, std::string& fragmentOut, std::string& problem)
{
    const Value* values = animated ? AnimatedValues : PlainValues;
    const size_t count = animated ? std::size(AnimatedValues) : std::size(PlainValues);
    // The prefixes are searched for in the whole text, comments included, because a name of the
    // source's own could collide with the inputs and macros added below.
    for (const std::string* source : {&vertex, &fragment})
        if (source->find("instance_") != std::string::npos || source->find("batch_") != std::string::npos)
        {
            problem = "names of its own that the batch form needs";
            return false;
        }
    if (UsesInstanceLocations(vertex))
    {
        problem = "inputs at the locations the batch form needs";
        return false;
    }
    std::vector<std::string> vertexLines = Lines(vertex);
    std::vector<std::string> fragmentLines = Lines(fragment);
    // rfind at position 0 is a starts-with test. The instance inputs go in at index 1, so #version
    // has to be the very first line; a blank line or comment above it is refused.
    if (vertexLines.empty() || vertexLines[0].rfind("#version", 0) != 0 || fragmentLines.empty() ||
        fragmentLines[0].rfind("#version", 0) != 0)
    {
        problem = "stages that do not start with their #version line";
        return false;
    }
    std::vector<const Value*> inVertex;
    std::vector<const Value*> inFragment;
    // A macro lets the stage's body stay as written. In the vertex stage start_pos becomes
    // (instance_cell.xy), the parentheses keeping start_pos.x valid; in the fragment stage
    // obj_color becomes batch_obj_color, a flat input. If the vertex stage is refused, the
    // fragment stage is not looked at.
    if (!RewriteUniforms(vertexLines, values, count, inVertex, problem,
                         [](const Value& v)
                         { return std::string("#define ") + v.name + " (" + v.expression + ")"; }) ||
        !RewriteUniforms(fragmentLines, values, count, inFragment, problem,
                         [](const Value& v)
                         {
                             return std::string("flat in ") + v.type + " batch_" + v.name + ";\n#define " +
                                    v.name + " batch_" + v.name;
                         }))
        return false;

    // The replacement below renames each match, so there has to be exactly one: none would leave
    // batch_sprite_main undefined, two would define it twice.
    static const std::regex mainFunction(R"(\bvoid\s+main\s*\(\s*\))");
    const std::string joined = Joined(vertexLines);
    if (std::distance(std::sregex_iterator(joined.begin(), joined.end(), mainFunction),
                      std::sregex_iterator()) != 1)
    {
        problem = "a vertex stage without exactly one main function";
        return false;
    }
    std::ostringstream inputs;
    inputs << "layout(location = " << MatrixLocation << ") in mat4 instance_mvp;\n"
           << "layout(location = " << ColorLocation << ") in vec4 instance_color;\n"
           << "layout(location = " << CellLocation << ") in vec4 instance_cell;\n";
    std::ostringstream handOn;
    // Each output repeats the type and name of the fragment input so that the stages link:
    // obj_color gives "flat out vec4 batch_obj_color;" and "batch_obj_color = instance_color;".
    // The expression is used instead of the macro because the vertex stage may not have declared
    // that uniform.
    for (const Value* v : inFragment)
    {
        inputs << "flat out " << v->type << " batch_" << v->name << ";\n";
        handOn << "    batch_" << v->name << " = " << v->expression << ";\n";
    }
    vertexLines.insert(vertexLines.begin() + 1, inputs.str());
    // The sprite's own main is renamed and called from a new one. The values are handed on before
    // the call, so an early return in the sprite's main cannot skip them. Both outputs are first
    // written here, which leaves them untouched when a source is refused.
    vertexOut = std::regex_replace(Joined(vertexLines), mainFunction, "void batch_sprite_main()") +
                "\nvoid main()\n{\n" + handOn.str() + "    batch_sprite_main();\n}\n";
    fragmentOut = Joined(fragmentLines);
    return true;
}

} // namespace Engine

// Every file the engine and the game read goes through one guarded reader, engine/core/RegularFile,
// which reads regular files only, never blocks and caps the size. This check reads every source of
// engine/ and game/ and prints each other way of opening a file for reading (C and C++ streams,
// open(2) for reading, tinyxml2's, stb_image's, libmpg123's and SDL's own file readers); it exits 1
// when there is any, 0 when there is none.
//
// A line that must read otherwise (a signal handler reading /proc, which may not allocate) carries a
// comment "readcheck: allowed" with its reason, on the line itself or the one before.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

struct Rule
{
    const char* what;
    std::regex pattern;
};

const std::string GuardedReader = "engine/core/RegularFile.cpp";
const std::string Allowed = "readcheck: allowed";

// The code of a line, without its // comment or the text of its string literals.
std::string CodeOf(const std::string& line)
{
    std::string code;
    bool inString = false;
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == quote)
            {
                inString = false;
                code += c;
            }
            continue;
        }
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/')
            break;
        if (c == '"' || c == '\'')
        {
            inString = true;
            quote = c;
        }
        code += c;
    }
    return code;
}

bool IncludesTinyxml2(const std::vector<std::string>& lines)
{
    const std::regex include(R"(^\s*#\s*include\s*<tinyxml2)");
    for (const std::string& line : lines)
        if (std::regex_search(line, include))
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::current_path();
    const std::vector<Rule> rules = {
        {"a C++ file stream", std::regex(R"(\b(std::)?(basic_)?(i|w?if|)fstream\b|\bfilebuf\b)")},
        {"a C stream", std::regex(R"(\b(fopen|fopen64|freopen|fdopen|tmpfile)\s*\()")},
        {"open(2) for reading",
         std::regex(R"(\b(open|open64|openat|creat)\s*\((?=.*\bO_(RDONLY|RDWR)\b)(?!.*\bO_DIRECTORY\b))")},
        {"stb_image's file reader",
         std::regex(R"(\bstbi_(load|loadf|load_16|info|is_hdr|is_16_bit)(_from_file)?\s*\()")},
        {"libmpg123's file reader",
         std::regex(R"(\bmpg123_(open|open_fd|open_fixed|open64|open_fd64)\s*\()")},
        {"SDL's file reader",
         std::regex(
             R"(\b(SDL_RWFromFile|SDL_LoadFile|SDL_LoadBMP|SDL_LoadWAV|SDL_GameControllerAddMappingsFromFile)\s*\()")},
        {"OpenAL's file reader", std::regex(R"(\balut\w*File\w*\s*\()")},
    };
    const std::regex tinyxmlLoad(R"(\bLoadFile\s*\()");
    const std::regex ownLoad(R"(XMLSerializer::LoadFile\s*\()");
    size_t files = 0;
    size_t allowed = 0;
    size_t wrong = 0;
    for (const char* top : {"engine", "game"})
    {
        if (!fs::is_directory(root / top))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
        {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            ++files;
            if (file == GuardedReader)
                continue;
            std::vector<std::string> lines;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            // With tinyxml2 in reach, LoadFile may be the library's own reader; elsewhere it can only
            // be XMLSerializer's, which reads through the guarded reader.
            const bool tinyxml2 = IncludesTinyxml2(lines);
            for (size_t i = 0; i < lines.size(); ++i)
            {
                const std::string code = CodeOf(lines[i]);
                if (std::regex_search(code, std::regex(R"(^\s*#\s*include)")))
                    continue;
                const char* found = nullptr;
                for (const Rule& rule : rules)
                    if (std::regex_search(code, rule.pattern))
                    {
                        found = rule.what;
                        break;
                    }
                if (!found && tinyxml2 && std::regex_search(code, tinyxmlLoad) &&
                    !std::regex_search(code, ownLoad))
                    found = "tinyxml2's file reader";
                if (!found)
                    continue;
                if (lines[i].find(Allowed) != std::string::npos ||
                    (i > 0 && lines[i - 1].find(Allowed) != std::string::npos))
                {
                    ++allowed;
                    continue;
                }
                std::printf("%s:%zu: reads a file around the guarded reader (%s): read it with "
                            "Engine::RegularFile::Read\n",
                            file.c_str(), i + 1, found);
                ++wrong;
            }
        }
    }
    std::printf("%zu files checked, %zu reads allowed by a comment, %zu reads around the guarded reader\n",
                files, allowed, wrong);
    return wrong == 0 ? 0 : 1;
}

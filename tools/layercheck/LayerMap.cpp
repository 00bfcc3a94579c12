/*
 * Turns the layers file into a graph and answers questions from it. Read works in stages: it
 * parses the lines, checks that each named use is declared, closes the uses into full reach sets,
 * then checks the order of the lines. The queries only look up what Read stored, so they need it
 * to have run first, and a folder it never saw gets false, an empty list or zero.
 */
#include "LayerMap.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace LayerCheck
{

namespace
{
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}
} // namespace

bool LayerMap::Read(const std::string& path, std::vector<std::string>& problems)
{
    std::ifstream in(path);
    if (!in)
    {
        problems.push_back(path + ": cannot be read");
        return false;
    }
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++lineNumber;
        line = line.substr(0, line.find('#'));
        if (Words(line).empty())
            continue;
        const size_t colon = line.find(':');
        const std::vector<std::string> name = Words(line.substr(0, colon));
        if (colon == std::string::npos || name.size() != 1 || direct.count(name[0]))
        {
            problems.push_back(path + ":" + std::to_string(lineNumber) + ": expected \"folder: dependencies | libraries\"" +
                               " with each folder once");
            continue;
        }
        const std::string rest = line.substr(colon + 1);
        const size_t bar = rest.find('|');
        order.push_back(name[0]);
        direct[name[0]] = Words(rest.substr(0, bar));
        // Without a bar, bar + 1 would wrap round to 0 and the uses would be read again as
        // libraries. A line "a: b | gl" gives the uses {b} and the libraries {gl}.
        const std::vector<std::string> libs = bar == std::string::npos ? std::vector<std::string>{} : Words(rest.substr(bar + 1));
        libraries[name[0]] = {libs.begin(), libs.end()};
    }
    for (const auto& [folder, deps] : direct)
        for (const std::string& dep : deps)
            if (!direct.count(dep))
                problems.push_back(path + ": " + folder + " names " + dep + ", which is not declared");
    // The walk below indexes direct by each use, which would add an undeclared one as an empty
    // folder, so bad input stops here. Entries already in the caller's list count as failures too.
    if (!problems.empty())
        return false;

    // Depth-first closure; a folder met again while still open is a cycle.
    std::map<std::string, int> state; // 0 new, 1 open, 2 done
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        // Stays valid while visit recurses and adds to allowed, since inserting into a map leaves
        // references to its other elements intact.
        std::set<std::string>& reach = allowed[folder];
        reach.insert(folder);
        for (const std::string& dep : direct[folder])
        {
            if (state[dep] == 1)
            {
                problems.push_back(path + ": cycle through " + folder + " and " + dep);
                continue;
            }
            if (state[dep] == 0)
                visit(dep);
            // dep is finished by now, so its set already holds all it reaches and one merge is
            // enough.
            reach.insert(allowed[dep].begin(), allowed[dep].end());
        }
        state[folder] = 2;
    };
    for (const std::string& folder : order)
        if (state[folder] == 0)
            visit(folder);
    // The build makes the libraries in the order of the file, so each use stands on an earlier line.
    std::set<std::string> earlier;
    for (const std::string& folder : order)
    {
        // A folder that uses itself was reported as a cycle above, so it is not reported twice.
        for (const std::string& dep : direct[folder])
            if (!earlier.count(dep) && dep != folder)
                problems.push_back(path + ": " + folder + " uses " + dep +
                                   ", which is declared on a later line");
        earlier.insert(folder);
    }
    return problems.empty();
}

bool LayerMap::MayInclude(const std::string& from, const std::string& to) const
{
    const auto it = allowed.find(from);
    return it != allowed.end() && it->second.count(to) != 0;
}

const std::vector<std::string>& LayerMap::Uses(const std::string& folder) const
{
    static const std::vector<std::string> none;
    const auto it = direct.find(folder);
    return it != direct.end() ? it->second : none;
}

size_t LayerMap::ReachCount(const std::string& folder) const
{
    const auto it = allowed.find(folder);
    // Each set holds the folder itself, which is not counted.
    return it != allowed.end() ? it->second.size() - 1 : 0;
}

bool LayerMap::MayUseLibrary(const std::string& folder, const std::string& library) const
{
    const auto it = libraries.find(folder);
    return it != libraries.end() && it->second.count(library) != 0;
}

} // namespace LayerCheck

/*
 * Renders each recipe from GameSounds to samples and saves it as an MP3, printing its length or
 * the error.
 */
#include "soundgen/GameSounds.h"
#include "soundgen/Mp3Writer.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Writes the game's sound set into the folder given as the only argument (default ./data/Sounds).
int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "./data/Sounds";
    std::error_code code;
    // With an error_code argument, a file system failure here does not throw, so the loop still
    // runs.
    std::filesystem::create_directories(folder, code);
    int failures = 0;
    for (const SoundGen::SoundRecipe& recipe : SoundGen::GameSounds())
    {
        const std::string path = folder + "/" + recipe.fileName;
        const SoundGen::Pcm pcm = recipe.make();
        std::string error;
        if (SoundGen::WriteMp3(pcm, path, error))
            std::printf("%s: %.2f s\n", path.c_str(), pcm.Seconds());
        else
        {
            std::printf("%s: %s\n", path.c_str(), error.c_str());
            // The remaining sounds are still tried; one failure is enough for exit code 1.
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

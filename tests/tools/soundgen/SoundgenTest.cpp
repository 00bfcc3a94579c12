/*
 * Generates the game's sounds again and compares their MP3 encoding with the committed files, then
 * checks that the music depends on its seed and nothing else that varies between calls. Committed
 * files are read relative to the working directory.
 */
#include "soundgen/GameSounds.h"
#include "soundgen/Mp3Writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{

// A missing file gives an empty vector, which then fails the size comparison.
std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The committed sounds are exactly what the generator makes now: nobody edited them by hand and the
// generator was re-run after its last change.
TEST(SoundgenTest, CommittedSoundsMatchTheGenerator)
{
    for (const SoundGen::SoundRecipe& recipe : SoundGen::GameSounds())
    {
        const SoundGen::Pcm pcm = recipe.make();
        EXPECT_GT(pcm.Seconds(), 0.03) << recipe.fileName;
        std::vector<unsigned char> encoded;
        std::string error;
        ASSERT_TRUE(SoundGen::EncodeMp3(pcm, 96, encoded, error)) << recipe.fileName << ": " << error;
        const std::vector<unsigned char> committed = ReadFile("./data/Sounds/" + recipe.fileName);
        // Tells a difference in length apart from one in content alone.
        EXPECT_EQ(committed.size(), encoded.size()) << recipe.fileName;
        EXPECT_TRUE(committed == encoded) << recipe.fileName << " differs: run `make assets`";
    }
}

TEST(SoundgenTest, SamePcmGivesTheSameBytesAndSeedsMatter)
{
    std::vector<unsigned char> first;
    std::vector<unsigned char> second;
    std::vector<unsigned char> other;
    std::string error;
    ASSERT_TRUE(SoundGen::EncodeMp3(SoundGen::Music(3.0, 7), 96, first, error)) << error;
    ASSERT_TRUE(SoundGen::EncodeMp3(SoundGen::Music(3.0, 7), 96, second, error)) << error;
    // Differs from the calls above just in the seed, 8 instead of 7; without it, music that
    // ignored its seed would pass.
    ASSERT_TRUE(SoundGen::EncodeMp3(SoundGen::Music(3.0, 8), 96, other, error)) << error;
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == other);
}

} // namespace

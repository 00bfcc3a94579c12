// The percent beside each volume slider follows the volume the audio manager holds.
#include "MenuTest.h"

#include "engine/audio/AudioManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/resources/Texture.h"
#include "game/frontend/VolumePercent.h"

#include <limits>

using namespace Engine;
using Game::VolumePercent;

namespace Testing
{

// Volumes are rounded to the nearest percent, not cut: 0.004 is 0.4 and gives 0, 0.995 is 99.5 and
// gives 100. Values outside 0 to 1 are held to the ends, and NaN reads as 0.
TEST(VolumePercentValues, TheStoredVolumeReadsAsAWholePercent)
{
    const struct
    {
        float volume;
        int percent;
    } cases[] = {{0.0f, 0}, {0.004f, 0}, {0.333f, 33}, {0.995f, 100}, {1.0f, 100}, {1.1f, 100},
                 {-0.5f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VolumePercent::Percent(c.volume), c.percent) << c.volume;
}

class VolumePercentTest : public MenuTest
{
  protected:
    /// The digits shown, blanks as spaces, then the sign: "42%" reads " 42%".
    std::string Reading(const char* name) const
    {
        const auto* shown = Scene::Instance()->FindObject(std::string("Space_1/") + name)->GetComponent<VolumePercent>();
        std::string text;
        for (const Sprite* glyph : shown->glyphs)
        {
            // A missing glyph and a disabled one both count as a blank, so the text keeps its
            // width.
            if (!glyph || !glyph->IsEnabled())
            {
                text += ' ';
                continue;
            }
            const std::string file = glyph->Texture.lock()->name;
            // The part after the last underscore tells the glyph: a name ending in _4.png leaves
            // 4.png, whose first character is the digit, and Percent.png stands for the sign.
            const std::string stem = file.substr(file.rfind('_') + 1);
            text += stem == "Percent.png" ? "%" : stem.substr(0, 1);
        }
        return text;
    }
};

TEST_F(VolumePercentTest, EachLabelShowsItsOwnVolumeAndFollowsItsChanges)
{
    AudioManager* audio = AudioManager::Instance();
    // 1.1 shows that the label holds to 100 as well, and 0.07 leaves both leading places blank.
    audio->masterVolume = 1.1f;
    audio->sfxVolume = 0.07f;
    LoadScene(Object("Master", 2.5f, 0.0f, 1.0f, 0.4f, "<Game::VolumePercent><ControllingType value=\"1\"/></Game::VolumePercent>") +
              Object("Effects", 2.5f, -1.0f, 1.0f, 0.4f, "<Game::VolumePercent><ControllingType value=\"0\"/></Game::VolumePercent>"));
    Frames(2);
    EXPECT_EQ(Reading("Master"), "100%");
    EXPECT_EQ(Reading("Effects"), "  7%");
    // Only the master volume changes, so the effects label must keep its reading.
    audio->masterVolume = 0.42f;
    Frames(1);
    EXPECT_EQ(Reading("Master"), " 42%");
    EXPECT_EQ(Reading("Effects"), "  7%");
}

} // namespace Testing

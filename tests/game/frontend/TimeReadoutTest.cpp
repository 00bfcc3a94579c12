// A level time as the menus' glyphs show it: minutes, seconds and hundredths, rounded down, the
// unused minute digit blank, nothing past 99:59.99 and nothing below zero.
#include "game/frontend/TimeReadout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Game::TimeReadout;

// The table reaches past the plain cases. 0.999 stays 0:00.99 and a sixtieth of a second, 0.0167,
// reads 0:00.01, so hundredths are cut and not rounded up. 95.25 is 60 + 35.25, hence 1:35.25. A
// huge finite time stops at 99:59.99, while negative, NaN and infinite ones read as zero.
TEST(TimeReadout, ShowsMinutesSecondsAndHundredthsRoundedDown)
{
    const struct
    {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "0:00.00"},
        {0.999f, "0:00.99"},
        {1.0f / 60.0f, "0:00.01"},
        {51.74f, "0:51.74"},
        {59.999f, "0:59.99"},
        {60.0f, "1:00.00"},
        {95.25f, "1:35.25"},
        {612.5f, "10:12.50"},
        {5999.99f, "99:59.99"},
        {1.0e7f, "99:59.99"},
        {-3.0f, "0:00.00"},
        {std::numeric_limits<float>::quiet_NaN(), "0:00.00"},
        {std::numeric_limits<float>::infinity(), "0:00.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeReadout::Text(c.seconds), c.text) << c.seconds << " seconds";
}

TEST(TimeReadout, EveryGlyphHasItsTextureAndTheUnusedMinuteDigitNone)
{
    // 95.25 is 1:35.25, laid out as blank, 1, colon, 3, 5, dot, 2, 5, which puts the colon at
    // place 2 and the dot at place 5.
    const auto glyphs = TimeReadout::Glyphs(95.25f);
    EXPECT_EQ(glyphs[0], TimeReadout::Blank);
    EXPECT_EQ(TimeReadout::Texture(glyphs[0]), nullptr);
    EXPECT_EQ(glyphs[2], TimeReadout::Colon);
    EXPECT_EQ(glyphs[5], TimeReadout::Dot);
    // Starts at 1 because place 0 holds the blank, whose texture is null.
    for (size_t i = 1; i < glyphs.size(); ++i)
        EXPECT_NE(TimeReadout::Texture(glyphs[i]), nullptr) << "glyph " << i;
    EXPECT_STREQ(TimeReadout::Texture(TimeReadout::Colon), "./data/Textures/Menu/Glyph_Colon.png");
    EXPECT_STREQ(TimeReadout::Texture(TimeReadout::Dot), "./data/Textures/Menu/Glyph_Dot.png");
    EXPECT_EQ(TimeReadout::Glyphs(612.5f)[0], 1) << "ten minutes take the second digit";
}

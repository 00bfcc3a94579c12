/*
 * Shared helpers for the platform tests: they drain a backend's message queue and check the OpenGL
 * state a backend leaves behind. Pump runs one begin-and-poll cycle and returns the messages as a
 * vector, which tests compare whole, with PrintTo making a mismatch readable. The GL helpers act
 * on whatever context is current on the calling thread, so a test has to create its window before
 * using them.
 */
#pragma once
#include "engine/platform/IPlatform.h"
#include "engine/platform/PlatformMessage.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <utility>
#include <vector>

namespace Engine
{

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PlatformMessage. The switch back to std::dec keeps the hexadecimal base of the code from
// leaking into the coordinates.
inline void PrintTo(const PlatformMessage& message, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(message.kind) << ", code 0x" << std::hex << message.code << std::dec
         << ", wheel " << message.wheel << ", " << message.x << ", " << message.y << "}";
}

} // namespace Engine

namespace PlatformTestSupport
{

/// One message pump of the backend (one frame's worth of input): every message it hands over, in order.
inline std::vector<Engine::PlatformMessage> Pump(Engine::IPlatform& platform)
{
    std::vector<Engine::PlatformMessage> messages;
    platform.BeginMessagePump();
    Engine::PlatformMessage message;
    while (platform.PollMessage(message))
        messages.push_back(message);
    return messages;
}

// Coordinates count from the lower left corner, as glReadPixels does. The bytes are widened to int
// so that a failed check prints numbers instead of characters.
inline std::array<int, 4> ReadPixel(int x, int y)
{
    std::array<unsigned char, 4> pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

/// The current context is a forward-compatible 3.3 core context in the engine's initial state, and a
/// clear fills a drawable of this size with the engine's pink.
inline void ExpectEngineInitialState(int drawableWidth, int drawableHeight)
{
    // Comes first because glGetError also resets the flag, and the queries below could raise
    // errors of their own.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the error flag is left clean";
    GLint major = 0;
    GLint minor = 0;
    GLint profile = 0;
    GLint flags = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    // Folds the version into one number: 3.3 gives 33 and passes, 4.1 gives 41 and passes, 3.2
    // gives 32 and fails.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_TRUE(flags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT);

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint blendSource = 0;
    GLint blendDestination = 0;
    GLint depthFunction = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSource);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDestination);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    EXPECT_EQ(blendSource, GL_SRC_ALPHA);
    EXPECT_EQ(blendDestination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(depthFunction, GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With the scissor test on, glClear fills just the scissor box. For 1280 by 720 the probes are
    // (640, 360), (0, 0) and (1279, 719), so a box smaller than the drawable shows up at a corner.
    for (const auto& [x, y] : {std::pair{drawableWidth / 2, drawableHeight / 2}, std::pair{0, 0},
                               std::pair{drawableWidth - 1, drawableHeight - 1}})
    {
        const auto pixel = ReadPixel(x, y);
        EXPECT_NEAR(pixel[0], 255, 1) << "at " << x << ", " << y;
        EXPECT_NEAR(pixel[1], 142, 1) << "at " << x << ", " << y;
        EXPECT_NEAR(pixel[2], 198, 1) << "at " << x << ", " << y;
    }
}

} // namespace PlatformTestSupport

#pragma once
#include "engine/serialization/XMLSerializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Testing
{

/// A reading serializer over `text`; a text that does not parse fails the test that gave it.
inline std::unique_ptr<Engine::XMLSerializer> ParseXml(const std::string& text)
{
    auto reader = std::make_unique<Engine::XMLSerializer>(Engine::XMLSerializer::Reading);
    EXPECT_TRUE(reader->LoadText(text.data(), text.size())) << text;
    return reader;
}

} // namespace Testing

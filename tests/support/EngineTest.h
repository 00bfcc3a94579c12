#pragma once
#include <gtest/gtest.h>

#include <string>

namespace Engine
{
class TestPlatform;
}

namespace Testing
{

/// Runs each test in a private copy of the game's data folder (scenes copied, everything else linked),
/// so that files the engine writes ("./data/Scenes/Scene_backup.xml", settings) never collide between
/// tests running side by side, and restores the working directory afterwards.
class ScratchDirectory
{
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    const std::string& Path() const { return path; }
    /// Writes a file relative to the scratch directory and returns its relative path.
    std::string Write(const std::string& relative, const std::string& content) const;
    static std::string Read(const std::string& path);

  private:
    std::string path;
    std::string previous;
};

/// A headless test backend, the factory, scene and logic systems, and a captured console.
class EngineTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;
    Engine::TestPlatform& Platform() const { return *platform; }
    /// Console text written since SetUp.
    std::string Log() const;

    Engine::TestPlatform* platform = nullptr;
    ScratchDirectory* scratch = nullptr;
};

} // namespace Testing

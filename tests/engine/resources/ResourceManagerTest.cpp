/*
 * Exercises the resource manager's cache, its default resources and what a scene change does to
 * both. Resources are held in one table per type, keyed by full path, so most checks load
 * something and then look it up by type and path or compare pointers. The scene tests write a
 * scene file listing resource paths, request it and then load it, which drops what the new scene
 * does not need. Load time is simulated by an importer that moves the test clock, so the count of
 * loading screen frames does not depend on the machine.
 */
#include "support/GLSceneTest.h"
#include "support/TextCount.h"

#include "engine/core/Console.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Scene.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/resources/ResourceReference.h"

#include <memory>

using namespace Engine;

namespace Testing
{

class ResourceManagerTest : public GLSceneTest
{
  protected:
    void SetUp() override
    {
        GLSceneTest::SetUp();
        resources = ResourceManager::Instance();
    }
    ResourceManager* resources = nullptr;
};

TEST_F(ResourceManagerTest, LoadingAPathTwiceImportsItOnce)
{
    const std::string path = SolidTexture("twice", {1, 2, 3, 255});
    const auto first = resources->Load(path);
    const auto second = resources->Load(path);
    ASSERT_NE(first, nullptr);
    // Equal pointers mean the second call returned the cached object; a second import would have
    // made another one.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->name, path);
    EXPECT_EQ(resources->GetResource<Texture>(path), first);
    EXPECT_EQ(resources->GetResource<Mesh>(path), nullptr) << "a lookup sees only the table of its own type";
}

TEST_F(ResourceManagerTest, APngAndAJpgOfOneNameAreTwoTextures)
{
    SolidTexture("same", {9, 9, 9, 255});
    // The first picture is renamed before the second is written, since both calls write
    // ./same.png. That leaves two files that differ only in their extension, so a cache key
    // without it would merge them.
    std::rename("./same.png", "./same.jpg");
    SolidTexture("same", {9, 9, 9, 255});
    const auto png = resources->Load("./same.png");
    const auto jpg = resources->Load("./same.jpg");
    ASSERT_NE(png, nullptr);
    ASSERT_NE(jpg, nullptr);
    EXPECT_NE(png, jpg);
    EXPECT_EQ(resources->cache.at(Texture::typeRecord.name).count("./same.jpg"), 1u);
}

TEST_F(ResourceManagerTest, PathsWithoutAUsableExtensionAreRefusedWithTheirMessages)
{
    Console::BeginCapture();
    EXPECT_EQ(resources->Load(""), nullptr);
    // This is read before the next load, so nothing but the empty path could have written to the
    // log. Captured leaves the capture running; EndCapture closes it.
    EXPECT_EQ(Console::Captured(), "") << "an empty path is refused silently";
    EXPECT_EQ(resources->Load("noextension"), nullptr);
    EXPECT_NE(Console::Captured().find("Trying to load corrupted RESOURCE FILENAME (noextension)."),
              std::string::npos);
    EXPECT_EQ(resources->Load("./data/Textures/Basic"), nullptr);
    EXPECT_NE(Console::EndCapture().find("Failed to load the resource named ./data/Textures/Basic\n"),
              std::string::npos)
        << "the only dot is that of \"./\"";
}

TEST_F(ResourceManagerTest, AProgramWithAMissingStageIsCachedAsNullAndTriedAgain)
{
    scratch->Write("broken.program", "./missing.vertex ./data/Shaders/Texture.fragment");
    Console::BeginCapture();
    EXPECT_EQ(resources->Load("./broken.program"), nullptr);
    // The entry exists but holds null, so finding the key in the table does not prove that the
    // resource is usable.
    EXPECT_EQ(resources->cache.at(ProgramShader::typeRecord.name).count("./broken.program"), 1u);
    EXPECT_EQ(resources->Load("./broken.program"), nullptr);
    // The message appears once per import. Two of them show that a cached null does not count as a
    // hit, so a program can load once its missing stage is there.
    EXPECT_EQ(Occurrences(Console::EndCapture(), "Unable to open the file path provided: ./missing.vertex"),
              2u)
        << "the second load imports again";
}

TEST_F(ResourceManagerTest, ReferencesToMissingFilesTakeTheFirstDefaultOfTheirKind)
{
    struct Case
    {
        const char* kind;
        std::shared_ptr<IResource> resolved;
        std::string expected;
    };
    // The capture has to start before the array, because the Resolve calls run while the array is
    // being filled.
    Console::BeginCapture();
    const Case cases[] = {
        {"texture", ResourceReference::Resolve<Texture>("./data/Textures/Nowhere.png"),
         "./data/Textures/Basic.png"},
        {"program", ResourceReference::Resolve<ProgramShader>("./data/Shaders/Nowhere.program"),
         "./data/Shaders/Basic.program"},
        {"mesh", ResourceReference::Resolve<Mesh>("./data/Meshes/Nowhere.mesh"), "./data/Meshes/Basic.mesh"},
        {"viewport", ResourceReference::Resolve<Viewport>("./data/Viewports/Nowhere.viewport"),
         "./data/Viewports/Main.viewport"},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(c.resolved, nullptr) << c.kind;
        EXPECT_EQ(c.resolved->name, c.expected) << c.kind;
    }
    EXPECT_EQ(ResourceReference::Resolve<Shader>("./data/Shaders/Nowhere.vertex"), nullptr)
        << "a shader stage has no default";
    const std::string log = Console::EndCapture();
    EXPECT_NE(log.find("Mesh not loaded, couldn't open file: ./data/Meshes/Nowhere.mesh"), std::string::npos);
    ASSERT_FALSE(platform->MessageBoxes().empty());
    // The texture is resolved first. Its box still being the last one shows that the program,
    // mesh, viewport and shader resolved after it opened none; the mesh reports to the console
    // instead.
    EXPECT_EQ(platform->MessageBoxes().back().text,
              "Unable to open the file to load the texture. Filename: ./data/Textures/Nowhere.png\n");
    EXPECT_EQ(platform->MessageBoxes().back().caption, "ERROR");
}

TEST_F(ResourceManagerTest, DefaultsAreLoadedInTheirOrder)
{
    // Order matters because defaults are picked by position: the first stands in for a missing
    // resource, and others are asked for by index. The entries are weak, so a default that had
    // been released would give null from lock().
    ASSERT_EQ(resources->DefaultMeshes.size(), 2u);
    EXPECT_EQ(resources->DefaultMeshes[1].lock()->name, "./data/Meshes/Line.mesh");
    ASSERT_EQ(resources->DefaultTextures.size(), 19u);
    EXPECT_EQ(resources->DefaultTextures[18].lock()->name, "./data/Textures/UI/CircleTextureRigid.png");
    ASSERT_EQ(resources->DefaultPrograms.size(), 8u);
    EXPECT_EQ(resources->DefaultPrograms[7].lock()->name, "./data/Shaders/ChainInstanced.program");
    // The list holds resources by their base type, hence the cast before asking for pixels.
    for (const auto& texture : resources->DefaultTextures)
        EXPECT_TRUE(std::static_pointer_cast<Texture>(texture.lock())->HasFilePixels())
            << texture.lock()->name << " is part of the engine's data";
    EXPECT_TRUE(platform->MessageBoxes().empty());
    EXPECT_TRUE(resources->IsDefaultResource("./data/Viewports/Main.viewport"));
}

class SceneResourcesTest : public ResourceManagerTest
{
  protected:
    // Writes a scene with no spaces, just a resource list. Two paths give a Size of 2 followed by
    // Value_0 and Value_1. The paths go into the XML unescaped, so they must not contain quotes,
    // ampersands or angle brackets.
    std::string WriteScene(const std::string& file, const std::vector<std::string>& paths)
    {
        std::string list = "<Size value=\"" + std::to_string(paths.size()) + "\"/>";
        for (size_t i = 0; i < paths.size(); ++i)
            list += "<Value_" + std::to_string(i) + " value=\"" + paths[i] + "\"/>";
        return scratch->Write(file, "<root><Resources><ResourcePaths>" + list +
                                        "</ResourcePaths></Resources><Spaces/></root>");
    }
};

TEST_F(SceneResourcesTest, ASceneChangeKeepsSharedAndDefaultResourcesAndDropsTheRest)
{
    const std::string shared = SolidTexture("shared", {1, 1, 1, 255});
    const std::string firstOnly = SolidTexture("first", {2, 2, 2, 255});
    const std::string secondOnly = SolidTexture("second", {3, 3, 3, 255});
    Scene* scene = Scene::Instance();
    scene->RequestScene(WriteScene("data/Scenes/A.xml", {shared, firstOnly}));
    scene->Load();
    // Holding this pointer keeps the texture alive over the scene change, so a texture loaded anew
    // could not get the same address and pass the comparison below by chance.
    const auto sharedTexture = resources->GetResource<Texture>(shared);
    ASSERT_NE(sharedTexture, nullptr);
    ASSERT_NE(resources->GetResource<Texture>(firstOnly), nullptr);

    scene->RequestScene(WriteScene("data/Scenes/B.xml", {shared, secondOnly}));
    scene->Load();
    EXPECT_EQ(resources->GetResource<Texture>(shared), sharedTexture) << "kept, not loaded again";
    EXPECT_EQ(resources->GetResource<Texture>(firstOnly), nullptr) << "used only by the previous scene";
    EXPECT_NE(resources->GetResource<Texture>(secondOnly), nullptr);
    EXPECT_NE(resources->GetResource<Texture>("./data/Textures/Basic.png"), nullptr) << "a default stays";
    // Neither scene lists this program, so it must be there without being asked for.
    EXPECT_NE(resources->GetResource<ProgramShader>("./data/Shaders/TextureAtlas.program"), nullptr);
}

/// A resource that takes the given time to load, on the test clock.
class SlowResource : public IResource
{
    ENGINE_TYPE(Testing::SlowResource, IResource)
};

// Stands in for a costly import by advancing the test clock instead of sleeping. It never opens
// the path, so the files need not exist. The platform is held by reference and must outlive the
// importer.
class SlowImporter : public IResourceImporter
{
    ENGINE_TYPE(Testing::SlowImporter, IResourceImporter)
  public:
    SlowImporter(TestPlatform& platform, double seconds) : platform(platform), seconds(seconds) {}
    IResource* Import(const std::string&) override
    {
        platform.Advance(seconds);
        // The importer keeps no pointer to the new object, so its ownership goes to the caller.
        return new SlowResource();
    }
    std::string GetResourceType() const override { return SlowResource::typeRecord.name; }
    TestPlatform& platform;
    double seconds;
};

TEST_F(SceneResourcesTest, TheLoadingScreenDrawsWhileResourcesLoadAtMostOncePerRefresh)
{
    struct Case
    {
        double secondsPerResource;
        uint64_t frames;
    };
    // Every case loads ten resources. At 0.02 s each, a frame is drawn for each one; at 0.005 s,
    // 0.05 s in all, there are just three; with no time passing, one frame is still drawn.
    const Case cases[] = {{0.02, 10}, {0.005, 3}, {0.0, 1}};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Registered again in each pass so that the importer carries that case's load time.
        resources->RegisterImporter(".slow",
                                    std::make_unique<SlowImporter>(*platform, cases[i].secondsPerResource));
        std::vector<std::string> paths;
        // The case number is part of the name, as in ./case1_3.slow, so that no path was loaded by
        // an earlier case. A cached resource would not be imported and would take no time.
        for (int r = 0; r < 10; ++r)
            paths.push_back("./case" + std::to_string(i) + "_" + std::to_string(r) + ".slow");
        // The counter runs on across the cases, so only the difference belongs to this load.
        const uint64_t before = GraphicsManager::Instance()->FramesDrawn();
        Scene::Instance()->RequestScene(
            WriteScene("data/Scenes/Loading" + std::to_string(i) + ".xml", paths));
        Scene::Instance()->Load();
        EXPECT_EQ(GraphicsManager::Instance()->FramesDrawn() - before, cases[i].frames)
            << cases[i].secondsPerResource << " s per resource";
        EXPECT_FALSE(Scene::Instance()->loadingScreen.IsActive()) << "torn down after the load";
        EXPECT_EQ(Scene::Instance()->FindSpace("Loading_space"), nullptr);
    }
    // The picture is for looking at; no check reads it.
    SaveWindowPng("/tmp/oremba_loading.png");
    // Two points close to opposite corners and the one halfway between them. Each must differ from
    // black by more than the tolerance of 8.
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{955, 535}, std::pair{480, 270}})
        EXPECT_FALSE(PixelNear(WindowPixel(x, y), {0, 0, 0, 255}, 8))
            << "the background covers " << x << ", " << y;
    EXPECT_TRUE(platform->MessageBoxes().empty()) << "the loading screen's pictures are part of the data";
}

} // namespace Testing

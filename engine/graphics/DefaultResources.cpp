/*
 * Fills the resource manager's three default lists from fixed path tables. Load empties the lists
 * and then loads meshes, textures and programs in table order, so positions in the lists follow
 * positions in the tables. QuadMeshPath depends on the same order.
 */
#include "engine/graphics/DefaultResources.h"

#include "engine/resources/ResourceManager.h"

namespace Engine
{

namespace
{
// The first entry is what QuadMeshPath returns, so a new mesh belongs after it; putting one in
// front would change the quad for its callers.
constexpr const char* DefaultMeshPaths[] = {"./data/Meshes/Basic.mesh", "./data/Meshes/Line.mesh"};
constexpr const char* DefaultTexturePaths[] = {
    "./data/Textures/Basic.png",
    "./data/Textures/UI/UI_Rigid.png",
    "./data/Textures/UI/UI_Bouncy.png",
    "./data/Textures/UI/UI_Chain.png",
    "./data/Textures/UI/UI_Cross.png",
    "./data/Textures/UI/UI_RigidClick.png",
    "./data/Textures/UI/UI_BouncyClick.png",
    "./data/Textures/UI/UI_ChainClick.png",
    "./data/Textures/UI/UI_CrossClick.png",
    "./data/Textures/UI/FX_RigidLine.png",
    "./data/Textures/UI/FX_BouncyLine.png",
    "./data/Textures/UI/FX_ChainLine.png",
    "./data/Textures/UI/FX_RigidLineActivated.png",
    "./data/Textures/UI/FX_BouncyLineActivated.png",
    "./data/Textures/UI/FX_ChainLineActivated.png",
    "./data/Textures/UI/FX_RigidLineContourADD.png",
    "./data/Textures/UI/FX_BouncyLineContourADD.png",
    "./data/Textures/UI/FX_ChainLine_ContourAdd.png",
    "./data/Textures/UI/CircleTextureRigid.png",
};
constexpr const char* DefaultProgramPaths[] = {
    "./data/Shaders/Basic.program",
    "./data/Shaders/Texture.program",
    "./data/Shaders/Texture_modulation.program",
    "./data/Shaders/TextureAtlas.program",
    "./data/Shaders/Particles.program",
    "./data/Shaders/MultiMesh.program",
    "./data/Shaders/MultiMeshGlow.program",
    "./data/Shaders/ChainInstanced.program",
};
} // namespace

const char* DefaultResources::QuadMeshPath()
{
    return DefaultMeshPaths[0];
}

// All three lists are emptied first, so calling this again does not append duplicates. Each path
// adds exactly one entry, whatever Load returns for it, which gives 2 meshes, 19 textures and 8
// programs; a caller using an index can rely on it matching the table.
void DefaultResources::Load()
{
    ResourceManager* resources = ResourceManager::Instance();
    resources->DefaultMeshes.clear();
    resources->DefaultTextures.clear();
    resources->DefaultPrograms.clear();
    for (const char* path : DefaultMeshPaths)
        resources->DefaultMeshes.push_back(resources->Load(path));
    for (const char* path : DefaultTexturePaths)
        resources->DefaultTextures.push_back(resources->Load(path));
    for (const char* path : DefaultProgramPaths)
        resources->DefaultPrograms.push_back(resources->Load(path));
}

} // namespace Engine

#pragma once

namespace Engine
{

/// The meshes, textures and programs the resource manager holds as its defaults while graphics is
/// up (what a renderer without its own falls back on), loaded in one known order.
class DefaultResources
{
  public:
    /// Replaces the resource manager's default lists with freshly loaded ones.
    static void Load();
    /// The unit quad mesh, the first default mesh.
    static const char* QuadMeshPath();
};

} // namespace Engine

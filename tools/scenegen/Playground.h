#pragma once

namespace SceneGen
{

/// Fills the scene with the playground: a dusk backdrop, the ground and two posts, crates and a disc
/// that fall and settle, the running feathered character, and a fountain of glowing particles.
void BuildPlayground();

} // namespace SceneGen

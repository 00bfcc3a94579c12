#pragma once

#include <array>
#include <cstddef>

namespace Engine
{

/// The sprite batch's vertex-array object and its instance storage, one buffer per frame in flight:
/// a frame writes only into storage whose last frame the GPU has finished with (its fence), so
/// nothing is reallocated or waited for. Buffers grow geometrically and are reused frame to frame.
class InstanceStorage
{
  public:
    InstanceStorage() = default;
    ~InstanceStorage();
    InstanceStorage(const InstanceStorage&) = delete;
    InstanceStorage& operator=(const InstanceStorage&) = delete;

    /// Moves on to the next frame's storage, written from its start.
    void BeginFrame();
    /// Fences the frame's storage when anything was written into it.
    void EndFrame();
    /// Writes `bytes` of instances after what the frame wrote so far and returns the byte offset they
    /// start at. Leaves the frame's buffer bound as the array buffer.
    size_t Upload(const void* data, size_t bytes);
    /// The frame's buffer and the batch's vertex-array object (0 until the first upload).
    unsigned Buffer() const { return storage[current].buffer; }
    unsigned VertexArray() const { return vertexArray; }
    /// Releases the GL objects while the context is current.
    void Release();

  private:
    struct Storage
    {
        unsigned buffer = 0;
        size_t capacity = 0;
        void* fence = nullptr; // GLsync of the last frame that drew from it
    };
    unsigned vertexArray = 0;
    std::array<Storage, 3> storage{};
    size_t current = 0;
    size_t used = 0;
};

} // namespace Engine

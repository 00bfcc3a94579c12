/*
 * Streams instance data to the GPU through a ring of three buffers, so that writing one frame need
 * not disturb what earlier frames still draw from. Each frame runs BeginFrame, then the Upload
 * calls, then EndFrame: the fence EndFrame leaves on a slot is what BeginFrame waits for when the
 * ring returns to it. That wait is what allows Upload to map its range without synchronising.
 */
#include "engine/graphics/InstanceStorage.h"

#include "engine/resources/GLContext.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstring>

namespace Engine
{

namespace
{
constexpr size_t SmallestBuffer = 64 * 1024;
} // namespace

InstanceStorage::~InstanceStorage()
{
    Release();
}

void InstanceStorage::Release()
{
    // Without a context the GL names are only dropped, since no GL call can be made; clearing the
    // fields also makes a second Release harmless.
    if (GLContext::Available())
    {
        for (Storage& slot : storage)
        {
            if (slot.buffer != 0)
                glDeleteBuffers(1, &slot.buffer);
            if (slot.fence)
                glDeleteSync(static_cast<GLsync>(slot.fence));
        }
        if (vertexArray != 0)
            glDeleteVertexArrays(1, &vertexArray);
    }
    storage = {};
    vertexArray = 0;
    used = 0;
}

void InstanceStorage::EndFrame()
{
    Storage& slot = storage[current];
    if (used == 0 || !GLContext::Available())
        return;
    if (slot.fence)
        glDeleteSync(static_cast<GLsync>(slot.fence));
    slot.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void InstanceStorage::BeginFrame()
{
    used = 0;
    current = (current + 1) % storage.size();
    Storage& slot = storage[current];
    if (slot.fence)
    {
        // The flush bit sends the fence itself to the GPU, without which the wait might never end;
        // the timeout is in nanoseconds, so one second at most.
        const GLenum waited =
            glClientWaitSync(static_cast<GLsync>(slot.fence), GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
        glDeleteSync(static_cast<GLsync>(slot.fence));
        slot.fence = nullptr;
        if (waited != GL_ALREADY_SIGNALED && waited != GL_CONDITION_SATISFIED && slot.buffer != 0)
        {
            // Not known to be done with: fresh storage instead, the old one stays with its draws.
            glBindBuffer(GL_ARRAY_BUFFER, slot.buffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(slot.capacity), nullptr, GL_STREAM_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
    }
}

size_t InstanceStorage::Upload(const void* data, size_t bytes)
{
    if (vertexArray == 0)
        glGenVertexArrays(1, &vertexArray);
    Storage& slot = storage[current];
    if (slot.buffer == 0)
        glGenBuffers(1, &slot.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, slot.buffer);
    if (used + bytes > slot.capacity)
    {
        // Grown geometrically; the draws already made this frame keep reading the storage they had.
        size_t grown = std::max(slot.capacity, SmallestBuffer);
        // With 65536 bytes of capacity, 60000 used and 10000 more to write, this doubles once to
        // 131072, and the write lands at offset 0 of the new storage.
        while (grown < used + bytes)
            grown *= 2;
        slot.capacity = grown;
        used = 0;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(slot.capacity), nullptr, GL_STREAM_DRAW);
    }
    const size_t firstByte = used;
    // Unsynchronised mapping holds because the range starts at `used`, past everything written to
    // this storage during the frame.
    void* target =
        glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(used), static_cast<GLsizeiptr>(bytes),
                         GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (target)
    {
        std::memcpy(target, data, bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    else
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(used), static_cast<GLsizeiptr>(bytes), data);
    // Attribute offsets stay aligned to a float.
    used += bytes;
    return firstByte;
}

} // namespace Engine

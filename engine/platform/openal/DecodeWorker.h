#pragma once
#include "engine/platform/openal/DecodedSound.h"
#include "engine/platform/openal/Mp3Decoder.h"

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine
{

/// A background thread that decodes long sounds ahead of their voices, a slice of each pending sound
/// in turn, so that no frame waits on a whole file. Owns the decoders handed to it; the thread starts
/// with the first job and is joined by the destructor.
class DecodeWorker
{
  public:
    DecodeWorker() = default;
    ~DecodeWorker();
    DecodeWorker(const DecodeWorker&) = delete;
    DecodeWorker& operator=(const DecodeWorker&) = delete;

    /// Decodes the rest of `decoder` into `target`, then finishes it. A cancelled target is dropped.
    void Add(std::unique_ptr<Mp3Decoder> decoder, std::shared_ptr<DecodedSound> target, int64_t maxFrames);

  private:
    struct Job
    {
        std::unique_ptr<Mp3Decoder> decoder;
        std::shared_ptr<DecodedSound> target;
        int64_t maxFrames = 0;
        int64_t decoded = 0;
    };

    void Run();
    static bool DecodeSlice(Job& job, std::vector<int16_t>& slice);

    std::mutex mutex;
    std::condition_variable wake;
    std::list<Job> jobs;
    bool stopping = false;
    std::thread thread;
};

} // namespace Engine

#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/types.h>

typedef struct mpg123_handle_struct mpg123_handle;

namespace Engine
{

/// Decodes one ".mp3" file to mono signed 16-bit samples (stereo is mixed down) with gapless
/// trimming. Owns its libmpg123 handle. May be moved to another thread, used by one at a time.
class Mp3Decoder
{
  public:
    Mp3Decoder() = default;
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    /// Reads the whole file (through the guarded reader) and decodes its first frame. False, with the reason
    /// in `error`, when the file is missing, empty, does not start with an MPEG audio frame or holds no
    /// decodable frame.
    bool Open(const std::string& path, std::string& error);
    /// Decodes up to `frames` samples into `out`; fewer only at the end of the stream or on a
    /// decoding error (then Failed() turns true). Zero when there is nothing more.
    size_t Read(int16_t* out, size_t frames);

    long SampleRate() const { return sampleRate; }
    /// Sample count the file announces (exact with an encoder's info frame), or -1 when unknown.
    int64_t AnnouncedLength() const { return announcedLength; }
    bool Failed() const { return failed; }
    /// The library's text for the decoding error that stopped Read.
    const std::string& FailureText() const { return failureText; }

    /// Larger than any sound of the game.
    static constexpr long long MaxFileBytes = 64ll * 1024 * 1024;

  private:
    // libmpg123's reading callbacks, over `bytes`.
    static ssize_t ReadBytes(void* decoder, void* out, size_t count);
    static off_t SeekBytes(void* decoder, off_t offset, int whence);

    std::string bytes;
    size_t position = 0;
    mpg123_handle* handle = nullptr;
    long sampleRate = 0;
    int64_t announcedLength = -1;
    bool finished = false;
    bool failed = false;
    std::string failureText;
};

} // namespace Engine

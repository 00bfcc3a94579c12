#include "engine/platform/openal/Mp3Decoder.h"
#include "engine/core/RegularFile.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace Engine
{

namespace
{

void InitializeLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// A real MPEG audio frame header: 11 sync bits, a known version and layer, a bit rate index that is
// neither "free" nor the forbidden value, and a defined sample rate.
bool IsFrameHeader(const unsigned char* b)
{
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
        return false;
    const int version = (b[1] >> 3) & 3;
    const int layer = (b[1] >> 1) & 3;
    const int bitrate = b[2] >> 4;
    const int rate = (b[2] >> 2) & 3;
    return version != 1 && layer != 0 && bitrate != 0 && bitrate != 15 && rate != 3;
}

// libmpg123 hunts through any bytes for something that looks like audio, so a picture renamed to
// ".mp3" could decode as noise. The file must therefore start with an ID3v2 tag or a frame header
// right away.
std::string CheckStart(const std::string& bytes)
{
    if (bytes.empty())
        return "is empty";
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t frameAt = 0;
    if (bytes.size() >= 10 && head[0] == 'I' && head[1] == 'D' && head[2] == '3')
    {
        if ((head[6] | head[7] | head[8] | head[9]) & 0x80)
            return "has a broken ID3 tag";
        const size_t tagSize =
            (size_t(head[6]) << 21) | (size_t(head[7]) << 14) | (size_t(head[8]) << 7) | head[9];
        frameAt = 10 + tagSize + ((head[5] & 0x10) ? 10 : 0);
        if (bytes.size() < frameAt + 4)
            return "holds no audio after its ID3 tag";
    }
    else if (bytes.size() < 4)
        return "is too short to be an MP3 file";
    if (!IsFrameHeader(head + frameAt))
        return "is not an MP3 file";
    return {};
}

} // namespace

Mp3Decoder::~Mp3Decoder()
{
    if (handle)
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
}

ssize_t Mp3Decoder::ReadBytes(void* decoder, void* out, size_t count)
{
    auto* self = static_cast<Mp3Decoder*>(decoder);
    const size_t n = std::min(count, self->bytes.size() - self->position);
    std::memcpy(out, self->bytes.data() + self->position, n);
    self->position += n;
    return static_cast<ssize_t>(n);
}

off_t Mp3Decoder::SeekBytes(void* decoder, off_t offset, int whence)
{
    auto* self = static_cast<Mp3Decoder*>(decoder);
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off_t>(self->position)
                       : whence == SEEK_END ? static_cast<off_t>(self->bytes.size())
                                            : -1;
    if (base < 0 || offset < -base || offset > static_cast<off_t>(self->bytes.size()) - base)
        return -1;
    self->position = static_cast<size_t>(base + offset);
    return static_cast<off_t>(self->position);
}

bool Mp3Decoder::Open(const std::string& path, std::string& error)
{
    std::string problem;
    if (!RegularFile::Read(path, bytes, problem, MaxFileBytes))
    {
        error = problem;
        return false;
    }
    position = 0;
    error = CheckStart(bytes);
    if (!error.empty())
        return false;
    InitializeLibrary();
    int result = MPG123_OK;
    handle = mpg123_new(nullptr, &result);
    if (!handle)
    {
        error = std::string("cannot be decoded: ") + mpg123_plain_strerror(result);
        return false;
    }
    // Quiet (diagnostics are ours), gapless (loops join without the encoder's padding), no resync
    // past damage and no format change mid-stream (a glued-on second file ends the sound instead).
    mpg123_param(handle, MPG123_FLAGS,
                 MPG123_QUIET | MPG123_GAPLESS | MPG123_MONO_MIX | MPG123_NO_FRANKENSTEIN, 0);
    mpg123_param(handle, MPG123_RESYNC_LIMIT, 2048, 0);
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO, MPG123_ENC_SIGNED_16);

    // The decoder reads the bytes read above, never the file itself: what was checked is what plays.
    if (mpg123_replace_reader_handle(handle, ReadBytes, SeekBytes, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle, this) != MPG123_OK)
    {
        error = std::string("cannot be decoded: ") + mpg123_strerror(handle);
        return false;
    }
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle, &sampleRate, &channels, &encoding) != MPG123_OK || sampleRate <= 0 ||
        channels != 1 || encoding != MPG123_ENC_SIGNED_16)
    {
        error = "holds no decodable MP3 frame";
        return false;
    }
    const off_t length = mpg123_length(handle);
    announcedLength = length > 0 ? int64_t(length) : -1;
    return true;
}

size_t Mp3Decoder::Read(int16_t* out, size_t frames)
{
    size_t total = 0;
    while (handle && !finished && total < frames)
    {
        size_t bytes = 0;
        const int result = mpg123_read(handle, reinterpret_cast<unsigned char*>(out + total),
                                       (frames - total) * sizeof(int16_t), &bytes);
        total += bytes / sizeof(int16_t);
        if (result == MPG123_DONE)
            finished = true;
        else if (result == MPG123_NEW_FORMAT)
        {
            // Voices play at one rate: a later part at another rate ends the sound.
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate != sampleRate)
                finished = true;
        }
        else if (result != MPG123_OK)
        {
            finished = true;
            failed = true;
            failureText = mpg123_strerror(handle);
        }
        else if (bytes == 0)
            finished = true;
    }
    return total;
}

} // namespace Engine

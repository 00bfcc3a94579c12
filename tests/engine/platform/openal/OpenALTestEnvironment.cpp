#include "support/WaveCapture.h"

// OpenAL Soft reads its configuration at the first device open of the process: every audio test
// process mixes into a wave file of its own from the start.
namespace
{
const bool configured = (Testing::WaveCapture::Configure(), true);
}

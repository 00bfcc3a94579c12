#include "support/WaveCapture.h"

// OpenAL Soft reads its configuration at the first device open of the process: every test process of
// the front end mixes into a wave file of its own from the start, so that the volume slider can be heard.
namespace
{
const bool configured = (Testing::WaveCapture::Configure(), true);
}

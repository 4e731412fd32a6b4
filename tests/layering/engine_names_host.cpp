// Must not compile: the engine knows nothing of the host binding.
#include "host/audio_effect.h"

#pragma once
// The type of a user signal unit (SoundEngine::DSP_Create), on its own so that callers of the
// engine see nothing of the mixer's insides.

namespace snd {

// Signal-unit callback: (dry mix as interleaved 16-bit stereo, processed buffer, frames, userdata);
// returns the buffer the next unit gets (interleaved 16-bit stereo, at least `frames` frames).
// Called on the mixing thread: it must not lock, allocate or block.
using DspCallback = void* (*)(void* dryBuffer, void* processedBuffer, int frames, void* userData);

}  // namespace snd

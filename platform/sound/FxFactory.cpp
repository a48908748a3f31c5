#include "platform/sound/ChannelEffect.h"

namespace snd {

// The effect implementations are not built yet: every type is unknown.
std::unique_ptr<ChannelEffect> createChannelEffect(int) { return nullptr; }

}  // namespace snd

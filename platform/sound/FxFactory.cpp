#include "platform/sound/ChannelEffect.h"
#include "platform/sound/FxParamEq.h"

namespace snd {

std::unique_ptr<ChannelEffect> createChannelEffect(int type) {
    switch (type) {
        case kFxParamEq:
            return std::make_unique<FxParamEq>();
        default:
            return nullptr;
    }
}

}  // namespace snd

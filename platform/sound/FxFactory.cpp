/*
 * Turns an effect type number into a newly made channel effect of the matching kind, owned by the
 * caller through the returned pointer.
 */
#include "platform/sound/ChannelEffect.h"
#include "platform/sound/FxEcho.h"
#include "platform/sound/FxFlanger.h"
#include "platform/sound/FxParamEq.h"
#include "platform/sound/FxReverb.h"

namespace snd {

std::unique_ptr<ChannelEffect> createChannelEffect(int type) {
    switch (type) {
        case kFxParamEq:
            return std::make_unique<FxParamEq>();
        case kFxFlanger:
            return std::make_unique<FxFlanger>();
        case kFxEcho:
            return std::make_unique<FxEcho>();
        case kFxReverb:
            return std::make_unique<FxReverb>();
        default:
            // Any other type number gives no effect, so callers must check for null before
            // preparing or processing it.
            return nullptr;
    }
}

}  // namespace snd

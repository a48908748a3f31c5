/*
 * Checks that createChannelEffect builds the four named effect types and returns null for other
 * type numbers.
 */
#include <gtest/gtest.h>

#include "platform/sound/ChannelEffect.h"

TEST(FxFactory, MakesTheEffectTypesItHasAndNothingElse) {
    for (int type : {snd::kFxEcho, snd::kFxFlanger, snd::kFxParamEq, snd::kFxReverb})
        EXPECT_NE(snd::createChannelEffect(type), nullptr) << type;
    for (int type : {-1, 0, 1, 2, 5, 6, 9, 100}) EXPECT_EQ(snd::createChannelEffect(type), nullptr) << type;
}

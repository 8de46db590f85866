/*
 * Checks the parsing of advert profiles from key=value text: good pairs fill the fields, while a
 * bad one yields no profile and an error quoting it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/adnetwork/AdProfile.h"

using adnet::AdProfile;

TEST(AdProfileTest, ReadsPairsAcrossCommasAndLines) {
    std::string error;
    auto profile = AdProfile::Parse(
        "fill=0.5, latency=250\n# a comment\nfail=0.1,seed=7\n"
        "duration=3,consent=required",
        error);
    ASSERT_TRUE(profile) << error;
    EXPECT_DOUBLE_EQ(profile->fillRate, 0.5);
    EXPECT_EQ(profile->latencyMs, 250);
    EXPECT_DOUBLE_EQ(profile->showFailRate, 0.1);
    EXPECT_EQ(profile->seed, 7u);
    EXPECT_FLOAT_EQ(profile->adSeconds, 3.0f);
    EXPECT_TRUE(profile->consentRequired);
}

TEST(AdProfileTest, BadPairsAreRefusedNamingThePair) {
    // Covers values out of range, text that is no number, a fractional seed, an unknown key and a
    // missing value. A nan needs care: it compares false with every bound, so a plain range check
    // can let it through.
    const std::vector<std::string> bad = {"fill=2",     "fill=x",       "latency=-1",
                                          "seed=1.5",   "colour=red",   "fill",
                                          "consent=no", "duration=1e9", "fail=nan"};
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(AdProfile::Parse(text, error));
        EXPECT_NE(error.find(text), std::string::npos) << error;
    }
}

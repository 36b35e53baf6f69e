/*
 * Feeds values of --level to app::ParseOptions and checks the mode and location they give, or that
 * the refusal names the option.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace {

struct LevelCase {
    std::string value;
    bool accepted;
    int mode;
    int location;
};

TEST(AppOptions, LevelTakesAModeAndAnOptionalLocation) {
    // A mode alone gets location 1. Mode 10 passes and 11 does not, location 0 is refused, and a
    // comma needs a number after it. For refused rows the mode and location are not compared.
    const LevelCase cases[] = {
        {"0", true, 0, 1},     {"10", true, 10, 1},  {"6,4", true, 6, 4}, {"11", false, -1, 1},
        {"-1", false, -1, 1},  {"2,0", false, -1, 1}, {"x", false, -1, 1}, {"3,", false, -1, 1},
    };
    for (const LevelCase& c : cases) {
        std::string error;
        const auto options = app::ParseOptions({"--level", c.value}, &error);
        EXPECT_EQ(options.has_value(), c.accepted) << c.value;
        if (options) {
            EXPECT_EQ(options->levelMode, c.mode) << c.value;
            EXPECT_EQ(options->levelLocation, c.location) << c.value;
        } else {
            EXPECT_NE(error.find("--level"), std::string::npos) << error;
        }
    }
    EXPECT_EQ(app::ParseOptions({}, nullptr)->levelMode, -1) << "the game's own start by default";
}

}  // namespace

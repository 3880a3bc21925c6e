#include <gtest/gtest.h>

#include <future>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "shell/startfiles.h"

namespace GAME_TEST_FILE {

namespace {

// Where no thread can be had, the launch has already taken the work it was handed (as
// std::async moves it into its state before the thread is made); the deferred reading must
// still find the whole work.
TEST(StartFiles, WithoutAThreadTheWholeWorkRunsAtTheTake)
{
    std::vector<std::launch> tried;
    const auto nothread = [&tried](std::launch policy, auto&& run) {
        tried.push_back(policy);
        auto taken = std::forward<decltype(run)>(run);
        if (policy == std::launch::async)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::async(policy, std::move(taken));
    };
    const std::vector<std::string> paths = {"images/a.tga", "images/b.tga"};
    std::future<std::string> read = startreading(
        [folder = std::string("game"), paths] { return folder + ":" + std::to_string(paths.size()); }, nothread);
    EXPECT_EQ(tried, (std::vector<std::launch>{std::launch::async, std::launch::deferred}));
    EXPECT_EQ(read.get(), "game:2");
}

} // namespace

} // namespace GAME_TEST_FILE

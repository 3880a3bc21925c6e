// Bakes the play tests' starting game folder once for a whole test run: every play test is a
// process of its own and would otherwise bake the sample levels' grids again.

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/headless/headless.h"
#include "tests/common/playtest.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    platform::headless::reset();
    testsupport::opengamewindow(800, 600);
    // The support's checks report outside any test here.
    const auto failed = [] { return testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(); };
    const bool written = !failed() && testsupport::writeplayfiles(argv[1]) && !failed();
    testsupport::closegamewindow();
    if (!written)
        std::fprintf(stderr, "cannot write the play files into %s\n", argv[1]);
    return written ? 0 : 1;
}

/*
 * Checks a vector wrapper whose copies share one list until one of them writes. A writer whose
 * list is still read by another copy first gets a list of its own; a sole holder writes in place.
 * The tests tell shares, which asks whether two holders have one list in common, from ==, which
 * compares content.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/sharedvector.h"

namespace GAME_TEST_FILE {

namespace {

TEST(SharedVector, CopiesReadOneListUntilOneWrites)
{
    CSharedVector<int> a = std::vector<int>{1, 2, 3};
    const CSharedVector<int> b = a;
    CSharedVector<int> c = b;
    EXPECT_TRUE(a.shares(b));
    EXPECT_TRUE(c.shares(a));
    EXPECT_EQ(&a.get(), &b.get());

    c.edit()[1] = 20;
    EXPECT_FALSE(c.shares(a));
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(b, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(c, (std::vector<int>{1, 20, 3}));
    EXPECT_TRUE(a.shares(b)) << "the others still share";

    // A list no other copy reads is written in place.
    const std::vector<int>* own = &c.get();
    c.push_back(4);
    c.edit()[0] = 10;
    // This compares the address of the vector object, not of its elements, which push_back may
    // still move.
    EXPECT_EQ(&c.get(), own);
    EXPECT_EQ(c, (std::vector<int>{10, 20, 3, 4}));
    // Although c has left, a and b still share, so this write must separate them too.
    a.edit()[0] = 7;
    EXPECT_EQ(b, (std::vector<int>{1, 2, 3}));
}

TEST(SharedVector, EveryWriterLeavesTheOtherCopiesAsTheyWere)
{
    // Lambdas that capture nothing convert to plain function pointers, so one table can hold every
    // kind of write.
    struct Case {
        const char* what;
        void (*write)(CSharedVector<int>&);
        std::vector<int> after;
    };
    const Case cases[] = {
        {"push_back", [](CSharedVector<int>& v) { v.push_back(9); }, {1, 2, 9}},
        {"emplace_back", [](CSharedVector<int>& v) { v.emplace_back(8); }, {1, 2, 8}},
        {"resize", [](CSharedVector<int>& v) { v.resize(1); }, {1}},
        {"reserve", [](CSharedVector<int>& v) { v.reserve(100); }, {1, 2}},
        {"clear", [](CSharedVector<int>& v) { v.clear(); }, {}},
        {"assign", [](CSharedVector<int>& v) { v = std::vector<int>{5}; }, {5}},
        {"edit", [](CSharedVector<int>& v) { v.edit().back() = 6; }, {1, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays alive during the write, so the copy is never the sole holder when it is changed.
        const CSharedVector<int> original = std::vector<int>{1, 2};
        CSharedVector<int> copy = original;
        c.write(copy);
        EXPECT_EQ(original, (std::vector<int>{1, 2}));
        EXPECT_EQ(copy, c.after);
        EXPECT_EQ(copy.size(), c.after.size());
    }
}

TEST(SharedVector, EqualityIsByContentAndAnEmptyListReadsAsEmpty)
{
    const CSharedVector<int> none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.begin(), none.end());
    EXPECT_EQ(none, CSharedVector<int>(std::vector<int>{}));
    EXPECT_FALSE(none.shares(none)) << "nothing to share";

    const CSharedVector<int> a = std::vector<int>{4, 5};
    const CSharedVector<int> b = std::vector<int>{4, 5};
    EXPECT_FALSE(a.shares(b));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, CSharedVector<int>(std::vector<int>{4}));

    CSharedVector<int> grown;
    grown.push_back(3);
    EXPECT_EQ(grown.back(), 3);
    EXPECT_EQ(none.size(), 0u) << "writing one empty list leaves the others empty";

    CSharedVector<int> moved = std::move(grown);
    EXPECT_EQ(moved, (std::vector<int>{3}));
    EXPECT_TRUE(grown.empty()) << "a list moved away is not read through its old holder";
    // Writing through the new holder must not reach the old one.
    moved.edit()[0] = 4;
    EXPECT_TRUE(grown.empty());
    // A holder that was moved from can take a list again.
    grown = std::move(moved);
    EXPECT_EQ(grown, (std::vector<int>{4}));
    EXPECT_TRUE(moved.empty());
}

}  // namespace

} // namespace GAME_TEST_FILE

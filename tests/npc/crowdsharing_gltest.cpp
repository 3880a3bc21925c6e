/*
 * Plays the same town twice from one random seed, once with civilians that read shared lists and
 * once with the lists made separate after every frame, and requires equal results. Each frame
 * boils a civilian down to one 64-bit hash, so a run is a table of hashes by frame and civilian.
 * The sharing check compares neighbours in the civilian list, to show that the first run did share
 * and that the second did not.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "base/random.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::PlayTest;

// FNV-1a over the bytes of what a frame left in a civilian: his place, every bone's pose,
// his skinned vertices and the lit arrays he is drawn from.
class Digest {
public:
    template <class T>
    void add(const T& value)
    {
        // The bytes themselves are hashed, so 0.0 and -0.0 count as different. The product wraps
        // modulo 2^64, which unsigned arithmetic defines.
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes)
            hash_ = (hash_ ^ b) * 1099511628211ull;
    }
    template <class T>
    void addall(const std::vector<T>& values)
    {
        // With the length first, the same values split differently between two lists give another
        // hash.
        add(values.size());
        for (const T& v : values)
            add(v);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

std::uint64_t digest(const CNPC& npc)
{
    const CAnimModel& body = npc.animmodel;
    Digest d;
    d.add(body.position);
    d.add(body.flags);
    d.add(body.alpha);
    for (const CBone& bone : body.bones_vec) {
        d.add(bone.rotation);
        d.add(bone.position);
        d.add(bone.scale);
        d.add(bone.currid);
    }
    for (const CToRenderVertData& v : body.skinnedverts_vec) {
        d.add(v.position);
        d.add(v.normal);
    }
    d.addall(body.modelpos0.verts_array);
    d.addall(body.modelpos0.vertcolors_array);
    return d.value();
}

// Lists are compared at equal places and up to the shorter length. One shared list is enough for
// true.
bool sharesanything(const CNPC& a, const CNPC& b)
{
    const CAnimModel& x = a.animmodel;
    const CAnimModel& y = b.animmodel;
    if (x.modelpos0.trifaces_vec.shares(y.modelpos0.trifaces_vec) ||
        x.modelpos0.vertcolors_vec.shares(y.modelpos0.vertcolors_vec))
        return true;
    for (std::size_t l = 0; l < x.modelpos0.textures_vec.size() && l < y.modelpos0.textures_vec.size(); ++l) {
        const auto& p = x.modelpos0.textures_vec[l].texturesex_vec;
        const auto& q = y.modelpos0.textures_vec[l].texturesex_vec;
        for (std::size_t f = 0; f < p.size() && f < q.size(); ++f)
            if (p[f].textcoords_vec.shares(q[f].textcoords_vec) || p[f].textfaces_vec.shares(q[f].textfaces_vec))
                return true;
    }
    for (std::size_t k = 0; k < x.bones_vec.size() && k < y.bones_vec.size(); ++k) {
        const CBone& p = x.bones_vec[k];
        const CBone& q = y.bones_vec[k];
        if (p.influencedverts_vec.shares(q.influencedverts_vec) || p.children.shares(q.children))
            return true;
        for (std::size_t m = 0; m < p.animotions_vec.size() && m < q.animotions_vec.size(); ++m)
            if (p.animotions_vec[m].transforms.animrot.rotkeys.shares(q.animotions_vec[m].transforms.animrot.rotkeys))
                return true;
    }
    return false;
}

struct TownRun {
    std::vector<std::vector<std::uint64_t>> frames;  // one digest per civilian per frame
    std::size_t most = 0;
    int sharingpairs = 0;                            // neighbours reading one list, over the run
};

TownRun playtown(bool ownlists)
{
    // Seeding comes before the town is loaded, so both runs draw the same numbers from the start.
    gamesrand(41);
    TownRun run;
    PlayTest play("Town");
    // A failed ASSERT returns without a value, so a function with a result has to use EXPECT and
    // leave by itself.
    EXPECT_TRUE(play.loaded());
    if (!play.loaded())
        return run;
    play.play(20.0, [&](int) {
        CScene& s = play.scene();
        run.most = std::max(run.most, s.NPCs_vec.size());
        std::vector<std::uint64_t>& frame = run.frames.emplace_back();
        for (const CNPC& npc : s.NPCs_vec)
            frame.push_back(digest(npc));
        // The lists are split after the digest and before the sharing count, so a civilian who
        // appeared in this frame is already counted as separate.
        if (ownlists)
            for (CNPC& npc : s.NPCs_vec)
                npc.animmodel.unsharelists();
        // Starting at 1 keeps an empty crowd out; n civilians give n - 1 pairs per frame.
        for (std::size_t i = 1; i < s.NPCs_vec.size(); ++i)
            run.sharingpairs += sharesanything(s.NPCs_vec[i - 1], s.NPCs_vec[i]) ? 1 : 0;
    });
    return run;
}

// A crowd made from the town's templates reads their keys, bind pose and triangles from one
// list each; every civilian given his own copies instead must live the same frames to the bit.
TEST(CrowdSharing, TownsfolkReadingTheirTemplatesListsLiveAsWithListsOfTheirOwn)
{
    const std::uint32_t limit = npcmaximum;
    npcmaximum = 50;
    const TownRun shared = playtown(false);
    const TownRun own = playtown(true);
    // Restored before the first ASSERT, which could leave the test early and keep the limit of 50
    // for later tests.
    npcmaximum = limit;

    EXPECT_GE(shared.most, 12u) << "a crowd came";
    EXPECT_GT(shared.sharingpairs, 0) << "civilians made from one template read one list";
    EXPECT_EQ(own.sharingpairs, 0);
    ASSERT_EQ(shared.frames.size(), own.frames.size());
    for (std::size_t f = 0; f < shared.frames.size(); ++f)
        ASSERT_EQ(shared.frames[f], own.frames[f]) << "frame " << f;
}

}  // namespace

} // namespace GAME_TEST_FILE

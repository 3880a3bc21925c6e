/*
 * Checks who counts as being in the hero's way and what becomes of them: moved to another cell,
 * startled, removed or left alone. The civilian tests fill a small grid town, call a rule directly
 * or run a whole frame, then read the scene back. Two things matter together: the cell a civilian
 * is recorded in, which need not be where its position falls, and a distance below 200. The town's
 * cells are 100 units wide and stored row by row, so cell (x, z) has index z * 10 + x.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "player/civiliansinway.h"
#include "player/locomotionframe.h"
#include "support/heroworld.h"

namespace GAME_TEST_FILE {

using namespace collisionworld;
using namespace heroworld;

namespace {

// A 10 x 10 grid from the origin, the hero in the middle of cell (5, 5).
struct Town {
    // Must be declared before scene, which is bound to a member of it: members are initialised in
    // this order. Without models, nothing lies below the hero.
    World world{{}, {550.0f, 0.0f, 550.0f}};
    CScene& scene = world.scene;

    Town() { makegrid(scene, 10); }

    // The returned reference points into NPCs_vec and may dangle once another civilian is added,
    // so use it at once.
    CNPC& add(const CVector3f& at, const CVector2ui& cell, bool walker, std::vector<CVector2ui> path,
              std::int32_t pathindex = 0)
    {
        scene.NPCs_vec.push_back(makenpc(at, cell, walker, std::move(path), pathindex));
        return scene.NPCs_vec.back();
    }
    // A civilian standing near `near` and heading for `cell`: that cell is taken for anyone
    // within 200 of it.
    void block(const CVector2ui& cell, const CVector3f& near)
    {
        add(near + CVector3f(0.0f, 0.0f, 1.0f), cell, false, {cell});
    }
    CCell& cell(std::uint32_t x, std::uint32_t z) { return scene.worldgrid.cells_vec[z * 10 + x]; }
};

TEST(GridCell, OffTheGridIsNoCell)
{
    CWorldGrid grid;
    grid.side = 4;
    grid.cells_vec.resize(16);
    struct Case {
        float x, z;
        bool ongrid;
        std::uint32_t index;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The index is row * side + column: (150, 250) gives 2 * 4 + 1 = 9. At -50 the fraction -0.5
    // is cut to column 0, so a strip just short of the origin still counts, while -150 does not.
    // 1e30 and NaN fit no integer index, so they have to be refused.
    const Case cases[] = {
        {50.0f, 50.0f, true, 0},    {-50.0f, 50.0f, true, 0},  {150.0f, 250.0f, true, 9},
        {-150.0f, 50.0f, false, 0}, {450.0f, 50.0f, false, 0}, {50.0f, 450.0f, false, 0},
        {1.0e30f, 50.0f, false, 0}, {nan, 50.0f, false, 0},
    };
    for (const Case& c : cases) {
        const CGridCell cell = gridcellof(grid, {c.x, 0.0f, c.z});
        EXPECT_EQ(cell.ongrid, c.ongrid) << c.x << ", " << c.z;
        if (c.ongrid) {
            EXPECT_EQ(cell.index, c.index);
        }
    }
}

TEST(CivilianInWay, PastTheRowMatchesNobody)
{
    Town town;
    // (0, 6) would be index 60, the index a point in column 10 of row 5 would alias to.
    town.add({1050.0f, 0.0f, 550.0f}, {0, 6}, false, {{0, 6}});
    // Column 10 of row 5 works out as 5 * 10 + 10 = 60. The civilian stands on the very point
    // asked about, so distance cannot be what rules him out.
    EXPECT_EQ(npcinplayerway(town.scene, {1050.0f, 0.0f, 550.0f}, {1050.0f, 0.0f, 550.0f}), -1);
}

TEST(CivilianInWay, CloserThanTwoHundredInThreeDimensions)
{
    struct Case {
        CVector3f offset;
        bool inway;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 199.9f}, true},
        {{0.0f, 0.0f, 200.0f}, false},
        {{0.0f, 199.9f, 0.0f}, true},
        {{0.0f, 250.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        Town town;
        // The reference lies in row 3, outside the civilian's cell (5, 5): the first point passed
        // gives the cell, and this one is where the distance is measured from.
        const CVector3f reference{520.0f, 0.0f, 320.0f};
        town.add(reference + c.offset, {5, 5}, false, {{5, 5}});
        EXPECT_EQ(npcinplayerway(town.scene, {550.0f, 0.0f, 550.0f}, reference) == 0, c.inway) << c.offset.z;
    }
}

TEST(CivilianInWay, DeadAndAlertedAreNotInTheWay)
{
    Town town;
    town.add({560.0f, 0.0f, 560.0f}, {5, 5}, false, {{5, 5}}).animmodel.flags[CAnimModel::flag_isdead] = 1;
    town.add({560.0f, 0.0f, 560.0f}, {5, 5}, false, {{5, 5}}).animmodel.flags[CAnimModel::flag_isalerted] = 1;
    town.add({560.0f, 0.0f, 560.0f}, {5, 5}, false, {{5, 5}});
    // All three share cell and position, so the flags alone set them apart; 2 is the index of the
    // third.
    EXPECT_EQ(npcinplayerway(town.scene, {550.0f, 0.0f, 550.0f}, {550.0f, 0.0f, 550.0f}), 2);
}

struct WalkCase {
    std::int32_t pathindex;
    std::vector<CVector2ui> path;
    std::vector<std::size_t> blocked;   // path entries taken by others
    std::int32_t chosen;                // -1: removed
};

TEST(ClearPlayerCell, WalkerTriesItsPathForwardThenBack)
{
    // Later entries are tried first, nearest first: with entry 1 taken, the walker at 0 goes on to
    // 2. From the last entry, 3, the search runs back through 2, 1 and 0. A path of one entry
    // offers nowhere to go, and he is removed.
    const WalkCase cases[] = {
        {0, {{5, 5}, {6, 5}, {7, 5}, {8, 5}}, {}, 1},
        {0, {{5, 5}, {6, 5}, {7, 5}, {8, 5}}, {1}, 2},
        {3, {{8, 5}, {7, 5}, {6, 5}, {5, 5}}, {}, 2},
        {3, {{8, 5}, {7, 5}, {6, 5}, {5, 5}}, {2}, 1},
        {3, {{8, 5}, {7, 5}, {6, 5}, {5, 5}}, {2, 1}, 0},
        // n = 5, i = 2: path[0] and path[1] are never tried.
        {2, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}, {3, 4}, -1},
        {2, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}, {4}, 3},
        {0, {{5, 5}}, {}, -1},
    };
    for (const WalkCase& c : cases) {
        Town town;
        const CVector3f at{560.0f, 7.0f, 540.0f};
        town.add(at, {5, 5}, true, c.path, c.pathindex);
        // Blockers are added after the walker, which keeps him at index 0. They stand beside him
        // but are recorded in the path cells they take, not in the hero's.
        for (std::size_t k : c.blocked)
            town.block(c.path[k], at);
        const std::size_t before = town.scene.NPCs_vec.size();
        clearplayercell(town.scene, ClearMode::perframe);
        if (c.chosen < 0) {
            EXPECT_EQ(town.scene.NPCs_vec.size(), before - 1);
            continue;
        }
        const CNPC& npc = town.scene.NPCs_vec[0];
        const CVector2ui cell = c.path[static_cast<std::size_t>(c.chosen)];
        EXPECT_EQ(npc.pathindex, c.chosen);
        EXPECT_EQ(npc.currentcell, cell);
        // He lands in the middle of the cell and keeps his height: cell (7, 5) gives (750, 7,
        // 550).
        EXPECT_EQ(npc.animmodel.position,
                  CVector3f(100.0f * static_cast<float>(cell.x) + 50.0f, 7.0f, 100.0f * static_cast<float>(cell.y) + 50.0f));
    }
}

struct StandCase {
    std::int32_t own;
    std::vector<std::int32_t> neighbourtypes;   // of the cells (4,6), (6,6), (6,4)
    std::int32_t chosen;                        // neighbour taken, -1 removed
};

TEST(ClearPlayerCell, StandingCivilianMovesByCellTypePreference)
{
    // The preference depends on the cell he leaves: the same three neighbours give the third from
    // a zone but the second from an obstacle. Of two free cells the earlier wins. If no neighbour
    // will do, as in the last case, he is removed.
    const StandCase cases[] = {
        {CELL_ZONE, {CELL_FREE, CELL_ZONE_RING2, CELL_ZONE_RING1}, 2},
        {CELL_OBSTACLE, {CELL_FREE, CELL_ZONE_RING2, CELL_ZONE_RING1}, 1},
        {CELL_FREE, {CELL_OBSTACLE_RING2, CELL_FREE, CELL_FREE}, 1},
        {CELL_BORDER_RING2, {CELL_FREE, CELL_OBSTACLE_RING2, CELL_BORDER_RING2}, 2},
        {CELL_ZONE_RING2, {CELL_BORDER_RING2, CELL_OBSTACLE_RING2, CELL_FREE}, 1},
        {CELL_FREE, {CELL_ZONE, CELL_OBSTACLE, CELL_BORDER}, -1},
    };
    const CVector2ui around[] = {{4, 6}, {6, 6}, {6, 4}};
    for (const StandCase& c : cases) {
        Town town;
        town.cell(5, 5).type = c.own;
        // The cells of around in the same order: 64 is column 4 of row 6, 46 is column 6 of row 4.
        town.cell(5, 5).neighbours_vec = {64, 66, 46};
        for (int k = 0; k < 3; ++k)
            town.cell(around[k].x, around[k].y).type = c.neighbourtypes[static_cast<std::size_t>(k)];
        // It moves from the cell of its path entry, whatever its stored cell says.
        town.add({560.0f, 0.0f, 560.0f}, {5, 5}, false, {{1, 1}, {5, 5}}, 1);
        // A decoy: reading path entry 0 instead of the one at pathindex would apply a zone's
        // preferences.
        town.cell(1, 1).type = CELL_ZONE;
        clearplayercell(town.scene, ClearMode::perframe);
        if (c.chosen < 0) {
            EXPECT_TRUE(town.scene.NPCs_vec.empty());
            continue;
        }
        ASSERT_EQ(town.scene.NPCs_vec.size(), 1u);
        const CNPC& npc = town.scene.NPCs_vec[0];
        const CVector2ui cell = around[c.chosen];
        EXPECT_EQ(npc.currentcell, cell) << c.own;
        // The move is written into the path at pathindex, so path and cell agree; the earlier
        // entry stays.
        EXPECT_EQ(npc.path_vec[1], cell);
        EXPECT_EQ(npc.path_vec[0], CVector2ui(1, 1));
        EXPECT_EQ(npc.pathindex, 1);
        EXPECT_EQ(npc.animmodel.position.x, 100.0f * static_cast<float>(cell.x) + 50.0f);
    }
}

TEST(ClearPlayerCell, NeighbourTakenByAnotherWithinTwoHundred)
{
    for (float away : {199.0f, 200.0f}) {
        Town town;
        town.cell(5, 5).neighbours_vec = {64, 66};
        const CVector3f at{560.0f, 0.0f, 560.0f};
        town.add(at, {5, 5}, false, {{5, 5}});
        town.block({4, 6}, at);
        // block adds the last unit, so this blocker is exactly `away` from the civilian. At 199
        // both neighbours are taken and he is removed; at 200 cell (6, 6) is open to him.
        town.block({6, 6}, at + CVector3f(0.0f, 0.0f, away - 1.0f));
        clearplayercell(town.scene, ClearMode::perframe);
        if (away < 200.0f) {
            EXPECT_EQ(town.scene.NPCs_vec.size(), 2u);
        } else {
            ASSERT_EQ(town.scene.NPCs_vec.size(), 3u);
            EXPECT_EQ(town.scene.NPCs_vec[0].currentcell, CVector2ui(6, 6));
        }
    }
}

TEST(ClearPlayerCell, TheCivilianAfterARemovedOneIsStillHandled)
{
    Town town;
    // With a single path entry he is removed, and the next civilian slides into his index. A loop
    // that stepped on regardless would leave that one in (5, 5).
    town.add({560.0f, 0.0f, 560.0f}, {5, 5}, true, {{5, 5}});
    town.add({540.0f, 0.0f, 560.0f}, {5, 5}, true, {{5, 5}, {6, 5}});
    town.add({540.0f, 300.0f, 560.0f}, {5, 5}, true, {{5, 5}, {6, 5}});
    clearplayercell(town.scene, ClearMode::perframe);
    ASSERT_EQ(town.scene.NPCs_vec.size(), 2u);
    EXPECT_EQ(town.scene.NPCs_vec[0].currentcell, CVector2ui(6, 5));
    EXPECT_EQ(town.scene.NPCs_vec[1].currentcell, CVector2ui(5, 5));   // a floor above: left alone
}

TEST(ClearPlayerCell, DeadCivilianStaysEachFrameMovesInAFall)
{
    for (ClearMode mode : {ClearMode::perframe, ClearMode::fall}) {
        Town town;
        CNPC& dead = town.add({560.0f, 0.0f, 560.0f}, {5, 5}, false, {{5, 5}});
        dead.animmodel.flags[CAnimModel::flag_isdead] = 1;
        clearplayercell(town.scene, mode);
        const CNPC& npc = town.scene.NPCs_vec[0];
        // Per frame a body stays where it is; in a fall it is moved, and arms, torso and head take
        // the shielding motion while the legs keep theirs.
        const bool moved = mode == ClearMode::fall;
        EXPECT_EQ(npc.currentcell == CVector2ui(5, 5), !moved);
        EXPECT_EQ(npc.animmodel.armsmotion, moved ? SHIELDFACEANDHEAD : ST_STAND);
        EXPECT_EQ(npc.animmodel.torsomotion, moved ? SHIELDFACEANDHEAD : ST_STAND);
        EXPECT_EQ(npc.animmodel.headmotion, moved ? SHIELDFACEANDHEAD : ST_STAND);
        EXPECT_EQ(npc.animmodel.legsmotion, ST_STAND);
        EXPECT_EQ(npc.animmodel.bones_vec[3].animotions_vec[0].finished != 0, moved);
        EXPECT_EQ(npc.animmodel.bones_vec[0].animotions_vec[0].finished, 0);
    }
}

TEST(JumpFallCheck, JumpBumpsOffTheCivilian)
{
    Town town;
    CAnimModel& hero = town.world.hero();
    // Set to 2 to show below that the bump leaves it untouched.
    hero.curanimodata_index = 2;
    town.add({650.0f, 0.0f, 550.0f}, {6, 5}, false, {{6, 5}});
    CLocomotionFrame frame{town.scene, hero, town.world.nodes, 0, ST_FRONT_NORMALJUMP, ST_FRONT_NORMALJUMP, {}};
    // The point is the one he would reach, in cell (6, 5) and 10 units from the civilian. On true
    // he bumps and keeps his old position, and the civilian shields himself without being moved.
    EXPECT_TRUE(jumpfallnpccheck(frame, {640.0f, 0.0f, 550.0f}));
    EXPECT_EQ(hero.legsmotion, ST_BUMPONJUMP);
    EXPECT_EQ(hero.armsmotion, ST_BUMPONJUMP);
    EXPECT_EQ(hero.curanimodata_index, 2);
    EXPECT_EQ(hero.position, CVector3f(550.0f, 0.0f, 550.0f));
    const CNPC& npc = town.scene.NPCs_vec[0];
    EXPECT_EQ(npc.animmodel.armsmotion, SHIELDFACEANDHEAD);
    EXPECT_EQ(npc.currentcell, CVector2ui(6, 5));

    CLocomotionFrame clear{town.scene, hero, town.world.nodes, 0, ST_FRONT_NORMALJUMP, ST_FRONT_NORMALJUMP, {}};
    EXPECT_FALSE(jumpfallnpccheck(clear, {640.0f, 0.0f, 850.0f}));
}

TEST(JumpFallCheck, FallClearsTheCellAheadTooSoHeDoesNotStall)
{
    Town town;
    CAnimModel& hero = town.world.hero();
    town.add({560.0f, 0.0f, 560.0f}, {5, 5}, false, {{5, 5}});   // under the hero
    town.add({650.0f, 0.0f, 550.0f}, {6, 5}, false, {{6, 5}});   // ahead
    CLocomotionFrame frame{town.scene, hero, town.world.nodes, 0, ST_FALLING, ST_FALLING, {}};
    const CVector3f next{640.0f, 0.0f, 550.0f};
    EXPECT_TRUE(jumpfallnpccheck(frame, next));
    EXPECT_EQ(hero.legsmotion, ST_STAND);
    ASSERT_EQ(town.scene.NPCs_vec.size(), 2u);
    EXPECT_NE(town.scene.NPCs_vec[0].currentcell, CVector2ui(5, 5));
    EXPECT_NE(town.scene.NPCs_vec[1].currentcell, CVector2ui(6, 5));
    EXPECT_EQ(town.scene.NPCs_vec[1].animmodel.armsmotion, SHIELDFACEANDHEAD);
    // Asked again about the same point, the check finds the way open; if it kept answering true,
    // the fall would never go on.
    EXPECT_FALSE(jumpfallnpccheck(frame, next));
}

TEST(CivilianStop, WalkerStandsRunnerStartlesTheCivilian)
{
    for (std::int32_t legs : {ST_FW_RIGHTFOOT_WALK_CONTINUE, ST_FS_RIGHTFOOT_SLOWRUN_CONTINUE}) {
        for (float distance : {199.9f, 200.0f}) {
            Town town;
            CAnimModel& hero = town.world.hero();
            hero.rootdisplacement = {100.0f, 0.0f, 0.0f};
            // The step ends in the civilian's recorded cell, but the distance counts from the
            // hero's start: from the step's end, 199.9 would already be about 223.5 and stop
            // nobody.
            town.add({550.0f, 0.0f, 550.0f + distance}, {6, 5}, false, {{6, 5}});
            town.world.run(legs);
            const bool stopped = distance < 200.0f;
            const CNPC& npc = town.scene.NPCs_vec[0];
            const bool runner = legs == ST_FS_RIGHTFOOT_SLOWRUN_CONTINUE;
            // Nothing below: a walker falls from where he stood, a runner from where he got to.
            EXPECT_EQ(hero.legsmotion, stopped ? ST_STAND : ST_FALLING) << legs << " " << distance;
            EXPECT_EQ(hero.position.x, stopped || !runner ? 550.0f : 650.0f);
            // A walker merely stops; only a runner who is stopped startles the civilian.
            const bool startled = stopped && runner;
            EXPECT_EQ(npc.animmodel.armsmotion, startled ? SHIELDFACEANDHEAD : ST_STAND);
            EXPECT_EQ(npc.animmodel.legsmotion, ST_STAND);
        }
    }
}

}  // namespace

} // namespace GAME_TEST_FILE

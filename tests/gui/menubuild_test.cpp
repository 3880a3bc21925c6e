/*
 * Checks what buildmenus and loadgui leave in a CGuiEngine: the corners, hit areas and slide
 * motions of the quads, the table of loaded images, and the text lines of the help and credits.
 * The geometry is compared at three screen sizes, so a Screen of the wanted size is put up before
 * the menus are built. No image files exist in the test folder, so textures stay 0 and the
 * loader's message boxes can be counted. The path lists from guiimagelists are checked alone and
 * also altered before loading, to show how surplus and absent paths are treated.
 */
#include <gtest/gtest.h>

#include <set>

#include "gui/guitextures.h"
#include "platform/headless/headless.h"
#include "support/menutest.h"

namespace GAME_TEST_FILE {

using namespace menutest;

namespace {

class MenuBuild : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // Building the menus also loads the level list, which puts up a box when the levels folder
        // is missing; that would upset the exact box count below.
        folder.makefolder("levels/Tolvan2");
    }
    GameFolder folder;
};

// Left, right, bottom and top of a quad as built, and the pixels a cursor must lie
// strictly between to hit it.
struct Rect {
    float left, right, bottom, top;
    // The hit limits are the built edges cut to whole pixels: a top of 439.996796 gives 439, so
    // 438 is the highest row that hits.
    int hitleft, hitright, hitbottom, hittop;
};

// Corners run from top right through top left and bottom left to bottom right. The depth is taken
// from corner 0, so this checks that the four corners share one depth, not which depth it is.
void expectrect(const CGuiQuad& q, const Rect& r, const std::string& what)
{
    EXPECT_EQ(q.corners[0], CVector3f(r.right, r.top, q.corners[0].z)) << what;
    EXPECT_EQ(q.corners[1], CVector3f(r.left, r.top, q.corners[0].z)) << what;
    EXPECT_EQ(q.corners[2], CVector3f(r.left, r.bottom, q.corners[0].z)) << what;
    EXPECT_EQ(q.corners[3], CVector3f(r.right, r.bottom, q.corners[0].z)) << what;
    // The midpoints keep the other axis well inside, so each pair of checks below tests one
    // border: the pixel on it misses and its inner neighbour hits.
    const int midx = (r.hitleft + r.hitright) / 2;
    const int midy = (r.hitbottom + r.hittop) / 2;
    EXPECT_TRUE(q.contains(r.hitleft + 1, midy)) << what;
    EXPECT_FALSE(q.contains(r.hitleft, midy)) << what;
    EXPECT_TRUE(q.contains(r.hitright - 1, midy)) << what;
    EXPECT_FALSE(q.contains(r.hitright, midy)) << what;
    EXPECT_TRUE(q.contains(midx, r.hitbottom + 1)) << what;
    EXPECT_FALSE(q.contains(midx, r.hitbottom)) << what;
    EXPECT_TRUE(q.contains(midx, r.hittop - 1)) << what;
    EXPECT_FALSE(q.contains(midx, r.hittop)) << what;
}

struct GeometryCase {
    int width, height;
    Rect begin;         // title Begin, first main button
    Rect ingameabout;   // in-game About, sixth main button
    Rect loadcancel;    // title Load panel Cancel, column B on the curtain
    // The curtain's top is also the top of the panel buttons that stand on it.
    float curtaintop;
    float arrowright, arrowtop;
};

TEST_F(MenuBuild, QuadsAreLaidOutFromFractionsOfTheScreen)
{
    // Horizontal edges scale with the width: Begin's left edge is 0.40625 of it, which gives 260,
    // 325 and 416. The long decimals are float results, and the corners are compared with
    // EXPECT_EQ, so a change in the order of the arithmetic can fail here.
    const GeometryCase cases[] = {
        {640, 480, {260, 380, 399.998383f, 439.996796f, 260, 380, 399, 439},
         {260, 380, 120, 159.998398f, 260, 380, 120, 159}, {136, 216, 39.9983978f, 79.9967957f, 136, 216, 39, 79},
         79.9967957f, 32, 22.3967991f},
        {800, 600, {325, 475, 499.997986f, 549.996033f, 325, 475, 499, 549},
         {325, 475, 150, 199.998001f, 325, 475, 150, 199}, {170, 270, 49.9979973f, 99.9959946f, 170, 270, 49, 99},
         99.9959946f, 40, 27.9959984f},
        {1024, 768, {416, 608, 639.997437f, 703.994873f, 416, 608, 639, 703},
         {416, 608, 192, 255.997437f, 416, 608, 192, 255}, {217.600006f, 345.600006f, 63.9974365f, 127.994873f, 217, 345, 63, 127},
         127.994873f, 51.2000008f, 35.834877f},
    };
    for (const GeometryCase& c : cases) {
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        Screen screen(c.width, c.height);
        CGuiEngine gui;
        buildmenus(gui);

        expectrect(gui.titlebutton_quads[0], c.begin, "Begin at " + at);
        // Both menus put their first button in the same place, and the Load and Exit? panels share
        // one place for Cancel.
        expectrect(gui.ingamebutton_quads[0], c.begin, "in-game Begin at " + at);
        expectrect(gui.ingamebutton_quads[5], c.ingameabout, "in-game About at " + at);
        expectrect(gui.loadbutton_quads[1], c.loadcancel, "Load Cancel at " + at);
        expectrect(gui.exitbutton_quads[1], c.loadcancel, "Exit? Cancel at " + at);
        EXPECT_EQ(gui.curtain_quad.corners[0], CVector3f(static_cast<float>(c.width), c.curtaintop, 1)) << at;
        EXPECT_EQ(gui.background_quad.corners[0], CVector3f(static_cast<float>(c.width), static_cast<float>(c.height), 0))
            << at;
        // One arrow from each of three control pairs stands for the rest. They are built with the
        // lower left corner at the origin, not where the Options panel shows them.
        for (const CGuiQuad* arrow : {&gui.resolutionleft_quad, &gui.spareright_quad, &gui.volumeleft_quad}) {
            EXPECT_EQ(arrow->corners[0], CVector3f(c.arrowright, c.arrowtop, 1)) << at;
            EXPECT_EQ(arrow->corners[2], CVector3f(0, 0, 1)) << at;
        }

        const float w = static_cast<float>(c.width);
        for (std::size_t i = 0; i < gui.ingamebutton_quads.size(); ++i) {
            const CGuiQuad& b = gui.ingamebutton_quads[i];
            // Each button starts 100 ms after the one above it, so the sixth waits 500 ms.
            EXPECT_EQ(b.motiondelay, 100u * i) << at << " button " << i;
            // At 800 wide the slide is 320 pixels, which takes a left edge of 325 to 5; the
            // closing motion is its exact opposite.
            EXPECT_EQ(b.openmotion, CVector3f(-0.4f * w, 0, 0)) << at;
            EXPECT_EQ(b.closemotion, CVector3f(0.4f * w, 0, 0)) << at;
            EXPECT_EQ(b.quadcolour, CVector4f(1, 1, 1, 0.8f)) << at;
        }
        EXPECT_EQ(gui.curtain_quad.quadcolour, CVector4f(1, 1, 1, 1));
        EXPECT_EQ(gui.panel_quad.corners, CGuiQuad().corners) << "only the backdrop's texture is set";
    }
}

TEST_F(MenuBuild, EachImageIsReadOnceIntoATableOfFifteenEntries)
{
    Screen screen(800, 600);
    CGuiEngine gui;
    buildmenus(gui);

    // The table is compared by index, so the order in which images are first loaded matters as
    // well as their number. The backdrop comes first, ahead of the background.
    const std::pair<const char*, const char*> expected[] = {
        {"images/bkimage_NMM_.gtx", "GUI-BACKGROUND"},       {"images/bkgroundcopy_NMM_.gtx", "GUI-BACKGROUND"},
        {"images/lowecurtaincopy_NMM_.gtx", "GUI-LOWECURTAIN"}, {"images/Begincopy_NMM_.gtx", "GUI-STAT0BUTTON"},
        {"images/loadcopy_NMM_.gtx", "GUI-STAT0BUTTON"},     {"images/optionscopy_NMM_.gtx", "GUI-STAT0BUTTON"},
        {"images/Exitcopy_NMM_.gtx", "GUI-STAT0BUTTON"},     {"images/Aboutcopy_NMM_.gtx", "GUI-STAT0BUTTON"},
        {"images/resumecopy_NMM_.gtx", "GUI-STAT0BUTTON"},   {"images/OKcopy_NMM_.gtx", "GUI-STAT0BUTTON"},
        {"images/cancelcopy_NMM_.gtx", "GUI-STAT0BUTTON"},   {"images/scrollupcopy_NMM_.gtx", "GUI-STAT0BUTTON"},
        {"images/scrolldowncopy_NMM_.gtx", "GUI-STAT0BUTTON"}, {"images/dec_opt_NMM_.gtx", "GUI-LOWECURTAIN"},
        {"images/incr_opt_NMM_.gtx", "GUI-LOWECURTAIN"},
    };
    // This must stop the test on a mismatch, since the loop below indexes the table up to the
    // expected length.
    ASSERT_EQ(gui.guimaps_vec.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(gui.guimaps_vec[i].path, expected[i].first) << i;
        EXPECT_EQ(gui.guimaps_vec[i].tag, expected[i].second) << i;
        EXPECT_EQ(gui.guimaps_vec[i].texid, 0u) << "no image files here";
    }
    // Each missing image is reported once, at its first use, however many quads share it.
    const std::vector<std::string> shown = boxes();
    // Two boxes for each of fifteen images make 30; a second attempt at a shared image would raise
    // the count.
    ASSERT_EQ(shown.size(), 2 * std::size(expected));
    EXPECT_EQ(shown[0], "ERROR: Cannot open output image my format file.");
    EXPECT_EQ(shown[1], "ERROR: Null pImage");
    // Every quad of every group got its one texture (an OK button names texture 0 here).
    for (const CGuiQuad* q : {&gui.loadbutton_quads[0], &gui.ingameaboutbutton_quads[2], &gui.volumeright_quad,
                              &gui.titlebutton_quads[4], &gui.background_quad})
        EXPECT_EQ(q->unique_textid_vec.size(), 1u);
}

TEST_F(MenuBuild, FixedGroupsIgnoreExtraPathsAndShortListsLeaveQuadsUnbuilt)
{
    Screen screen(800, 600);
    CGuiEngine::CImageLists images = guiimagelists(1);
    images.titlebuttons.push_back("images/extra_one_NMM_.gtx");
    images.titleexit.push_back("images/extra_two_NMM_.gtx");
    // Only the OK path remains, so the second and third About quads have nothing to load.
    images.titleabout.resize(1);
    // Unlike the button groups, the background takes as many paths as it is given, each one a
    // further frame.
    images.background.push_back("images/bkgroundcopy2_NMM_.gtx");
    CGuiEngine gui;
    gui.loadgui(images);

    for (const CMaps& entry : gui.guimaps_vec)
        EXPECT_EQ(entry.path.find("extra"), std::string::npos) << entry.path;
    // The extra sixth path must not end up as a second texture on the last of the five title
    // buttons.
    EXPECT_EQ(gui.titlebutton_quads[4].unique_textid_vec.size(), 1u);
    EXPECT_EQ(gui.background_quad.unique_textid_vec.size(), 2u) << "two background frames";
    EXPECT_EQ(gui.aboutbutton_quads[1], CGuiQuad()) << "no path for it: left as constructed";
}

TEST(MenuImages, FortyTwoNamesOfFifteenImagesWithoutMipmaps)
{
    // A nonzero flag selects the .gtx names and zero the .tga names; the rest of each path stays
    // the same.
    for (int flag : {1, 0}) {
        const CGuiEngine::CImageLists lists = guiimagelists(flag);
        // The background is a list already, so it starts the collection; the four single paths and
        // the ten button groups are added to it.
        std::vector<std::string> names = lists.background;
        for (const std::string* one : {&lists.curtain, &lists.decreasearrow, &lists.increasearrow, &lists.panel})
            names.push_back(*one);
        for (const auto* group : {&lists.titlebuttons, &lists.titleload, &lists.titleoptions, &lists.titleexit,
                                  &lists.titleabout, &lists.ingamebuttons, &lists.ingameload, &lists.ingameoptions,
                                  &lists.ingameexit, &lists.ingameabout})
            names.insert(names.end(), group->begin(), group->end());
        EXPECT_EQ(names.size(), 42u);
        // The set drops repeats, which leaves as many names as the image table has entries.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 15u);
        const std::string extension = flag ? ".gtx" : ".tga";
        for (const std::string& n : names) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(n.rfind("images/", 0), 0u) << n;
            EXPECT_NE(n.find("_NMM_"), std::string::npos) << n;
            EXPECT_EQ(n.substr(n.size() - 4), extension) << n;
        }
        EXPECT_EQ(lists.titleabout, (std::vector<std::string>{"images/OKcopy_NMM_" + extension,
                                                              "images/scrollupcopy_NMM_" + extension,
                                                              "images/scrolldowncopy_NMM_" + extension}));
    }
}

TEST_F(MenuBuild, HelpAndCreditLines)
{
    Screen screen(800, 600);
    CGuiEngine gui;
    buildmenus(gui);

    // The 49 lines of the help, then the plain words a new player looks for, within the room kept.
    ASSERT_EQ(gui.controlslines_vec.size(), 55u);
    EXPECT_GE(gui.controlslines_vec.capacity(), 55u);
    EXPECT_EQ(gui.controlslines_vec.front(), "Pause -  'Esc'");
    EXPECT_EQ(gui.controlslines_vec[4], "*Back walk - 'Down arrow'+'Shift'");
    EXPECT_EQ(gui.controlslines_vec[32], "Squat and hang-  'S'+'D'+'Down Arrow'(Release 'S' to avoid falling)");
    EXPECT_EQ(gui.controlslines_vec[48], "AK (Holster your current weapon then choose.) -  '5'");
    EXPECT_EQ(gui.controlslines_vec[49], "Turn, armed or not -  move the mouse left or right");

    // Twelve groups of three lines and the closing "END" make 37.
    ASSERT_EQ(gui.aboutlines_vec.size(), 37u);
    // The last line is left out because its index, 36, is also a multiple of 3 and would be taken
    // for a heading.
    for (std::size_t i = 0; i + 1 < gui.aboutlines_vec.size(); ++i) {
        if (i % 3 == 0)
            EXPECT_EQ(gui.aboutlines_vec[i], "[TOLVAN2]") << "line " << i + 1;
        else
            EXPECT_FALSE(gui.aboutlines_vec[i].empty()) << "line " << i + 1;
    }
    EXPECT_EQ(gui.aboutlines_vec.back(), "END");
}

}  // namespace

} // namespace GAME_TEST_FILE

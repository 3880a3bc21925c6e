// The guns the hero has, as drawn on him: put away, each lies against his body and never
// passes through it; raised to the aim, each lies along its shot, which leaves its muzzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "player/pickups.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::drawandraise;
using testsupport::PlayTest;

// How far past his body's outline a gun he carries may reach: a hand's breadth.
constexpr float kReach = 10.0f;
// Points of a gun this far inside one of his body's boxes pass through him.
constexpr float kInside = 0.25f;

// Every gun lying in the level taken, as the use key takes them.
void takeeverygun(PlayTest& play)
{
    CScene& scene = play.scene();
    while (!scene.worldaccess.weapons_vec.empty())
        takeworldweapon(scene, 0, -1, play.tick());
}

// A box of his body away from his arms, which move free of what he carries: around its bone,
// turned and moved with it as the skinning does.
struct Part {
    const CBone* bone;
    CVector3f lo, hi;
};

std::vector<Part> bodybox(const CAnimModel& hero)
{
    std::vector<Part> parts;
    for (const samplehero::BodyPart& p : samplehero::bodyparts())
        if (p.bone < 11 || p.bone > 30)
            parts.push_back({&hero.bones_vec.at(static_cast<std::size_t>(p.bone)), p.lo, p.hi});
    return parts;
}

// `p` in the part's own axes, from its bone.
CVector3f inpart(const CAnimModel& hero, const Part& part, const CVector3f& p)
{
    return rotatebyquaternion(conjugate(part.bone->rotation), p - hero.position - part.bone->position);
}

bool inside(const CAnimModel& hero, const Part& part, const CVector3f& p)
{
    const CVector3f l = inpart(hero, part, p);
    return l.x > part.lo.x + kInside && l.x < part.hi.x - kInside && l.y > part.lo.y + kInside &&
           l.y < part.hi.y - kInside && l.z > part.lo.z + kInside && l.z < part.hi.z - kInside;
}

// The corners of a carried gun as the frame drew them.
std::vector<CVector3f> drawncorners(const CAnimModelAccess::CWeapon& weapon)
{
    const std::vector<float>& a = weapon.weaponmesh.verts_array;
    std::vector<CVector3f> corners;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3)
        corners.push_back({a[i], a[i + 1], a[i + 2]});
    return corners;
}

// Points a unit apart along every edge of the gun's drawn triangles.
std::vector<CVector3f> edgepoints(const std::vector<CVector3f>& corners)
{
    std::vector<CVector3f> points;
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3)
        for (std::size_t e = 0; e < 3; ++e) {
            const CVector3f a = corners[t + e];
            const CVector3f b = corners[t + (e + 1) % 3];
            const int steps = std::max(1, static_cast<int>(std::ceil(length(b - a))));
            for (int i = 0; i <= steps; ++i)
                points.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
    return points;
}

// What is wrong with where the put-away `weapon` is drawn on him, empty when nothing.
std::string putawayfault(const CAnimModel& hero, const CAnimModelAccess::CWeapon& weapon)
{
    const std::vector<Part> body = bodybox(hero);
    CVector3f lo{1e9f, 1e9f, 1e9f};
    CVector3f hi{-1e9f, -1e9f, -1e9f};
    for (const Part& part : body)
        for (int i = 0; i < 8; ++i) {
            const CVector3f corner{(i & 1) ? part.hi.x : part.lo.x, (i & 2) ? part.hi.y : part.lo.y,
                                   (i & 4) ? part.hi.z : part.lo.z};
            const CVector3f w = hero.position + part.bone->position + rotatebyquaternion(part.bone->rotation, corner);
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
    const std::vector<CVector3f> corners = drawncorners(weapon);
    if (corners.empty())
        return "not drawn";
    for (const CVector3f& c : corners)
        if (c.x < lo.x - kReach || c.y < lo.y - kReach || c.z < lo.z - kReach || c.x > hi.x + kReach ||
            c.y > hi.y + kReach || c.z > hi.z + kReach)
            return "a corner beyond his outline";
    for (const CVector3f& p : edgepoints(corners))
        for (const Part& part : body)
            if (inside(hero, part, p))
                return "through the box of bone " + std::to_string(part.bone - hero.bones_vec.data());
    return {};
}

// Every gun he has, put away, lies against him standing and all through a walk.
TEST(PlayCarriedGuns, PutAwayEachGunLiesAgainstHimNotThroughHim)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    takeeverygun(play);
    const std::vector<CAnimModelAccess::CWeapon>& guns = play.hero().animmodelaccess.weapons_vec;
    ASSERT_EQ(guns.size(), 5u);
    // The first fault seen, with the gun and the moment.
    std::string fault;
    const auto check = [&](const char* when) {
        for (const CAnimModelAccess::CWeapon& gun : guns) {
            const std::string f = gun.state != -1 ? "drawn" : putawayfault(play.hero(), gun);
            if (fault.empty() && !f.empty())
                fault = "type " + std::to_string(gun.weapontype) + " " + when + " at frame " +
                        std::to_string(play.framesrun()) + ": " + f;
        }
    };
    play.frames(3);
    check("standing");
    play.press(platform::key_up);
    play.frames(40, [&](int) { check("walking"); });
    play.release(platform::key_up);
    play.frames(26, [&](int) { check("stopping"); });
    EXPECT_EQ(fault, "");
    play.expectnoboxes();
}

// Raised to the aim and fired, each gun lies along the shot: its length runs along the shot's
// direction and the shot leaves the middle of its front face.
TEST(PlayCarriedGuns, AtTheAimEachGunPointsAlongItsShot)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    takeeverygun(play);
    CAnimModel& hero = play.hero();
    CAnimModelAccess& carried = hero.animmodelaccess;
    for (std::int32_t type = 0; type < 5; ++type) {
        play.type(static_cast<platform::Key>(platform::key_1 + type));
        CAnimModelAccess::CWeapon& gun = carried.weapons_vec.at(static_cast<std::size_t>(carried.curweapon_index));
        ASSERT_EQ(gun.weapontype, type);
        ASSERT_TRUE(drawandraise(play)) << "type " << type << " state " << gun.state;
        const std::int32_t rounds = gun.ammunition;
        play.press(platform::key_mouseleft);
        play.frame();
        play.release(platform::key_mouseleft);
        ASSERT_EQ(gun.ammunition, rounds - 1) << "type " << type;

        const CVector3f d = hero.shotdirection;
        const CVector3f muzzle = hero.shotorigin;
        const std::vector<CVector3f> corners = drawncorners(gun);
        float front = -1e9f;
        float back = 1e9f;
        for (const CVector3f& c : corners) {
            front = std::max(front, dot(c, d));
            back = std::min(back, dot(c, d));
        }
        // The middle of the front face: the mean of its distinct corners.
        std::vector<CVector3f> facecorners;
        for (const CVector3f& c : corners)
            if (dot(c, d) > front - 0.01f &&
                std::none_of(facecorners.begin(), facecorners.end(),
                             [&](const CVector3f& f) { return length(f - c) < 0.01f; }))
                facecorners.push_back(c);
        CVector3f face;
        for (const CVector3f& c : facecorners)
            face += c;
        face = face * (1.0f / static_cast<float>(facecorners.size()));
        const auto [lo, hi] = std::minmax_element(
            gun.weaponmesh.verts_vec.begin(), gun.weaponmesh.verts_vec.end(),
            [](const CVector3f& a, const CVector3f& b) { return a.z < b.z; });
        EXPECT_NEAR(front - back, hi->z - lo->z, 0.05f) << "type " << type << ": its length along the shot";
        EXPECT_LT(length(muzzle - face), 0.05f) << "type " << type << ": the shot leaves its muzzle";

        // Back to the holster for the next.
        play.click(platform::key_mouseright, 1.0 / PlayTest::framespersecond);
        ASSERT_TRUE(play.until(3.0, [&] { return gun.state == 2; })) << gun.state;
        play.click(platform::key_mouseright);
        ASSERT_TRUE(play.until(3.0, [&] { return gun.state == -1; })) << gun.state;
    }
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE

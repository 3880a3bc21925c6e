#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <vector>
#include "geometry/geometry.h"

struct COctreeNode;
class CAnimModel;
struct CModelEx;
struct CPhyscAnimModel_Door;
struct CTriangle;
struct CWeaponProperties;

// The one camera of the running level, a member of the scene and reset with it.
struct CCamera {
    // A triangle near the head, named by where it lives rather than by address, so the list
    // stays valid whatever happens to the scene's vectors.
    struct CCollFace {
        enum Owner : std::uint8_t { worldmodel = 0, door = 1 };

        std::uint8_t owner = worldmodel;
        std::uint32_t ownerindex = 0;       // into models_vec (worldmodel) or scenedoors (door)
        std::uint32_t triangleindex = 0;    // into the owner's model.trifaces_vec

        // The triangle this record names in the level's world models or doors.
        const CTriangle& triangle(const std::vector<CModelEx>& models,
                                  const std::vector<CPhyscAnimModel_Door>& doors) const;

        friend bool operator==(const CCollFace&, const CCollFace&) = default;
        friend auto operator<=>(const CCollFace&, const CCollFace&) = default;
    };

    std::int32_t mode = 0;                  // 0 follow, 1 head look, 2 aiming, 3 fixed point
    float mindistance = 50.0f;              // a nearer blocked contact is not kept
    float distance = 125.0f;                // zoom offset: follow distance 275 + distance
    CVector3f eye;
    CVector3f center{0.0f, 0.0f, -1.0f};
    CVector3f up{0.0f, 1.0f, 0.0f};
    CVector3f look;                         // (0, 0, 0) until the first game frame sets it
    CQuaternion orbitrotation;              // w first, identity
    float viewyaw = 0.0f;                   // the follow view's heading (0 looks along +z), its own from frame to frame
    float facingyaw = 0.0f;                 // the heading the follow view was asked for then
    bool viewheld = false;                  // whether those hold a follow frame's; else it starts behind him
    bool overhead = false;                  // the follow view looks down from straight above: no level way was free
    float lift = 0.0f;                      // how far the follow view's eye stands raised over its level way
    std::vector<std::int32_t> visibleleaves_vec;   // octree leaves inside the frustum
    std::vector<CCollFace> collfaces_vec;   // triangles near the head
    std::vector<CCollFace> touchedfaces_vec;  // those of them the head touched this frame, out of the sweep
    std::array<CPlane, 6> frustumplanes{};  // left, right, bottom, top, far, near; normals inward
    CMatrix4x4f projectionmatrix;
    CMatrix4x4f modelviewmatrix;
    CMatrix4x4f clipmatrix;                 // projection x modelview, stored transposed
    CSphere collsphere = defaultcollsphere();  // swept from the head; only the radius is used
    CBox facesbox;                          // the cube around the head bounding collfaces_vec

    // Reads the current GL projection and modelview matrices, forms clipmatrix and derives
    // the six frustum planes (a plane whose normal comes out zero keeps its unit copy).
    void updatefrustum();
    // Appends to visibleleaves_vec every leaf under `node` whose box is not wholly behind
    // a frustum plane, depth first in child order; a culled node's subtree is not visited.
    void culloctree(std::int32_t node, const std::vector<COctreeNode>& nodes);
    // Clears visibleleaves_vec and culls each of the frame's candidate leaves in order.
    void collectvisibleleaves(const std::vector<std::uint32_t>& candidates, const std::vector<COctreeNode>& nodes);

    // Places eye, center and up for this frame behind or around the hero, by its heading,
    // the motion its root plays and `mode`; the follow mode keeps the eye out of the faces
    // of collfaces_vec (which it prunes), turns with his turns on the spot as his body makes
    // them, and may swing away from a wall, gliding back once the way behind him is clear.
    // `weapon` is the template of the hero's current weapon, read in the aiming mode only. Mode 3
    // leaves everything as the fixed viewpoint set it.
    void update(const CAnimModel& hero, const CWeaponProperties* weapon, const std::vector<CModelEx>& models,
                const std::vector<CPhyscAnimModel_Door>& doors);
    // Multiplies the current matrix by the view from eye to center with up. (The member
    // `look` is the look direction, hence the name.)
    void lookat() const;

    // The first fraction t in [0, 1] of the motion at which a sphere of radius r, its centre
    // moving from `start` by `motion`, comes within r of the triangle, from either side, its
    // face, edges or corners. A sphere already within r counts at 0 when the motion takes it
    // nearer, and not at all when it does not. False when it never comes that near.
    static bool sweepclearance(const CVector3f& start, const CVector3f& motion, float r, const CTriangle& tri, float& t);
    // The first contact of a sphere of radius 30 moving from `start` by `motion` with the
    // triangle's edges and corners, worked out where the sphere has radius 1. A contact
    // counts when its fraction lies in [0, 1] and below `t`, which it then lowers; true when
    // a counted contact also lies within about 84 degrees of the motion's line.
    static bool sweepspheretriedges(const CVector3f& start, const CVector3f& motion, float& t, const CTriangle& tri);
    // A sphere of radius r moving from s to e against the segment a .. a + v: true with the
    // fraction u in [0, 1] and the touched point of the segment.
    static bool sweepsphereedge(const CVector3f& s, const CVector3f& e, const CVector3f& a, const CVector3f& v, float r,
                                CVector3f& point, float& u);
    // A sphere of squared radius r2 moving from the origin to v against the point p: true
    // with the fraction u in [0, 1]; the contact point is p.
    static bool sweepspherepoint(const CVector3f& v, const CVector3f& p, float r2, CVector3f& point, float& u);
    // The reach of the widest of those tests: the edge test's sphere.
    static constexpr float sweepreach = 30.0f;

    // True: the follow view's sweeps and sight tests pass over a listed face whose box lies
    // beyond their reach of the way they test, as no test could meet it. False: every face is
    // tested, the plain form the boxed one must agree with (for tests and benchmarks).
    static inline bool faceboxes = true;

    friend bool operator==(const CCamera&, const CCamera&) = default;

private:
    static CSphere defaultcollsphere()
    {
        CSphere s;
        s.radius = 10.0f;
        return s;
    }
};

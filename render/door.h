#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "geometry/geometry.h"
#include "scene/worldrecords.h"

// A box-shaped door swinging about `axis` through its mesh's node position (the hinge).
// It starts closed; the level file gives its speed, opening angle, axis, world object and
// corner points.
struct CPhyscAnimModel_Door {
    std::int32_t state = 0;                 // 0 closed, 1 opening, 2 stopped, 3 closing
    std::int32_t nextdir = -1;              // after a refused step: -1 none, 0 open, 1 close
    float angspeed = 0.0f;                  // radians per second
    float maxangle = 0.0f;                  // radians
    float angle = 0.0f;                     // current opening, 0 closed
    std::int32_t lasttick = 0;              // tick of the last step
    CVector3f axis{0.0f, 1.0f, 0.0f};       // unit rotation axis
    CModelEx modelex;                       // mesh, culling box, decals, hit queue, flags
    std::vector<CVector3f> doorverts_tmp = std::vector<CVector3f>(8);  // the eight drawn corners

    // Reach of the use key: squared distance from the hero to the hinge below which a
    // door can be used.
    static constexpr float usereachsq = 30000.0f;

    // One frame of a moving door: turns it by the time since the last step, stopping at
    // either end, unless the turned culling box would be outside none of the face planes of
    // `herobox` (one it already reaches into may turn on where it goes no deeper into him); a
    // refused step stops the door where it was and remembers its direction. Then ages and
    // places its decals.
    void update(std::uint32_t now, const CBox& herobox);
    // Draws the twelve triangles from the mesh's current corners with the first texture
    // frame and the colour vertices, then the decals.
    void render(float farplane, float nearplane, std::uint32_t depthbits, CMatrix4x4f projection);
    // The hero at `heroposition` with main box `herobox` is near enough to the hinge to use the
    // door and has the hinge beyond the box's sixth face (before him).
    bool inusereach(const CVector3f& heroposition, const CBox& herobox) const;

    // Whether a turn from `from` to `to` radians past its angle now would leave the hero's
    // `herobox` alone: the turned culling box wholly outside one of his face planes, or, from a
    // pose already in his box, no deeper into it than before. The swing's own test of each step.
    bool turnsclearof(float from, float to, const CBox& herobox) const;
    // Whether a use now would take it to the end it then turns to, every step of `seconds` of
    // its swing clear of `herobox`.
    bool swingsclearof(const CBox& herobox, float seconds) const;

    // Stopped short by the hero standing in its swing: the next use goes on the way it went.
    bool heldbyhero() const;

    // The use key on this door: a closed door opens, a stopped one goes on the way it was
    // going when refused, or else closes. False, and nothing changed, while it moves.
    bool use(std::uint32_t now);
};

// A door triangle as the door stands: a swing moves the mesh vertices but keeps the
// triangles' corner copies and planes as loaded. A triangle whose vertices still sit on its
// corner copies (a closed door) gives those and its stored plane; a moved one gives its
// current vertices and a plane made from them the way the level build makes it.
struct CPosedTriangle {
    std::array<CVector3f, 3> cornerpoints{};
    CPlane plane;
};
CPosedTriangle posedtriangle(const CModel& mesh, const CTriangle& tri);
// The triangle's first edge (corner 0 to corner 1 of its edge record) as it stands: the
// stored edge vector while the triangle has not moved, else from the current vertices.
CVector3f posedfirstedge(const CModel& mesh, const CTriangle& tri);

// The load-time check of a door's shape, which the swing and the drawing index without
// further checks: eight vertices, twelve triangles, twelve texture faces in the first frame
// of the first texture layer, eight drawn corners, and a rotation axis with a direction,
// which is made unit length here. False with the fault in `error` (to be prefixed with the
// door's name) otherwise.
bool validatedoor(CPhyscAnimModel_Door& door, std::string& error);
// The same check without the change: the fault, or empty when the door is sound.
std::string doorshapefault(const CPhyscAnimModel_Door& door);
// Makes a door's rotation axis unit length (a zero or broken axis is left to the check).
void normalisedooraxis(CPhyscAnimModel_Door& door);

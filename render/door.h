#pragma once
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
    // `herobox`; a refused step stops the door where it was and remembers its direction. An
    // accepted step turns about the hinge the mesh's corners and vertex normals, its
    // triangles' corner points and planes, its shared edges' vectors, its culling box and its
    // decals, and works out its triangles' reach again, so all that meets the door meets it
    // where it is drawn. Then ages and places its decals.
    void update(std::uint32_t now, const CBox& herobox);
    // Draws the twelve triangles from the mesh's current corners with the first texture
    // frame and the colour vertices, then the decals.
    void render(float farplane, float nearplane, std::uint32_t depthbits, CMatrix4x4f projection);
    // The hero at `heroposition` with main box `herobox` is near enough to the hinge to use the
    // door and has the hinge beyond the box's sixth face (before him).
    bool inusereach(const CVector3f& heroposition, const CBox& herobox) const;

    // Whether it may stand turned `by` radians past its angle now beside the hero's `herobox`:
    // the turned culling box wholly outside one of his face planes, touching counting as
    // outside. The swing's own test of each step.
    bool turnsclearof(float by, const CBox& herobox) const;
    // Whether a use now would take it to the end it then turns to, each pose its swing asks
    // for clear of `herobox`: the use's short first step, then one step every `seconds`.
    bool swingsclearof(const CBox& herobox, float seconds) const;

    // Stopped short by the hero standing in its swing: the next use goes on the way it went.
    bool heldbyhero() const;

    // The use key on this door: a closed door opens, a stopped one goes on the way it was
    // going when refused, or else closes. False, and nothing changed, while it moves.
    bool use(std::uint32_t now);
};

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

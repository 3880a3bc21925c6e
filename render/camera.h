#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "geometry/geometry.h"

// The one camera of the running level, a member of the scene and reset with it.
struct CCamera {
    // A triangle near the head, named by where it lives rather than by address, so the list
    // stays valid whatever happens to the scene's vectors.
    struct CCollFace {
        enum Owner : std::uint8_t { worldmodel = 0, door = 1 };

        std::uint8_t owner = worldmodel;
        std::uint32_t ownerindex = 0;       // into models_vec (worldmodel) or scenedoors (door)
        std::uint32_t triangleindex = 0;    // into the owner's model.trifaces_vec

        friend bool operator==(const CCollFace&, const CCollFace&) = default;
    };

    std::int32_t mode = 0;                  // 0 follow, 1 head look, 2 aiming, 3 fixed point
    float mindistance = 50.0f;              // a nearer blocked contact is not kept
    float distance = 125.0f;                // zoom offset: follow distance 275 + distance
    CVector3f eye;
    CVector3f center{0.0f, 0.0f, -1.0f};
    CVector3f up{0.0f, 1.0f, 0.0f};
    CVector3f look;                         // (0, 0, 0) until the first game frame sets it
    CQuaternion orbitrotation;              // w first, identity
    std::vector<std::int32_t> visibleleaves_vec;   // octree leaves inside the frustum
    std::vector<CCollFace> collfaces_vec;   // triangles near the head
    std::array<CPlane, 6> frustumplanes{};  // left, right, bottom, top, far, near; normals inward
    CMatrix4x4f projectionmatrix;
    CMatrix4x4f modelviewmatrix;
    CMatrix4x4f clipmatrix;                 // projection x modelview, stored transposed
    CSphere collsphere = defaultcollsphere();  // swept from the head; only the radius is used
    CBox facesbox;                          // the cube around the head bounding collfaces_vec

    friend bool operator==(const CCamera&, const CCamera&) = default;

private:
    static CSphere defaultcollsphere()
    {
        CSphere s;
        s.radius = 10.0f;
        return s;
    }
};

#pragma once
#include <cstdint>
#include <vector>
#include "geometry/geometry.h"
#include "geometry/trireach.h"
#include "render/billboard.h"
#include "render/decal.h"
#include "render/model.h"

// One static world object: its mesh in world coordinates, its effects, its culling box and
// the bullet hits waiting to become decals. Held by value in the scene's models_vec and in
// every door. Copies are deep (the mesh rebuilds its draw arrays); moves hand buffers over.
// The reach table is worked out by the level load and by a door's swing, never stored.
struct CModelEx {
    std::uint8_t canclimb = 0;                       // a climbing wall or overhang: hanging catches and moves hold it
    std::uint8_t colltest = 1;                       // 0: left out of every collision and sight test
    std::int32_t isliquid = 0;                       // 1: does not block an armed civilian's sight
    std::int32_t worldgriddigit = -1;                // grid marker digit; -1 when the object has none
    CModel model;
    CParticleEmitterManager particleemittermanager_model;
    CBillBoardsManager billboardsmanager_model;
    CDecalsManager decalsmanager_model;
    CBox modelbox;                                   // encloses the mesh; tested before any triangle
    std::vector<CAssulted> assulted_vec;             // hits queued by shots, turned into decals when drawn
    CTriReachTable trireach_table;                   // each triangle's reach, for the sweeps' early reject

    friend bool operator==(const CModelEx&, const CModelEx&) = default;
};

// One static point light. The reserved members carry values of the level file that the
// game never reads; they stay so that files keep their layout.
struct CLightObject {
    std::uint8_t reservedflag = 0;
    std::uint8_t markedname = 0;                     // authoring name held a '|'
    float constantattenuation = 1.0f;
    float linearattenuation = 0.0f;
    float quadraticattenuation = 0.0f;
    float reservedvalue0 = 180.0f;
    float reservedvalue1 = 0.0f;
    float range = 0.0f;                              // a character picks the light within range / 4
    std::vector<std::uint32_t> lightaffectnodes_vec; // octree nodes, as stored
    CVector3f reservedvector0;
    CVector3f position;
    CVector3f color;                                 // r, g, b
    CVector3f reservedvector1;
    CVector3f reservedvector2;

    friend bool operator==(const CLightObject&, const CLightObject&) = default;
};

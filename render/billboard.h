#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "geometry/geometry.h"

// A textured quad facing the eye (or turning about a fixed axis), or a strip of quads along
// a polyline: world effects and muzzle blasts. Ages from its start tick; a time to live of
// 0 keeps it for as long as its list lives.
struct CBillBoard {
    std::uint8_t fade = 0;                  // fades out towards the end of its life
    std::uint8_t haspath = 0;               // moves along pathvector
    std::uint8_t hasconstraintaxis = 0;     // turns only about constraintaxis
    std::uint8_t widthanim = 0;             // width grows to maxwidth over its life
    std::uint8_t lengthanim = 0;            // length grows to maxlength over its life
    std::uint8_t isstrip = 0;               // a strip of quads along polylinepoints_vec
    std::uint8_t animatematrix = 0;         // texture matrix animates
    std::uint8_t animatetextures = 0;       // cycles through texture_ids_vec
    std::uint8_t pathupdown = 0;            // path direction flips at each restart
    float pathdisplfrac = 0.0f;             // authored and carried; the motion does not use it
    float pathfrac = 0.0f;                  // current place on the path, 0 to 1
    float width = 0.0f;
    float length = 0.0f;
    float maxwidth = 0.0f;
    float maxlength = 0.0f;
    float currentwidth = 0.0f;
    float currentlength = 0.0f;
    float qstripwidth = 0.0f;               // offset of the strip edges from the polyline
    float scale = 1.0f;                     // texture scale
    float rotstep = 0.0f;
    float translstepx = 0.0f;
    float translstepy = 0.0f;
    float angle = 0.0f;                     // running texture rotation, handed to GL in degrees
    float uoffset = 0.0f;
    float voffset = 0.0f;
    float pathdir = 1.0f;                   // 0 or 1
    std::uint32_t starttick = 0;
    std::uint32_t timetolive = 0;           // ms; 0 lives forever
    std::uint32_t fadetime = 0;             // age in ms after which fading applies
    std::uint32_t currenttexture = 0;       // into texture_ids_vec
    std::uint32_t matrixinterval = 0;       // ms between texture-matrix steps
    std::uint32_t lastmatrixstep = 0;
    std::uint32_t textureinterval = 0;      // ms between texture changes
    std::uint32_t lasttexturechange = 0;
    std::uint32_t pathinterval = 0;         // ms for one run along the path
    std::uint32_t lastpathrestart = 0;
    std::vector<CVector3f> stripverts_vec;  // two per polyline point, rebuilt by every update
    std::vector<CVector3f> polylinepoints_vec;
    std::vector<std::uint32_t> texture_ids_vec;  // GL texture names of the flip-book
    CVector3f basepos;
    CVector3f pos;                          // base position plus the path part
    CVector3f pathvector;
    CVector3f constraintaxis;               // unit axis
    CVector3f rotaxis;                      // axis of the texture rotation
    std::array<CVector3f, 4> corners{};     // rebuilt by every update
    CVector4f color{1.0f, 1.0f, 1.0f, 1.0f};

    // Rebuilds the shape for the eye: a strip's vertices, or a quad's path position, fade,
    // texture animation, size and corners. `age` is now minus the start tick.
    void update(std::uint32_t now, std::uint32_t age, const CVector3f& eye);
    // Draws the shape in immediate mode on the current texture unit with the current
    // texture (and, when animated, its texture matrix, reset afterwards).
    void render() const;

    friend bool operator==(const CBillBoard&, const CBillBoard&) = default;
};

// A billboard the update and the drawing can serve: at least one texture, and a strip has
// at least two points. Loaders drop the others.
bool billboarddrawable(const CBillBoard& billboard);
// Removes every billboard that is not drawable, keeping the order of the rest; returns how
// many went.
std::size_t dropundrawablebillboards(std::vector<CBillBoard>& billboards);

// A list of live billboards in drawing order.
struct CBillBoardsManager {
    std::vector<CBillBoard> billboards_vec;

    // Ages the list: removes the billboards whose time to live has run out (keeping the
    // order of the rest) and updates the others.
    void updatebillboards(std::uint32_t now, const CVector3f& eye);
    // Draws the list with alpha blending, in order; an empty list leaves blending alone.
    void renderbillboards() const;

    friend bool operator==(const CBillBoardsManager&, const CBillBoardsManager&) = default;
};

// Template billboards copied into a live list every `interval` ms.
struct CParticleEmitter {
    std::uint32_t interval = 0;             // ms between two emissions
    std::uint32_t lastemission = 0;         // tick
    std::vector<CBillBoard> emitterbillboards;

    friend bool operator==(const CParticleEmitter&, const CParticleEmitter&) = default;
};

// Emitters taking turns: the current one emits when its interval has passed, then the
// turn moves on.
struct CParticleEmitterManager {
    std::uint32_t currentemitter = 0;       // into particleemitter_vec
    std::vector<CParticleEmitter> particleemitter_vec;

    // Appends copies of the current emitter's templates to `target`, started at `now`.
    void emit(std::uint32_t now, CBillBoardsManager& target) const;
    // When the current emitter's interval has passed: emits from it and passes the turn on.
    void update(std::uint32_t now, CBillBoardsManager& target);

    friend bool operator==(const CParticleEmitterManager&, const CParticleEmitterManager&) = default;
};

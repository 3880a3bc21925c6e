/*
 * Ages billboards and works out their geometry for the current eye. Emitters copy their templates
 * into a live list, stamped with a start tick; the list's update drops the expired ones and hands
 * each survivor its age. A strip then gets only its edge vertices, while a quad goes through path,
 * fade, texture steps and size before its corners, which need the finished position and size.
 * Times are unsigned tick differences, so they stay right when the counter wraps.
 */
#include "render/billboard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/random.h"
#include "platform/platform.h"
#include "render/texturematrix.h"

namespace {

constexpr float kTinyLength = 0.00001f;

// v divided by its length when that is long enough to divide by.
CVector3f unitifpossible(const CVector3f& v)
{
    const float len = length(v);
    return len > kTinyLength ? v * (1.0f / len) : v;
}

// Each point is pushed out both ways along a side perpendicular to the line and to the sight line,
// so the strip turns its breadth to the eye. An inner point takes its tangent from both
// neighbours, and adjoining quads share its pair of vertices. At least two points are needed, as
// the end tangents read a neighbour unchecked.
void updatestrip(CBillBoard& b, const CVector3f& eye)
{
    const std::vector<CVector3f>& p = b.polylinepoints_vec;
    const std::size_t n = p.size();
    b.stripverts_vec.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const CVector3f view = unitifpossible(eye - p[i]);
        CVector3f tangent;
        if (i == 0)
            tangent = p[1] - p[0];
        else if (i == n - 1)
            tangent = p[n - 1] - p[n - 2];
        else
            tangent = p[i + 1] - p[i - 1];
        const CVector3f side = cross(unitifpossible(tangent), view);
        b.stripverts_vec.push_back(p[i] - side * b.qstripwidth);
        b.stripverts_vec.push_back(p[i] + side * b.qstripwidth);
    }
}

void updatepath(CBillBoard& b, std::uint32_t now)
{
    if (!b.haspath) {
        b.pos = b.basepos;
        return;
    }
    if (now - b.lastpathrestart > b.pathinterval) {
        if (b.pathupdown)
            b.pathdir = b.pathdir == 1.0f ? 0.0f : 1.0f;
        b.lastpathrestart = now;
    }
    // A zero interval runs the path in no time: the billboard sits at its run's start.
    const float run = b.pathinterval == 0
                          ? 0.0f
                          : static_cast<float>(now - b.lastpathrestart) / static_cast<float>(b.pathinterval);
    // With pathdir 0 the place runs from 0 up to 1, with pathdir 1 from 1 back to 0: a quarter
    // into the interval, run is 0.25 and the place 0.25 or 0.75.
    b.pathfrac = std::fabs(b.pathdir - run);
    b.pos = b.basepos + b.pathvector * b.pathfrac;
}

// Next flip-book texture; after the last one the book is shuffled and starts again.
void fliptexture(CBillBoard& b, std::uint32_t now)
{
    if (now - b.lasttexturechange <= b.textureinterval)
        return;
    // Counting restarts from now, so a late call flips once and does not catch up on missed
    // changes.
    b.lasttexturechange = now;
    if (b.currenttexture + 1 < b.texture_ids_vec.size()) {
        ++b.currenttexture;
        return;
    }
    b.currenttexture = 0;
    gamesrand(platform::tickcount());
    gameshuffle(b.texture_ids_vec);
}

void buildcorners(CBillBoard& b, const CVector3f& eye)
{
    const CVector3f& c = b.pos;
    CVector3f side;
    CVector3f up;
    if (b.hasconstraintaxis) {
        const CVector3f& a = b.constraintaxis;
        // The eye slid along the axis to the height of the centre, which relies on a unit axis.
        // With axis (0, 1, 0), centre at the origin and eye (3, 5, 4) it is (3, 0, 4), and side
        // becomes (0.8, 0, -0.6).
        const CVector3f projectedeye = eye - a * (dot(a, eye) - dot(a, c));
        side = cross(a, unitifpossible(projectedeye - c));
        up = a;
    } else {
        CVector3f forward = unitifpossible(c - eye);
        // The world's up made perpendicular to the view: eye + Y projected onto the plane
        // through the eye facing along the view, minus the eye.
        const CVector3f raised = eye + CVector3f(0.0f, 1.0f, 0.0f);
        const CVector3f worldup = (raised - forward * (dot(forward, raised) - dot(forward, eye))) - eye;
        forward = -forward;
        side = unitifpossible(cross(worldup, forward));
        up = cross(forward, side);
    }
    const CVector3f s = side * (b.currentwidth * 0.5f);
    const CVector3f u = up * (b.currentlength * 0.5f);
    // The corners go round the edge, as the drawing's GL_QUADS and texture coordinates expect.
    b.corners[0] = c + s + u;
    b.corners[1] = c - s + u;
    b.corners[2] = c - s - u;
    b.corners[3] = c + s - u;
}

}  // namespace

void CBillBoard::update(std::uint32_t now, std::uint32_t age, const CVector3f& eye)
{
    if (isstrip) {
        updatestrip(*this, eye);
        return;
    }
    // The share of life used up; a billboard without a time to live counts as 1, so an animated
    // size stands at its maximum from the start.
    const float f = timetolive == 0 ? 1.0f : static_cast<float>(age) / static_cast<float>(timetolive);
    updatepath(*this, now);
    if (fade && timetolive != 0 && age > fadetime)
        color.w = std::max(1.0f - f, 0.0f);
    if (animatematrix)
        steptexturematrix(*this, now);
    if (animatetextures)
        fliptexture(*this, now);
    currentwidth = widthanim ? (1.0f - f) * width + f * maxwidth : width;
    currentlength = lengthanim ? (1.0f - f) * length + f * maxlength : length;
    buildcorners(*this, eye);
}

bool billboarddrawable(const CBillBoard& billboard)
{
    return !billboard.texture_ids_vec.empty() && (!billboard.isstrip || billboard.polylinepoints_vec.size() >= 2);
}

std::size_t dropundrawablebillboards(std::vector<CBillBoard>& billboards)
{
    return std::erase_if(billboards, [](const CBillBoard& b) { return !billboarddrawable(b); });
}

void CBillBoardsManager::updatebillboards(std::uint32_t now, const CVector3f& eye)
{
    // One pass that closes the gaps as it goes, so removing many costs no more than one.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < billboards_vec.size(); ++i) {
        CBillBoard& b = billboards_vec[i];
        const std::uint32_t age = now - b.starttick;
        if (b.timetolive != 0 && b.timetolive < age)
            continue;
        b.update(now, age, eye);
        // A vector moved onto itself may lose its contents, so a billboard already in place is
        // left alone.
        if (kept != i)
            billboards_vec[kept] = std::move(b);
        ++kept;
    }
    billboards_vec.resize(kept);
}

void CParticleEmitterManager::emit(std::uint32_t now, CBillBoardsManager& target) const
{
    if (particleemitter_vec.empty())
        return;
    for (const CBillBoard& templ : particleemitter_vec[currentemitter].emitterbillboards) {
        target.billboards_vec.push_back(templ);
        target.billboards_vec.back().starttick = now;
    }
}

void CParticleEmitterManager::update(std::uint32_t now, CBillBoardsManager& target)
{
    if (particleemitter_vec.empty())
        return;
    CParticleEmitter& emitter = particleemitter_vec[currentemitter];
    // Each emitter keeps its own last tick, so its interval also runs while others have the turn,
    // and it may be due as soon as its turn comes.
    if (now - emitter.lastemission <= emitter.interval)
        return;
    emitter.lastemission = now;
    emit(now, target);
    currentemitter = currentemitter + 1 < particleemitter_vec.size() ? currentemitter + 1 : 0;
}

#pragma once
// A civilian with a full-size skeleton of one-motion bones, enough for the behaviour step.

#include "npc/npc.h"

struct NpcBody {
    CNPC npc{CNPC_Template{}};

    NpcBody()
    {
        CAnimModel& m = npc.animmodel;
        m.bones_vec.resize(33);
        for (CBone& b : m.bones_vec) {
            b.animotions_vec.resize(2);
            b.currindex = 0;
            b.animotions_vec[0].finished = 0;
        }
        m.legbonesids_vec = {1, 2};
        m.torsobonesids_vec = {0, 9, 10};
        m.armbonesids_vec = {12, 13, 22};
        m.headbonesids_vec = {31, 32};
    }

    CAnimModel& model() { return npc.animmodel; }
    void legsat(std::int32_t motion, bool finished)
    {
        CAnimModel& m = model();
        m.legsmotion = m.torsomotion = m.armsmotion = m.headmotion = motion;
        m.bones_vec[1].currid = motion;
        m.bones_vec[1].animotions_vec[0].finished = finished ? 1 : 0;
    }
    // Whether a switch at once marked the current motions of legs and upper body finished.
    bool switchedatonce() const
    {
        const auto& b = npc.animmodel.bones_vec;
        return b[2].animotions_vec[0].finished && b[12].animotions_vec[0].finished &&
               b[32].animotions_vec[0].finished && b[0].animotions_vec[0].finished;
    }
};

#include "geometry/collvolumes.h"

#include "anim/animmodel.h"

namespace {

// Translation of M becomes -(3 x 3 part) . p.
void placetranslation(CMatrix4x4f& M, const CVector3f& p)
{
    for (int i = 0; i < 3; ++i)
        M.m[12 + i] = -(M.m[i] * p.x + M.m[4 + i] * p.y + M.m[8 + i] * p.z);
}

}  // namespace

void setcollvolumespos(CAnimModel& character, const CVector3f& centre)
{
    CSphere& sphere = character.collsphere;
    placetranslation(sphere.tounit, centre);
    sphere.fromunit = sphere.tounit;
    // A singular fit keeps the copy: the result is unusable either way and the sweeps
    // refuse it by their own inversion.
    [[maybe_unused]] const bool invertible = sphere.fromunit.invert();

    CBox& box = character.mainbox;
    placetranslation(box.worldtobox, centre);
    box.worldtoboxtransposed = transposed(box.worldtobox);
}

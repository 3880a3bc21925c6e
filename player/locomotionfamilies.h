#pragma once
// The motion families of the hero's locomotion. Each runs for one frame from the dispatch and
// leaves the hero moved, stopped, fallen or switched to another motion.

#include <cstdint>
#include <vector>

class CScene;
class CAnimModel;
struct CLocomotionFrame;

// Family of a legs motion as the dispatch reads it (row of the table, 0 none).
enum class Family {
    none,
    bumprecoil,
    standing,
    slides,
    walking,
    running,
    jumpfall,
    unsquoting,
    hangturn,
    hangmove,
    climbing,
    dropbelowledge,
    crawling,
};

// The family for `legs`; `onledge`, Down and D held decide the hanging rows.
Family locomotionfamily(std::int32_t legs, bool onledge, bool downanddheld);

// A hanging hero kept square to his ledge and at his distance from the wall, and his climb
// up onto it: before anything else, collision switch or not.
void hangrealignandclimb(CScene& scene, CAnimModel& hero, const std::vector<std::uint32_t>& nodes,
                         std::uint32_t tick);

// On the ground.
void bumprecoil(CLocomotionFrame& frame);
void standing(CLocomotionFrame& frame);
void slides(CLocomotionFrame& frame);
void walking(CLocomotionFrame& frame);
void running(CLocomotionFrame& frame);

// In the air, on ledges and walls, squatting and crawling.
void jumpfall(CLocomotionFrame& frame);
void unsquoting(CLocomotionFrame& frame);
void hangturn(CLocomotionFrame& frame);
void hangmove(CLocomotionFrame& frame);
void climbing(CLocomotionFrame& frame);
void dropbelowledge(CLocomotionFrame& frame);
void crawling(CLocomotionFrame& frame);

// The walker's pull-back onto an edge is made once until a floor is found again; the byte
// outlives levels. Tests reset it.
bool edgecaught();
void resetedgecaught();

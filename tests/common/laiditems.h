#pragma once
// The items a play test's level lays: where they lie, and laying them again between the cases
// of one test.

#include <vector>

#include "scene/scene.h"
#include "tests/common/playtest.h"

namespace testsupport {

// Where every item of the level lies, kind by kind in the use key's order.
inline std::vector<CVector3f> itempositions(const CScene& scene)
{
    std::vector<CVector3f> places;
    const CScene::CWorldAccess& w = scene.worldaccess;
    const auto add = [&](const auto& items) {
        for (const auto& item : items)
            places.push_back(item.position);
    };
    add(w.weapons_vec);
    add(w.backpacks_vec);
    add(w.ammunitionpacks_vec);
    add(w.smallhealthpacks_vec);
    add(w.letters_vec);
    add(w.valuables_vec);
    return places;
}

// The items as the level laid them and what he carried then, to lay them again between cases.
struct LaidItems {
    explicit LaidItems(PlayTest& play)
        : play(play), scene(play.scene()), hero(play.hero()), items(scene.worldaccess), nodes(scene.octreenodes_vec),
          carried(hero.animmodelaccess)
    {
    }
    // A letter a case took opens the reader over the game. Closed as a player closes it, the
    // game's view comes back; laid again under it, the reader would vanish and every later case
    // would judge what the camera sees through the reader's flat screen projection.
    void again() const
    {
        if (hero.animmodelaccess.letterdisplayengine.readeropen != 0)
            closereader(play);
        scene.worldaccess = items;
        scene.octreenodes_vec = nodes;
        hero.animmodelaccess = carried;
    }
    PlayTest& play;
    CScene& scene;
    CAnimModel& hero;
    const CScene::CWorldAccess items;
    const std::vector<COctreeNode> nodes;
    const CAnimModelAccess carried;
};

} // namespace testsupport

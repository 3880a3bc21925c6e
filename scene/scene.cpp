/*
 * Picks a contact's owner by unchecked index, so the default -1 must never arrive here.
 */
#include "scene/scene.h"
#include <utility>

const CModelEx& CScene::collmodel(const CCollGeomCorrect& contact) const
{
    if (contact.isdoor)
        return scenedoors[static_cast<std::size_t>(contact.model)].modelex;
    return models_vec[static_cast<std::size_t>(contact.model)];
}

CModelEx& CScene::collmodel(const CCollGeomCorrect& contact)
{
    // Casts away just the const that as_const added.
    return const_cast<CModelEx&>(std::as_const(*this).collmodel(contact));
}

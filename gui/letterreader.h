#pragma once
// The letters reader: the hero's collected letters full screen, one page at a time, with
// previous, next and close buttons. Its state and its set-up, input and drawing are
// members of CAnimModelAccess::CLetterDisplayEngine (anim/animmodelaccess.h); while it is
// open the frame driver runs its update and render instead of the game frame and, once
// closerequested(), calls close() and shifts the level's time stamps by the result.

#include <cstdint>

class CScene;

// Opens the hero's reader at `letter`: the level freezes behind it, fog goes off, the
// cursor shows. Refused (false, nothing changed) unless `letter` is one of the hero's
// letters, so the reader never opens on a page that is not there.
bool openletterreader(CScene& scene, std::int32_t letter, std::uint32_t tick);

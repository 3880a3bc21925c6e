#pragma once
// Shared by the SDL backend's files.

#include <SDL.h>

#include <deque>

#include "platform/platform.h"

namespace platform::sdl {

// Records made by the backend itself, handed out by pollevent before SDL's queue.
std::deque<Event>& pendingevents();

// Makes sure SDL's event queue runs (also before any window exists).
bool ensureevents();

// Turns the mixer's end-of-play notice into a soundfinished record; false when the
// SDL event is not one or belongs to a sound closed meanwhile.
bool soundevent(const SDL_Event& sdlevent, Event& event);

} // namespace platform::sdl

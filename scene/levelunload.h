#pragma once

class COGL;

// Back to no level loaded: deletes the GL textures of the level's texture table (one
// call, needs the GL context current), clears the fade and hides the quick selection,
// then replaces the running scene by an empty one. Harmless on the empty level, where
// it makes no GL call.
void unloadlevel(COGL& app);

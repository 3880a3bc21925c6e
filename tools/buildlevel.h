#pragma once
// The level build: a level's authoring text made into its record file, as a modder runs it
// with the buildlevel program.

#include <string>
#include <vector>

struct FileFault;

class COGL;

namespace levelbuild {

// Builds the level `levelname` of the game folder that is the working directory from its
// authoring text into app.gameworld (empty; a GL context current), and on success writes
// "levels/<levelname>/level.lbn" whole (temporary file, then rename) and removes that
// level's "world.gbn" so the next start bakes its grid again. The scene is emptied again
// before it returns. False when any reader of the import showed its message (as a message
// box), also one the game's own text load would go on from, or when the file cannot be
// written (`error` says so); the level's files are then as they were.
bool buildlevel(COGL& app, const std::string& levelname, std::string& error);

// A box's text as the tool prints it: the file (and line) of the first fault of `faults` with
// that text put before it, when the text does not name the file itself. The fault is taken
// off the list, so a second box of the same text finds its own.
std::string withitsfile(const std::string& text, std::vector<FileFault>& faults);

} // namespace levelbuild

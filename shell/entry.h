#pragma once

#include <functional>

class COGL;
class CStartFiles;

// The whole program: static set-up, start-up, message loop, shutdown, static
// tear-down. Returns the process exit code: 1 when the window or its GL context could
// not be had, else 0. Files are read and written in the working directory.
int gamemain();

// Start-up to shutdown on an application object that the static set-up has built.
int runapplication(COGL& app);

// Configuration ("gamcfg.cfg" read or created), the full-screen window titled
// "Ombrel_Saga" of the configured size, the wave volume, the GL context and its state,
// the window shown. False when the window, its size or its GL context cannot be had;
// one line on standard error says which, and the window is then gone. Failures that
// only end the program early (configuration, font, capability check, display mode)
// show their box and set the quit flag or post a quit message.
// `reached`, when given, hears of each stage as it ends, so a benchmark can time them.
enum class StartStage { window, graphics, menus };
bool startapplication(COGL& app, const std::function<void(StartStage)>& reached = {});

// The start's GL state, font and capability check (COGL::initgl) on what `files` read. A box
// may be shown from a forked copy of the process, which hangs when another thread held a
// lock at the fork: when one of them will show a box, `files`' readings end first.
void initgraphics(COGL& app, CStartFiles& files);

// Releases what the start-up took, in order: the level's and the menus' textures, the
// wave volume as found at start, every sound, the font's glyph lists, then the window
// with its GL context and display mode.
void shutdownapplication(COGL& app);

#pragma once
#include <string>

// Boxes that a per-frame path could raise frame after frame for one cause: the first
// box of a caption and text is shown, its repeats are only written to standard error
// as "CAPTION: text (repeated)", until forgetshownboxes lets each show once more.
void showboxonce(const std::string& caption, const std::string& text);

// Every cause may show its box again; called when a level starts.
void forgetshownboxes();

#pragma once
// The held keys as the hero's key rules name them.

#include <cstdint>
#include <string>
#include <vector>

// Polls the keyboard into `names` (arrow name first, then the action key, then "RSHIFT";
// "NONE" when nothing the rules know is held) and the two turn flags handed to the key
// rules with them. An exhausted hero's F is not reported.
void readpressedkeys(bool exhausted, std::vector<std::string>& names, std::uint8_t& turnright,
                     std::uint8_t& turnleft);

// Marks the mouse buttons held now as taken by a menu or the letter reader: the game reads
// each as up until it is let go, so the click that closed them draws or fires nothing.
void spendheldmousebuttons();

/*
 * Hands control to gamemain, whose result becomes the process exit status.
 */
#include "shell/entry.h"

int main() { return gamemain(); }

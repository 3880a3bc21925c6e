#pragma once
// The only door to the machine (filled in by the platform layer work).

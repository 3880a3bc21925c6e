// Filled in by the SDL backend.

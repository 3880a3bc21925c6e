// The least a start to a full-screen GL window can cost here: the same SDL calls the game's
// backend makes for its window, context and display mode, one clear and one swap. realstart.sh
// times it as it times the game, so the game's own share is the difference.
//
//   floor WIDTH HEIGHT
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const int width = atoi(argv[1]);
    const int height = atoi(argv[2]);
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 32);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window =
        SDL_CreateWindow("floor", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : NULL;
    if (!context) {
        // The game asks for less depth when 32 bits are refused.
        if (window)
            SDL_DestroyWindow(window);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("floor", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
        context = window ? SDL_GL_CreateContext(window) : NULL;
    }
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        fprintf(stderr, "no GL context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode current, closest;
    if (SDL_GetCurrentDisplayMode(display, &current) == 0) {
        SDL_DisplayMode wanted = current;
        wanted.w = width;
        wanted.h = height;
        if (SDL_GetClosestDisplayMode(display, &wanted, &closest))
            SDL_SetWindowDisplayMode(window, &closest);
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
        fprintf(stderr, "not full screen: %s\n", SDL_GetError());
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    glClearColor(0.7f, 0.7f, 0.7f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// The least a start to a full-screen GL window can cost here: the same SDL calls the game's
// backend makes for its window, context and display mode, one clear and one swap. realstart.sh
// times it as it times the game, so the game's own share is the difference.
// With "menu", it also uploads every .gtx image under images/ of the working folder (the menus'
// images of a game folder) and draws each once over the screen, blended and depth-tested as
// the menus draw: what the driver costs for the title menu's pictures, with nothing of the game.
//
//   floor WIDTH HEIGHT [menu]
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Uploads one .gtx file (four little-endian 32-bit integers: channels, width, height, GL pixel
// format, then the pixels) as a texture without mipmaps; 0 when it cannot be read.
static GLuint uploadgtx(const char* path)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return 0;
    int32_t header[4];
    GLuint name = 0;
    if (fread(header, sizeof header, 1, f) == 1 && header[0] >= 1 && header[0] <= 4 && header[1] > 0 &&
        header[2] > 0 && header[1] <= 8192 && header[2] <= 8192) {
        const size_t bytes = (size_t)header[0] * (size_t)header[1] * (size_t)header[2];
        unsigned char* pixels = malloc(bytes);
        if (pixels && fread(pixels, 1, bytes, f) == bytes) {
            static const GLint internal[] = {GL_LUMINANCE8, GL_LUMINANCE8_ALPHA8, GL_RGB8, GL_RGBA8};
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, internal[header[0] - 1], header[1], header[2], 0, (GLenum)header[3],
                         GL_UNSIGNED_BYTE, pixels);
        }
        free(pixels);
    }
    fclose(f);
    return name;
}

static void drawmenuimages(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    GLuint textures[64];
    int count = 0;
    DIR* folder = opendir("images");
    struct dirent* entry;
    while (folder && count < 64 && (entry = readdir(folder))) {
        const size_t length = strlen(entry->d_name);
        char path[512];
        if (length > 4 && strcmp(entry->d_name + length - 4, ".gtx") == 0 &&
            snprintf(path, sizeof path, "images/%s", entry->d_name) < (int)sizeof path)
            textures[count] = uploadgtx(path), count += textures[count] != 0;
    }
    if (folder)
        closedir(folder);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 0; i < count; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
        glBegin(GL_QUADS);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f((float)width, (float)height, 0.5f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(0.0f, (float)height, 0.5f);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(0.0f, 0.0f, 0.5f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f((float)width, 0.0f, 0.5f);
        glEnd();
    }
    glDisable(GL_BLEND);
    glFlush();
}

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
    if (argc > 3 && strcmp(argv[3], "menu") == 0)
        drawmenuimages(width, height);
    else
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

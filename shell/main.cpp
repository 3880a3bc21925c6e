// Stand-in entry point until the application shell lands: opens the game's window,
// clears it, presents it and quits.

#include <GL/gl.h>

#include "platform/platform.h"

int main()
{
    if (!platform::createwindow("Ombrel_Saga", 800, 600, 32))
        return 1;
    platform::showwindow();
    glClearColor(0.7f, 0.7f, 0.7f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    platform::swapbuffers();
    std::uint32_t start = platform::tickcount();
    bool quit = false;
    while (!quit && platform::tickcount() - start < 500) {
        platform::Event event;
        while (platform::pollevent(event))
            quit = quit || event.type == platform::EventType::quit;
    }
    platform::destroywindow();
    return 0;
}

/*
 * Bakes a navigation grid for each level folder that has none, in one blocking run inside a single
 * call. makeworldgbn collects the names and hands them one at a time to installlevel, which loads
 * the level into app.gameworld, builds the grid, tests the disk space, writes the file and
 * unloads. All levels go through that one scene, so each is unloaded before the next is loaded.
 * The percentage is kept in app.makeworldgbn and redrawn after every step. Only a disk space
 * problem ends the loop early; after other failures it goes on to the next level.
 */
#include "scene/installation.h"

#include <GL/gl.h>

#include <cstdio>

#include "npc/worldgridbuild.h"
#include "platform/platform.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "scene/worldgridfile.h"
#include "shell/fontengine.h"
#include "shell/oncebox.h"
#include "shell/ogl.h"

namespace {

void errorbox(const std::string& text) { platform::messagebox("ERROR", text, platform::BoxIcon::error); }

// Stops the installation for the rest of this run; what is baked stays baked.
void abandon(COGL& app, const std::string& message)
{
    errorbox(message);
    unloadlevel(app);
    quitflag = 1;
}

// Bakes one level; false when the installation has to stop.
bool installlevel(COGL& app, const std::string& name, std::int32_t step)
{
    COGL::CMakeWorldgbn& install = app.makeworldgbn;
    // The frame loop does not run during the bake, so each step has to present its own screen.
    auto advance = [&](std::int32_t steps) {
        install.progress += step * steps;
        drawinstallprogress(app);
    };

    // The load has reported why; the level stays without a grid file and is tried again
    // at the next start.
    if (!loadlevel(app, name, levelmode_binary)) {
        // A skipped level counts all four steps at once, so the percentage ends where it would
        // have with the level baked.
        advance(4);
        return true;
    }
    advance(1);

    CScene& scene = app.gameworld;
    // The build reports a grid too large to hold; nothing is written then.
    const bool built = !scene.octreenodes_vec.empty() && buildworldgrid(scene);
    advance(1);

    // Without a grid the steps below still run, so the level is unloaded and counted like the
    // others.
    if (built) {
        const std::string folder = std::string(levelsfolder) + "/" + name;
        std::uint64_t available = 0;
        if (!platform::freebytes(folder, available)) {
            abandon(app, "Unable to query free space in disk");
            return false;
        }
        std::string shortage;
        if (!installspacesuffices(available, scene.worldgrid, shortage)) {
            abandon(app, shortage);
            return false;
        }
        // A failed write has shown its message; the next start tries again.
        writeworldgbn(folder, scene.worldgrid);
    }
    advance(1);
    unloadlevel(app);
    advance(1);
    return true;
}

}  // namespace

void makeworldgbn(COGL& app)
{
    COGL::CMakeWorldgbn& install = app.makeworldgbn;
    if (!install.busy)
        return;
    if (!levelswithoutgrid(install.levelnames))
        errorbox("Unable to open levels directory");
    if (!install.levelnames.empty()) {
        platform::setcursor(busycursor);
        glClearColor(0.75f, 0.75f, 0.75f, 1.0f);
        drawinstallprogress(app);
        const std::int32_t step = installprogressstep(install.levelnames.size());
        for (const std::string& name : install.levelnames)
            if (!installlevel(app, name, step))
                break;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        platform::setcursor(staticcursor);
    }
    // loadlevelbin tests this flag to leave the grid file unread, so it stays set until the last
    // level is done.
    install.busy = 0;
}

void drawinstallprogress(COGL& app)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(0.5f, 0.0f, 0.5f, 0.9f);
    glPushMatrix();
    glTranslatef(static_cast<float>(screenwidth) * 0.5f, static_cast<float>(screenheight) * 0.5f, 1.0f);
    glScalef(2.0f, 2.0f, 2.0f);
    glDisable(GL_TEXTURE_2D);
    fontengine.print(true, "%s", installprogresstext(app.makeworldgbn.progress).c_str());
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
    reportglerror();
    glFlush();
    platform::swapbuffers();
}

bool levelswithoutgrid(std::vector<std::string>& names)
{
    names.clear();
    std::vector<platform::DirEntry> entries;
    if (!listlevelsfolder(entries))
        return false;
    for (const platform::DirEntry& entry : entries) {
        if (!entry.isdirectory)
            continue;
        // Only a plain file counts; a folder called world.gbn does not.
        bool hasgrid = false;
        for (const platform::DirEntry& file : platform::listdirectory(std::string(levelsfolder) + "/" + entry.name))
            hasgrid = hasgrid || (!file.isdirectory && file.name == "world.gbn");
        if (!hasgrid)
            names.push_back(entry.name);
    }
    return true;
}

std::string installprogresstext(std::int32_t progress)
{
    // The text takes 40 characters, the space 1, the number at most 11, the percent sign and
    // terminator 2: 54 in all.
    char text[64];
    std::snprintf(text, sizeof text, "%s %d%%", "Please wait as installation completes...", progress);
    return text;
}

std::int32_t installprogressstep(std::size_t levels)
{
    // Three levels give 100 / 12 = 8, so their twelve steps end at 96. The test for zero avoids a
    // division by zero.
    return levels == 0 ? 0 : static_cast<std::int32_t>(100 / (4 * levels));
}

bool installspacesuffices(std::uint64_t freebytes, const CWorldGrid& grid, std::string& message)
{
    const std::uint64_t needed = worldgbnfilesize(grid) + installspacemargin;
    if (freebytes > needed)
        return true;
    // Here freebytes is at most needed, so the unsigned difference cannot wrap. 1572864 missing
    // bytes are shown as 1.500000.
    const long double megabytes = static_cast<long double>(needed - freebytes) / 1048576.0L;
    // The first call only measures the text. The second writes it, its terminator landing on the
    // string's own, hence size() + 1.
    const int length = std::snprintf(nullptr, 0, "%Lf", megabytes);
    std::string number(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(number.data(), number.size() + 1, "%Lf", megabytes);
    message = number +
              " MB of space needed.\nThere is not enough disk space in this drive or partition to finish installation.\n"
              " Copy the game folder to another drive or partition with more space,\n"
              " and run the game again to continue with the installation.";
    return false;
}

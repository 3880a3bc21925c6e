#pragma once
// Play tests: a sample level of the generated game folder, loaded by the real level load and
// run by the real frame driver on the headless backend. Keys and cursor are set per frame,
// the clock advances at the game's 26 frames a second, and the scene can be read after
// every frame.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "scene/scene.h"
#include "tests/common/scratchfolder.h"
#include "tools/gamefolder_images.h"

class COGL;

namespace testsupport {

// The game's window on the headless backend at `width` x `height` with the screen size set,
// the capability check passed (the offscreen context lacks only a back buffer) and the fixed
// GL state, as after the start-up. `closegamewindow` undoes it.
void opengamewindow(int width, int height);
void closegamewindow();

// Writes into `folder`, emptied first, the files every play test's game folder starts with:
// the sample levels, their images, the shot sounds and the grids the first start bakes. Play
// tests then read them from there when GAME_PLAYFILES names the folder. The game window must
// be open. False, with nothing written, when a level's grid was not baked; false when a file
// could not be written.
bool writeplayfiles(const std::filesystem::path& folder);
// The same from `files` in place of the sample game folder's.
bool writeplayfiles(const std::filesystem::path& folder, std::vector<gamefolder::GameFile> files);

// The sample levels, their images and the shot sounds.
std::vector<gamefolder::GameFile> samplefiles();

class PlayTest {
public:
    static constexpr int framespersecond = 26;

    // How the level comes up: loaded as Begin loads it, or by a player's click on Begin in the
    // title menu of a fresh start.
    enum class Start { loaded, begin };

    // Writes the sample game folder's levels, their images, shot sounds and navigation grids into a
    // scratch working folder and opens an 800 x 600 window. With Start::loaded, loads `level` as
    // Begin does, menus closed and the game view's projection set; no frame has run yet. With
    // Start::begin (the default level only), the title menu comes up as at a start, and a click
    // on its Begin button loads the level: the hero stands where the load left him, and frames
    // have run.
    explicit PlayTest(const std::string& level = "Tolvan2", Start start = Start::loaded);
    // The same, loaded, with `ownfiles` written into the folder beside the sample game folder's
    // (a level of the test's own, say) before the start's installation, which bakes their grids.
    PlayTest(const std::string& level, const std::vector<gamefolder::GameFile>& ownfiles);
    ~PlayTest();
    PlayTest(const PlayTest&) = delete;
    PlayTest& operator=(const PlayTest&) = delete;

    // False when the level did not load; the boxes say why.
    bool loaded() const { return loaded_; }

    // Input as the next frames read it: the key held, and its message queued for the window
    // procedure, which the next frame's message pass hands over as the game's loop does.
    void press(platform::Key key);
    void press(std::initializer_list<platform::Key> keys);
    void release(platform::Key key);
    void releaseall();
    // Puts the hero standing with his soles at `feet`, his heading `angle` (0 faces +z, pi/2
    // +x), as if he had walked there. No frame runs.
    void placehero(const CVector3f& feet, float angle);
    void cursor(int x, int y) { platform::headless::setcursorpos(x, y); }
    // A mouse button held for `seconds` (at least one frame), then let go for a frame.
    void click(platform::Key button, double seconds = 0.25);
    // A key typed: pressed for a frame and let go.
    void type(platform::Key key);
    // With the current weapon raised to the aim, lays it on `target` as a player does with
    // the mouse: each frame the cursor leaves the screen centre by the turn and tilt still
    // wanted, until the line of the gun's shot passes within `tolerance` units of the
    // target with the cursor at rest. False when `seconds` pass first.
    bool aimat(const CVector3f& target, float tolerance = 4.0f, double seconds = 3.0);

    // The clock moves on by `seconds` with no frame run, as over a time the game left the
    // level alone (the menu or the letters reader open): the next frame reads the later tick.
    void away(double seconds);
    // Advances the clock by one frame's time (1000/26 ms, kept exact over many frames), hands
    // the waiting messages to the window procedure and runs the frame driver once.
    void frame();
    // `count` frames; `after(i)` runs after frame i (0-based) when given.
    void frames(int count, const std::function<void(int)>& after = {});
    // The frames of `seconds` of play.
    void play(double seconds, const std::function<void(int)>& after = {});
    // Frames until `done` holds after one; false when `seconds` pass first.
    bool until(double seconds, const std::function<bool()>& done);

    COGL& app() { return *app_; }
    CScene& scene();
    CAnimModel& hero() { return scene().hero; }
    std::uint32_t tick() const;
    int framesrun() const { return frame_; }
    // Every message box shown since the level started loading.
    const std::vector<platform::headless::Box>& messageboxes() const { return platform::headless::messageboxes(); }
    // A test's check that the play raised no box; a failure quotes the first one.
    void expectnoboxes() const;
    // The colour a screenshot shows at (x, y), origin top left.
    // Fails the test where Mesa draws nothing: such a test belongs in the play tests that
    // draw the picture (tests/CMakeLists.txt).
    std::array<std::uint8_t, 4> pixel(int x, int y) const;

private:
    PlayTest(const std::string& level, Start start, const std::vector<gamefolder::GameFile>& ownfiles);
    void beginfromtitlemenu(const std::string& level);
    static void pushkeymessage(platform::Key key, platform::EventType type);

    WorkingFolder folder_;
    std::unique_ptr<COGL> app_;
    std::uint32_t start_ = 0;
    std::uint32_t away_ = 0;  // ms the clock has moved on without frames
    int frame_ = 0;
    bool loaded_ = false;
};

// The letters reader closed with its button, the cursor back at the screen centre.
void closereader(PlayTest& play);

} // namespace testsupport

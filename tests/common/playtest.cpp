#include "tests/common/playtest.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/bytes.h"
#include "base/oncebox.h"
#include "gui/guitextures.h"
#include "scene/installation.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "shell/glcaps.h"
#include "shell/messageloop.h"
#include "shell/ogl.h"
#include "tools/gamefolder.h"
#include "tools/samplehero.h"

namespace testsupport {

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// How far a player moves the mouse for a radian of aim, about what the aim turns by.
constexpr float kPixelsPerRadian = 500.0f;

// `files` with the navigation grid the first start's installation bakes for each level among
// them, made in a folder of their own; false, with the grid's path in `failure`, when a grid was
// not made. The game window must be open.
bool bakegrids(std::vector<gamefolder::GameFile>& files, std::string& failure)
{
    WorkingFolder folder("playbake");
    for (const gamefolder::GameFile& file : files)
        folder.write(file.path, file.bytes);
    COGL app;
    app.makeworldgbn.busy = 1;
    ::makeworldgbn(app);
    const std::string levelfile = "/level.lbn";
    std::vector<gamefolder::GameFile> grids;
    for (const gamefolder::GameFile& file : files) {
        if (!file.path.starts_with("levels/") || !file.path.ends_with(levelfile))
            continue;
        const std::string path = file.path.substr(0, file.path.size() - levelfile.size()) + "/world.gbn";
        Bytes bytes;
        if (!readwholefile(folder.file(path), bytes) || bytes.empty()) {
            failure = "no grid was baked into " + path;
            return false;
        }
        grids.push_back({path, std::move(bytes)});
    }
    files.insert(files.end(), std::make_move_iterator(grids.begin()), std::make_move_iterator(grids.end()));
    return true;
}

// The sample files and their grids; a failed bake fails the test that asked for them.
std::vector<gamefolder::GameFile> bakesamplefiles()
{
    std::vector<gamefolder::GameFile> files = samplefiles();
    std::string failure;
    if (!bakegrids(files, failure))
        ADD_FAILURE() << failure;
    return files;
}

constexpr const char* kListName = "files.txt";

// What a bake step left in `folder` for this test run; empty when it left nothing whole.
std::vector<gamefolder::GameFile> readplayfiles(const std::filesystem::path& folder)
{
    std::vector<gamefolder::GameFile> files;
    std::ifstream list(folder / kListName);
    for (std::string path; std::getline(list, path);) {
        Bytes bytes;
        if (!readwholefile((folder / path).string(), bytes))
            return {};
        files.push_back({path, std::move(bytes)});
    }
    return files;
}

// Made once per test run by the bake step when the test runner names its folder, otherwise
// once per test program: baking the grids costs every play test more than its own play.
const std::vector<gamefolder::GameFile>& playfiles()
{
    static const std::vector<gamefolder::GameFile> files = [] {
        if (const char* folder = std::getenv("GAME_PLAYFILES"); folder && *folder) {
            std::vector<gamefolder::GameFile> cached = readplayfiles(folder);
            if (!cached.empty())
                return cached;
        }
        return bakesamplefiles();
    }();
    return files;
}

} // namespace

std::vector<gamefolder::GameFile> samplefiles()
{
    std::vector<gamefolder::GameFile> all = gamefolder::levelimages();
    for (int type = 0; type < 5; ++type)
        all.push_back(gamefolder::shotsound(type));
    for (const gamefolder::SampleLevel& level : gamefolder::samplelevels())
        all.push_back({"levels/" + level.name + "/level.lbn", writelevel(level.level)});
    return all;
}

bool writeplayfiles(const std::filesystem::path& folder) { return writeplayfiles(folder, samplefiles()); }

bool writeplayfiles(const std::filesystem::path& folder, std::vector<gamefolder::GameFile> files)
{
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::string list;
    std::string failure;
    if (!bakegrids(files, failure)) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return false;
    }
    for (const gamefolder::GameFile& file : files) {
        bool written = false;
        if (!gamefolder::writegamefile(folder, file, written, failure))
            return false;
        list += file.path + '\n';
    }
    // The list comes last and whole, so a bake cut short is never read as done.
    bool written = false;
    return gamefolder::writegamefile(folder, {kListName, Bytes(list.begin(), list.end())}, written, failure);
}

void opengamewindow(int width, int height)
{
    screenwidth = width;
    screenheight = height;
    fscreenwidth = static_cast<float>(width);
    fscreenheight = static_cast<float>(height);
    ASSERT_TRUE(platform::createwindow("frames", width, height, 24));
    GlCapabilities caps = queryglcapabilities();
    caps.doublebuffer = true;
    ASSERT_TRUE(checkoglextensions(caps, testing::TempDir()));
    setfirstviewport(width, height);
    setfixedglstate();
}

void closegamewindow()
{
    platform::destroywindow();
    screenwidth = screenheight = 0;
    fscreenwidth = fscreenheight = 0.0f;
}

PlayTest::PlayTest(const std::string& level, Start start) : PlayTest(level, start, {}) {}

PlayTest::PlayTest(const std::string& level, const std::vector<gamefolder::GameFile>& ownfiles)
    : PlayTest(level, Start::loaded, ownfiles)
{
}

PlayTest::PlayTest(const std::string& level, Start start, const std::vector<gamefolder::GameFile>& ownfiles)
    : folder_("playtest")
{
    platform::headless::reset();
    forgetshownboxes();
    quitflag = 0;
    opengamewindow(kWidth, kHeight);
    for (const gamefolder::GameFile& file : playfiles())
        folder_.write(file.path, file.bytes);
    for (const gamefolder::GameFile& file : ownfiles)
        folder_.write(file.path, file.bytes);
    app_ = std::make_unique<COGL>();
    // The start's installation, which finds every grid baked.
    ::makeworldgbn(*app_);
    start_ = platform::tickcount();
    if (start == Start::begin) {
        beginfromtitlemenu(level);
        return;
    }
    loaded_ = loadlevel(*app_, level, levelmode_binary);
    app_->runninglevel = level;
    app_->guiengine.menushown = 0;
    // As the menus leave the game view when Begin has loaded the level.
    setgameprojection();
}

void PlayTest::beginfromtitlemenu(const std::string& level)
{
    for (const gamefolder::GameFile& file : gamefolder::menuimages())
        folder_.write(file.path, file.bytes);
    loadguitextures(app_->guiengine, 1);
    // The buttons slide in while the cursor rests away from them; then Begin, held as a hand
    // holds a click.
    cursor(screenwidth - 1, screenheight - 1);
    play(2.0);
    cursor(400, 75);
    frame();
    click(platform::key_mouseleft);
    until(5.0, [&] { return app_->guiengine.menushown == 0; });
    loaded_ = app_->guiengine.menushown == 0 && app_->runninglevel == level;
}

std::array<std::uint8_t, 4> PlayTest::pixel(int x, int y) const
{
    if (const char* noop = std::getenv("GALLIUM_NOOP"); noop && *noop)
        ADD_FAILURE() << "this test reads the picture, which Mesa does not draw here: list it among the play "
                         "tests that draw (tests/CMakeLists.txt)";
    return platform::headless::readpixel(x, y);
}

void PlayTest::press(platform::Key key)
{
    platform::headless::setkey(key, true);
    pushkeymessage(key, platform::EventType::keydown);
}

void PlayTest::release(platform::Key key)
{
    platform::headless::setkey(key, false);
    pushkeymessage(key, platform::EventType::keyup);
}

void PlayTest::pushkeymessage(platform::Key key, platform::EventType type)
{
    // The buttons have no key messages; the keyboard's either-side codes come as one.
    if (key == platform::key_mouseleft || key == platform::key_mouseright)
        return;
    platform::Event e;
    e.type = type;
    e.key = key == platform::key_leftshift || key == platform::key_rightshift       ? platform::key_shift
            : key == platform::key_leftcontrol || key == platform::key_rightcontrol ? platform::key_control
                                                                                    : key;
    platform::headless::pushevent(e);
}

PlayTest::~PlayTest()
{
    releaseall();
    unloadlevel(*app_);
    app_.reset();
    closegamewindow();
    quitflag = 0;
}

void PlayTest::releaseall()
{
    // Held keys only: a key let go gives its message once.
    const auto letgo = [&](platform::Key key) {
        if (platform::keydown(key))
            release(key);
        platform::headless::setkey(key, false);
    };
    for (platform::Key key : {platform::key_up, platform::key_down, platform::key_left, platform::key_right,
                              platform::key_shift, platform::key_control, platform::key_space, platform::key_escape,
                              platform::key_return, platform::key_home, platform::key_mouseleft,
                              platform::key_mouseright, platform::key_leftshift, platform::key_rightshift,
                              platform::key_leftcontrol, platform::key_rightcontrol, platform::key_keypadplus,
                              platform::key_keypadminus, platform::key_f7})
        letgo(key);
    // Letters and digits: F sprints, D raises the arms, and so on.
    for (int key = platform::key_0; key <= platform::key_9; ++key)
        letgo(static_cast<platform::Key>(key));
    for (int key = platform::key_a; key <= platform::key_z; ++key)
        letgo(static_cast<platform::Key>(key));
}

void PlayTest::placehero(const CVector3f& feet, float angle)
{
    CAnimModel& hero = scene().hero;
    hero.position = feet + CVector3f{0.0f, samplehero::pelvisheight, 0.0f};
    hero.globalrot.setangle(angle);
    hero.refreshrootpose(tick());
}

void PlayTest::click(platform::Key button, double seconds)
{
    press(button);
    frame();
    play(seconds - 1.0 / framespersecond);
    release(button);
    frame();
}

void PlayTest::type(platform::Key key)
{
    press(key);
    frame();
    release(key);
}

bool PlayTest::aimat(const CVector3f& target, float tolerance, double seconds)
{
    const CAnimModelAccess& carried = hero().animmodelaccess;
    if (carried.curweapon_index < 0 || static_cast<std::size_t>(carried.curweapon_index) >= carried.weapons_vec.size())
        return false;
    const CAnimModelAccess::CWeapon& weapon = carried.weapons_vec[static_cast<std::size_t>(carried.curweapon_index)];
    const std::vector<CWeaponProperties>& templates = scene().worldweapons;
    if (weapon.template_index < 0 || static_cast<std::size_t>(weapon.template_index) >= templates.size())
        return false;
    const CVector3f& muzzle = templates[static_cast<std::size_t>(weapon.template_index)].ammuorigpoint;
    const auto heading = [](const CVector3f& v) { return std::atan2(v.x, v.z); };
    const auto tilt = [](const CVector3f& v) { return std::atan2(v.y, std::hypot(v.x, v.z)); };
    const int centrex = kWidth / 2, centrey = kHeight / 2;
    bool atrest = false;
    for (int i = 0; i < static_cast<int>(seconds * framespersecond); ++i) {
        // The shot's line as the carried weapon's placement gives it this frame.
        const float* m = weapon.weaponmatrix.m;
        const CVector3f a0{m[0], m[1], m[2]}, a1{m[4], m[5], m[6]}, a2{m[8], m[9], m[10]}, at{m[12], m[13], m[14]};
        const CVector3f origin = at + a0 * muzzle.x + a1 * muzzle.y + a2 * muzzle.z;
        const CVector3f wanted = target - origin;
        const CVector3f along = normalised(a2);
        const float miss = length(wanted - along * dot(wanted, along));
        const bool on = weapon.state == 4 && dot(wanted, along) > 0.0f && miss <= tolerance;
        if (on && atrest)
            return true;
        float turn = heading(wanted) - heading(along);
        turn = std::remainder(turn, 6.2831853f);
        const float up = tilt(wanted) - tilt(along);
        // On the target the hand keeps still: a pixel's nudge may step the aim past it and back
        // for ever when the target lies between two of the mouse's steps.
        int x = centrex, y = centrey;
        if (!on) {
            x = std::clamp(centrex - static_cast<int>(std::lround(turn * kPixelsPerRadian)), 0, kWidth - 1);
            y = std::clamp(centrey - static_cast<int>(std::lround(up * kPixelsPerRadian)), 0, kHeight - 1);
        }
        atrest = x == centrex && y == centrey;
        cursor(x, y);
        frame();
    }
    return false;
}

std::uint32_t PlayTest::tick() const
{
    return start_ + away_ + static_cast<std::uint32_t>(static_cast<std::int64_t>(frame_) * 1000 / framespersecond);
}

void PlayTest::away(double seconds) { away_ += static_cast<std::uint32_t>(seconds * 1000.0); }

void PlayTest::frame()
{
    ++frame_;
    platform::headless::settick(tick());
    dispatchmessages(*app_);
    app_->updateframe();
}

void PlayTest::frames(int count, const std::function<void(int)>& after)
{
    for (int i = 0; i < count; ++i) {
        frame();
        if (after)
            after(i);
    }
}

void PlayTest::play(double seconds, const std::function<void(int)>& after)
{
    frames(static_cast<int>(seconds * framespersecond + 0.5), after);
}

void PlayTest::press(std::initializer_list<platform::Key> keys)
{
    for (platform::Key key : keys)
        press(key);
}

void PlayTest::expectnoboxes() const
{
    EXPECT_TRUE(messageboxes().empty()) << messageboxes().front().text;
}

bool PlayTest::until(double seconds, const std::function<bool()>& done)
{
    for (int i = 0; i < static_cast<int>(seconds * framespersecond); ++i) {
        frame();
        if (done())
            return true;
    }
    return false;
}

CScene& PlayTest::scene() { return app_->gameworld; }

void closereader(PlayTest& play)
{
    play.cursor(460, 575);
    play.click(platform::key_mouseleft);
    play.frames(2);
    play.cursor(400, 300);
}

} // namespace testsupport

// The window host on SDL's dummy video driver: it opens, takes over the console and presents.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/hosts/window_host.h"

namespace tvx {
namespace {

TEST(WindowHost, OpensPresentsAndPollsWithoutKeys) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowHost window;
    Console con;
    window.attach(con);
    con.selectPage();
    con.circle(320, 240, 100, 14);
    con.present();
    window.present(con.page);
    EXPECT_EQ(con.inkey(), "");
    con.keys.push_back("7");  // keys queued in the console come first
    EXPECT_EQ(con.waitKey(), "7");
    con.speaker.tone(800, 1);  // reaches the audio device, or nothing when it has none
}

}  // namespace
}  // namespace tvx

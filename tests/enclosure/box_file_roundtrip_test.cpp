// A whole road through the program: a box designed for an archived woofer is stored in a
// box file, the program is reinitialised, the box is loaded from the intro menu, and graph 1
// shows the same curve as before, now with the file's name and date in its header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors/numbered_error.h"
#include "platform/screen/text.h"
#include "shell/shell.h"

namespace tvx {
namespace {

// Feeds the keys of each phase in turn; when the program asks for a key with the current
// phase used up, the page it shows is kept and the next phase begins.
struct PhasedKeys {
    Program* p;
    std::vector<std::string> phases;
    std::vector<Page> pages;

    static std::string Next(void* context, bool) {
        auto* self = static_cast<PhasedKeys*>(context);
        for (;;) {
            self->pages.push_back(self->p->con.page);
            if (self->pages.size() >= self->phases.size()) throw KeysExhausted();
            self->p->con.queueKeys(self->phases[self->pages.size()]);
            if (!self->p->con.keys.empty()) {
                std::string key = self->p->con.keys.front();
                self->p->con.keys.pop_front();
                return key;
            }
        }
    }
};

std::string DayMonthYear(const std::string& mdy) {
    return Mid(mdy, 4, 3) + Mid(mdy, 1, 2) + Mid(mdy, 6, 5);
}

struct Road {
    const char* name;
    const char* design;  // from the intro menu to a designed box in the main menu
};

// The first woofer of the example archive in each box: a reflex from row 5 of the alignment
// table with one vent, a closed box for Qtc 0.7 (Qtc and Fc are not in the file: they must come
// back from the re-evaluation), a box with passive radiators.
const Road Roads[] = {
    {"reflex",
     "1R1{ENTER}Ek"
     "21"
     "5"
     "{ENTER}7.36{ENTER}S"},
    {"closed box",
     "1R1{ENTER}Ek"
     "22"
     "2"
     "0.7{ENTER}k"},
    // Two radiators tuning 50 litres to 35 Hz: their added mass is not in the file either.
    {"passive radiators",
     "1R1{ENTER}Ek"
     "24"
     "20{ENTER}6{ENTER}0.05{ENTER}0.012{ENTER}0.278{ENTER}{ENTER}2{ENTER}"
     "A0.05{ENTER}35{ENTER}k"},
    // The chain and the room go into the file and come back with the box.
    {"reflex with a subsonic filter in a quarter space",
     "1R1{ENTER}Ek"
     "21"
     "5"
     "{ENTER}7.36{ENTER}S"
     "FA1B4{ENTER}22{ENTER}S3{ENTER}"},
};

TEST(BoxFileRoundTrip, LoadedBoxShowsTheSameGraph) {
    for (const Road& road : Roads) {
        SCOPED_TRACE(road.name);
        Program p;
        PhasedKeys driver{&p,
                          {// stored as ROAD.BX, then graph 1
                           std::string(road.design) + "5ROAD.BX{ENTER}S"
                                                      "71",
                           // leave the graph, reinitialise, load the box, graph 1 again
                           "x"
                           "6"
                           "3road.bx{ENTER}S"
                           "71"},
                          {}};
        p.con.host.context = &driver;
        p.con.host.key = PhasedKeys::Next;
        p.con.queueKeys(driver.phases[0]);
        EXPECT_THROW(StartProgram(p), KeysExhausted);
        ASSERT_EQ(driver.pages.size(), 2u);
        const Page& designed = driver.pages[0];
        const Page& loaded = driver.pages[1];

        ASSERT_NE(designed.rowText(1).find("TORVALEX VER. M/6"), std::string::npos) << "graph 1 is shown";
        if (p.box.Chain.count > 0) {
            EXPECT_EQ(designed.rowText(2).substr(0, 36), "Catena: PA BUT4 22Hz  Ambiente: PI  ");
        }
        // Only the header row tells them apart.
        EXPECT_EQ(Mid(loaded.rowText(1), 51, 20), "ROAD.BX : " + DayMonthYear(p.con.date()));
        EXPECT_EQ(designed.rowText(1).find("ROAD.BX"), std::string::npos);
        for (int row = 2; row <= 30; ++row)
            EXPECT_EQ(loaded.rowText(row), designed.rowText(row)) << "row " << row;
        int differing = 0;
        for (int y = 16; y < 480; ++y)
            for (int x = 0; x < 640; ++x) differing += loaded.pixel(x, y) != designed.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace tvx

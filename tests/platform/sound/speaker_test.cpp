// Music cues and tones: pitch and duration rules, the log the program's tests read.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/errors/numbered_error.h"
#include "platform/sound/speaker.h"

namespace tvx {
namespace {

// The sounding notes of a cue (the silent eighths dropped) and its total length.
std::vector<Note> Sounding(const std::vector<Note>& notes) {
    std::vector<Note> out;
    for (const Note& n : notes)
        if (n.freq_hz > 0) out.push_back(n);
    return out;
}

float Total_s(const std::vector<Note>& notes) {
    float total = 0;
    for (const Note& n : notes) total += n.duration_s;
    return total;
}

TEST(MusicCue, PitchOfOctaveAndLetter) {
    struct Case {
        const char* cue;
        float freq_hz;
    };
    const Case cases[] = {
        {"O3C", 261.63f},  // middle C begins octave 3
        {"O4A", 880.0f},  {"O3A", 440.0f}, {"O0F", 43.65f}, {"O6B", 3951.07f},
    };
    for (const Case& c : cases) {
        std::vector<Note> notes = Sounding(ParseMusicCue(c.cue));
        ASSERT_EQ(notes.size(), 1u) << c.cue;
        EXPECT_NEAR(notes[0].freq_hz, c.freq_hz, 0.02f) << c.cue;
    }
}

TEST(MusicCue, LengthsAtOneHundredTwentyQuartersAMinute) {
    struct Case {
        const char* cue;
        float total_s;
    };
    const Case cases[] = {
        {"L15O0F", 2.0f / 15},
        {"L015O0F", 2.0f / 15},
        {"L30C", 1.0f / 15},
        {"L2C", 1.0f},
        {"L02C", 1.0f},
        {"L5C", 0.4f},
        {"L64C", 1.0f / 32},
        {"L1C", 2.0f},
        {"L30G12", 2.0f / 12},  // a note's own length
        {"L30G12C", 2.0f / 12 + 1.0f / 15},  // and the current length afterwards
    };
    for (const Case& c : cases) EXPECT_NEAR(Total_s(ParseMusicCue(c.cue)), c.total_s, 1e-5f) << c.cue;
}

TEST(MusicCue, NotesSoundSevenEighthsOfTheirLength) {
    std::vector<Note> notes = ParseMusicCue("L2C");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NEAR(notes[0].duration_s, 0.875f, 1e-6f);
    EXPECT_EQ(notes[1].freq_hz, 0.0f);
    EXPECT_NEAR(notes[1].duration_s, 0.125f, 1e-6f);
}

TEST(MusicCue, BackgroundModeAndBlanks) {
    std::vector<Note> notes = Sounding(ParseMusicCue("MB O4 L30 C A"));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NEAR(notes[1].freq_hz, 880.0f, 0.01f);
}

TEST(MusicCue, MalformedCuesRaise5) {
    for (const char* cue : {"X", "O7C", "L0C", "L65C", "M", "C0"}) {
        int raised = 0;
        try {
            ParseMusicCue(cue);
        } catch (const NumberedError& e) {
            raised = e.number;
        }
        EXPECT_EQ(raised, err::IllegalCall) << cue;
    }
}

TEST(Speaker, CuesAndTonesAreLoggedAndForwarded) {
    std::vector<Note> heard;
    Speaker speaker;
    speaker.sink.context = &heard;
    speaker.sink.play = [](void* c, const std::vector<Note>& n) {
        auto* h = static_cast<std::vector<Note>*>(c);
        h->insert(h->end(), n.begin(), n.end());
    };
    speaker.cue("L15O0F");
    speaker.tone(800, 4);
    EXPECT_EQ(speaker.log, (std::vector<std::string>{"L15O0F", "tone 800 4"}));
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_FLOAT_EQ(heard[2].freq_hz, 800.0f);
    EXPECT_NEAR(heard[2].duration_s, 4 / 18.2f, 1e-6f);
}

TEST(Speaker, WorksWithoutASink) {
    Speaker speaker;
    speaker.tone(2000, 1);
    EXPECT_EQ(speaker.log.back(), "tone 2000 1");
}

}  // namespace
}  // namespace tvx

// The speaker's music macros and tones. Parsing is separate from playing so that the host's
// sink only ever sees plain notes, and so that a malformed cue fails even without a sink.
#include "platform/sound/speaker.h"

#include <cctype>
#include <cmath>

#include "platform/errors/numbered_error.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

namespace tvx {

namespace {

constexpr float WholeNote_s = 2.0f;  // 120 quarter notes a minute
constexpr float TicksPerSecond = 18.2f;  // the PC clock

// Semitones above C of the letters A..G.
constexpr int SemitoneOfLetter[7] = {9, 11, 0, 2, 4, 5, 7};

// Octave 3 begins at middle C; A of octave 3 is 440 Hz.
float NoteFrequency(int octave, int semitone) {
    return 440.0f * std::pow(2.0f, static_cast<float>(octave - 3) + static_cast<float>(semitone - 9) / 12.0f);
}

// Digits following position pos (leading zeros allowed); -1 when there are none.
int ReadNumber(std::string_view cue, std::size_t& pos) {
    int value = -1;
    while (pos < cue.size() && std::isdigit(static_cast<unsigned char>(cue[pos]))) {
        value = (value < 0 ? 0 : value) * 10 + (cue[pos] - '0');
        if (value > 1000) RaiseError(err::IllegalCall);
        ++pos;
    }
    return value;
}

void AddNote(std::vector<Note>& notes, float freq_hz, int length) {
    float duration_s = WholeNote_s / static_cast<float>(length);
    notes.push_back({freq_hz, duration_s * 7.0f / 8.0f});
    notes.push_back({0.0f, duration_s / 8.0f});
}

}  // namespace

std::vector<Note> ParseMusicCue(std::string_view cue) {
    std::vector<Note> notes;
    int octave = 4;
    int length = 4;
    std::size_t pos = 0;
    while (pos < cue.size()) {
        char command = static_cast<char>(std::toupper(static_cast<unsigned char>(cue[pos++])));
        if (command == ' ') continue;
        if (command == 'M') {
            // "MB": every cue plays in the background already.
            if (pos >= cue.size() || std::toupper(static_cast<unsigned char>(cue[pos])) != 'B')
                RaiseError(err::IllegalCall);
            ++pos;
        } else if (command == 'O') {
            octave = ReadNumber(cue, pos);
            if (octave < 0 || octave > 6) RaiseError(err::IllegalCall);
        } else if (command == 'L') {
            length = ReadNumber(cue, pos);
            if (length < 1 || length > 64) RaiseError(err::IllegalCall);
        } else if (command >= 'A' && command <= 'G') {
            int own = ReadNumber(cue, pos);
            if (own == 0 || own > 64) RaiseError(err::IllegalCall);
            AddNote(notes, NoteFrequency(octave, SemitoneOfLetter[command - 'A']), own > 0 ? own : length);
        } else {
            RaiseError(err::IllegalCall);
        }
    }
    return notes;
}

void Speaker::cue(std::string_view musicCue) {
    std::vector<Note> notes = ParseMusicCue(musicCue);
    log.emplace_back(musicCue);
    refusalUnseen = refusalUnseen || cue::IsRefusal(musicCue);
    if (sink.play) sink.play(sink.context, notes);
}

void Speaker::tone(float freq_hz, int ticks) {
    if (!(freq_hz >= 37.0f && freq_hz <= 32767.0f) || ticks < 0) RaiseError(err::IllegalCall);
    log.push_back("tone " + Trim(NumberText(freq_hz)) + " " + std::to_string(ticks));
    if (sink.play) sink.play(sink.context, {{freq_hz, static_cast<float>(ticks) / TicksPerSecond}});
}

}  // namespace tvx

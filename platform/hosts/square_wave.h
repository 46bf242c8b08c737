#pragma once
// The speaker's sound: queued notes rendered as a square wave, 44.1 kHz, 16-bit mono. The phase
// runs on across notes, the wave is symmetric around zero and each note fades in and out over
// about 1 ms, so the speaker sounds without clicks. Used by the audio callback of the window
// host and by the WAV file of a headless run.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/sound/speaker.h"

namespace tvx {

class SquareWave {
public:
    static constexpr int SampleRate = 44100;
    static constexpr int RampFrames = SampleRate / 1000;
    static constexpr int16_t Amplitude = 6000;  // about a fifth of full scale

    // Appends notes after those still queued.
    void add(const std::vector<Note>& notes);
    // Writes the next frames; silence once the queue is empty.
    void render(int16_t* out, std::size_t frames);
    std::size_t queuedFrames() const;

private:
    struct Queued {
        double freq_hz;
        long frames;
    };
    std::deque<Queued> queue_;
    long played_ = 0;  // frames of the front note already rendered
    double phase_ = 0;  // 0..1 within the period, continuous across notes
    double queuedSeconds_ = 0;  // total duration ever queued, so rounding never drifts
    long queuedTotalFrames_ = 0;
};

// The whole rendering of notes, played one after another from the start.
std::vector<int16_t> RenderNotes(const std::vector<Note>& notes);
// Writes 16-bit mono samples at SquareWave::SampleRate as a WAV file; throws std::runtime_error.
void WriteWav(const std::string& path, const std::vector<int16_t>& samples);

}  // namespace tvx

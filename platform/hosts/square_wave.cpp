#include "platform/hosts/square_wave.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace tvx {

void SquareWave::add(const std::vector<Note>& notes) {
    for (const Note& n : notes) {
        if (!(n.duration_s > 0)) continue;
        queuedSeconds_ += n.duration_s;
        const long end = std::lround(queuedSeconds_ * SampleRate);
        const long frames = end - queuedTotalFrames_;
        queuedTotalFrames_ = end;
        if (frames > 0) queue_.push_back({std::max(0.0, double(n.freq_hz)), frames});
    }
}

std::size_t SquareWave::queuedFrames() const {
    std::size_t total = 0;
    for (const Queued& q : queue_) total += q.frames;
    return total - played_;
}

void SquareWave::render(int16_t* out, std::size_t frames) {
    std::size_t i = 0;
    while (i < frames && !queue_.empty()) {
        const Queued& note = queue_.front();
        const double step = note.freq_hz / SampleRate;
        for (; i < frames && played_ < note.frames; ++i, ++played_) {
            if (note.freq_hz <= 0 || step >= 0.5) {
                out[i] = 0;
                continue;
            }
            const double fromEdge = std::min(played_ + 0.5, note.frames - played_ - 0.5);
            const double gain = std::min(1.0, fromEdge / RampFrames);
            out[i] = static_cast<int16_t>(std::lround((phase_ < 0.5 ? Amplitude : -Amplitude) * gain));
            phase_ += step;
            if (phase_ >= 1) phase_ -= 1;
        }
        if (played_ == note.frames) {
            queue_.pop_front();
            played_ = 0;
        }
    }
    std::fill(out + i, out + frames, int16_t{0});
}

std::vector<int16_t> RenderNotes(const std::vector<Note>& notes) {
    SquareWave wave;
    wave.add(notes);
    std::vector<int16_t> samples(wave.queuedFrames());
    wave.render(samples.data(), samples.size());
    return samples;
}

namespace {
void PutLE(std::ofstream& out, uint32_t v, int bytes) {
    for (int b = 0; b < bytes; ++b) out.put(static_cast<char>((v >> (8 * b)) & 0xFF));
}
}  // namespace

void WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot create " + path);
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    PutLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLE(out, 16, 4);  // fmt chunk size
    PutLE(out, 1, 2);  // PCM
    PutLE(out, 1, 2);  // mono
    PutLE(out, SquareWave::SampleRate, 4);
    PutLE(out, SquareWave::SampleRate * 2, 4);  // bytes per second
    PutLE(out, 2, 2);  // bytes per frame
    PutLE(out, 16, 2);  // bits per sample
    out.write("data", 4);
    PutLE(out, dataBytes, 4);
    for (int16_t s : samples) PutLE(out, static_cast<uint16_t>(s), 2);
    out.close();  // what the buffer still holds is written now, and its failure seen
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace tvx

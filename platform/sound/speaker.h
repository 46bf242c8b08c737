#pragma once
// The PC speaker: music-macro cues and plain tones, queued and played in the background.
// Every cue and tone is also logged as text so tests can check what was heard.
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

struct Note {
    float freq_hz;  // 0 = silence
    float duration_s;
};

// Parses a music-macro string ("MB", "O" n, "L" n, "A".."G" with an optional length, blanks)
// into notes with the normal articulation (7/8 sounding, 1/8 silence), 120 quarters a minute.
std::vector<Note> ParseMusicCue(std::string_view cue);

struct SpeakerSink {  // filled by the host (audio device or WAV renderer); may be null
    void* context = nullptr;
    void (*play)(void* context, const std::vector<Note>& notes) = nullptr;
};

struct Speaker {
    SpeakerSink sink;
    std::vector<std::string> log;  // "L15O0F" for a cue, "tone 800 4" for a tone
    bool refusalUnseen = false;  // a refusal cue played that the page has not yet flashed for

    void cue(std::string_view musicCue);  // play a MusicCue in the background
    void tone(float freq_hz, int ticks);  // ticks of 1/18.2 s, in the background
};

}  // namespace tvx

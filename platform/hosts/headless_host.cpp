#include "platform/hosts/headless_host.h"

#include <exception>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/errors/numbered_error.h"
#include "platform/hosts/square_wave.h"
#include "platform/screen/png_writer.h"

namespace tvx {

namespace {

// Every note the program played, in order; a scripted run has no real time, so the notes are
// heard one after another.
void CollectNotes(void* context, const std::vector<Note>& notes) {
    auto* heard = static_cast<std::vector<Note>*>(context);
    heard->insert(heard->end(), notes.begin(), notes.end());
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();  // what the buffer still holds is written now, and its failure seen
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The speaker logs a tone as "tone F T" and a cue as its macro string.
std::string SoundLog(const Speaker& speaker) {
    std::string text;
    for (const std::string& entry : speaker.log)
        text += (entry.starts_with("tone ") ? "" : "play ") + entry + "\n";
    return text;
}

void WriteOutputs(const Console& con, const HeadlessOutputs& outputs, const std::vector<Note>& heard) {
    if (!outputs.pngPath.empty()) WritePagePng(con.page, outputs.pngPath);
    if (!outputs.gridPath.empty()) WriteText(outputs.gridPath, con.page.gridText() + "\n");
    if (!outputs.soundLogPath.empty()) WriteText(outputs.soundLogPath, SoundLog(con.speaker));
    if (!outputs.wavPath.empty()) WriteWav(outputs.wavPath, RenderNotes(heard));
}

}  // namespace

HeadlessResult RunHeadless(Console& con, std::string_view keyScript, const HeadlessOutputs& outputs,
                           const ProgramRun& run) {
    std::vector<Note> heard;
    const SpeakerSink previous = con.speaker.sink;
    con.speaker.sink = {&heard, CollectNotes};
    con.queueKeys(keyScript);
    HeadlessResult result;
    std::exception_ptr failure;
    try {
        run();
    } catch (const KeysExhausted&) {
        result.keysExhausted = true;
    } catch (...) {
        failure = std::current_exception();
    }
    con.speaker.sink = previous;
    WriteOutputs(con, outputs, heard);
    if (failure) std::rethrow_exception(failure);
    return result;
}

}  // namespace tvx

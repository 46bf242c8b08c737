#include "platform/hosts/headless_host.h"

#include <exception>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/hosts/square_wave.h"
#include "platform/numbered_error.h"
#include "platform/png_writer.h"

namespace tvx {

namespace {

// Every note the program played, in order; a scripted run has no real time, so the notes are
// heard one after another.
void CollectNotes(void* context, const std::vector<Note>& notes) {
    auto* heard = static_cast<std::vector<Note>*>(context);
    heard->insert(heard->end(), notes.begin(), notes.end());
}

void WriteOutputs(const Program& p, const HeadlessOutputs& outputs, const std::vector<Note>& heard) {
    if (!outputs.pngPath.empty()) WritePagePng(p.con.page, outputs.pngPath);
    if (!outputs.gridPath.empty()) {
        std::ofstream grid(outputs.gridPath, std::ios::binary);
        grid << p.con.page.gridText() << '\n';
        if (!grid) throw std::runtime_error("cannot write " + outputs.gridPath);
    }
    if (!outputs.wavPath.empty()) WriteWav(outputs.wavPath, RenderNotes(heard));
}

}  // namespace

HeadlessResult RunHeadless(Program& p, std::string_view keyScript, const HeadlessOutputs& outputs,
                           const ProgramRun& run) {
    std::vector<Note> heard;
    const SpeakerSink previous = p.con.speaker.sink;
    p.con.speaker.sink = {&heard, CollectNotes};
    p.con.queueKeys(keyScript);
    HeadlessResult result;
    std::exception_ptr failure;
    try {
        run(p);
    } catch (const KeysExhausted&) {
        result.keysExhausted = true;
    } catch (...) {
        failure = std::current_exception();
    }
    p.con.speaker.sink = previous;
    WriteOutputs(p, outputs, heard);
    if (failure) std::rethrow_exception(failure);
    return result;
}

}  // namespace tvx

// Any bytes of a key file: reading it either refuses the script as a whole or queues keys
// that are each one character, a control key or an extended key; each key written back as a
// script reads as that key alone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/screen/console.h"

using namespace tvx;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& key) {
    std::fprintf(stderr, "key script: %s [", what);
    for (unsigned char c : key) std::fprintf(stderr, "%02x", c);
    std::fprintf(stderr, "]\n");
    std::abort();
}

std::string ScriptOf(const std::string& key) {
    if (key == "{") return "{{";
    if (key == "\r") return "{ENTER}";
    if (key.size() == 2 && key[0] == '\0') {
        static const struct {
            int scan;
            const char* name;
        } named[] = {
            {59, "F1"},   {60, "F2"},   {61, "F3"},   {62, "F4"},    {63, "F5"},   {64, "F6"},
            {65, "F7"},   {66, "F8"},   {67, "F9"},   {68, "F10"},   {133, "F11"}, {134, "F12"},
            {72, "UP"},   {80, "DOWN"}, {75, "LEFT"}, {77, "RIGHT"}, {71, "HOME"}, {79, "END"},
            {73, "PGUP"}, {81, "PGDN"}, {82, "INS"},  {83, "DEL"},   {115, "CTRLLEFT"}, {116, "CTRLRIGHT"},
        };
        for (const auto& n : named)
            if (static_cast<unsigned char>(key[1]) == n.scan) return std::string("{") + n.name + "}";
        Fail("unknown extended key", key);
    }
    return key;
}

void CheckKey(const std::string& key) {
    if (key.empty()) Fail("empty key", key);
    if (key.find('\n') != std::string::npos) Fail("line feed passed as a key", key);
    if (key[0] == '\0') {
        if (key.size() != 2) Fail("extended key not two bytes", key);
        return;
    }
    const unsigned char lead = static_cast<unsigned char>(key[0]);
    if (lead < 0x80) {
        if (key.size() != 1) Fail("more than one character in a key", key);
        return;
    }
    for (std::size_t i = 1; i < key.size(); ++i)
        if ((static_cast<unsigned char>(key[i]) & 0xC0) != 0x80)
            Fail("more than one character in a key", key);
    if (key.size() > 4) Fail("character longer than UTF-8 allows", key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    // Reading a script touches only the key queue, so one console serves every run.
    static Console con, again;
    con.keys.clear();
    try {
        con.queueKeys(script);
    } catch (const std::invalid_argument&) {
        if (!con.keys.empty()) Fail("a refused script left keys queued", script);
        return 0;
    }
    for (const std::string& key : con.keys) {
        CheckKey(key);
        again.keys.clear();
        again.queueKeys(ScriptOf(key));
        if (again.keys.size() != 1 || again.keys.front() != key) Fail("written back, the key differs", key);
    }
    return 0;
}

// Thousands of random keys, of the kinds the program reads, through whole headless runs over a
// small archive: the program may only end by its quit path or at the end of the keys, every
// error it reports must be one of its error classes, and the archive must stay whole. Several
// mixes of keys, each from a fresh start and from a designed box; a mix without the keys that
// confirm a store or a deletion must leave the archive and the box files as they were, byte for
// byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <span>

#include "archive/woofer_record.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/field_forms.h"
#include "platform/hosts/headless_host.h"
#include "shell/shell.h"
#include "tests/e2e/drive_fixtures.h"
#include "tests/e2e/scenario_runner.h"

namespace tvx::e2e {
namespace {

// Keys in the form of a key script, with weights.
struct WeightedKey {
    const char* key;
    int weight;
};
// Menu keys and digits most of all, every kind of key now and then.
constexpr WeightedKey MixedKeys[] = {
    {"1", 12}, {"2", 10}, {"3", 8},        {"4", 6},    {"5", 8},    {"6", 3},    {"7", 6}, {"8", 4},
    {"9", 6},  {"0", 3},  {"{ENTER}", 14}, {"Q", 3},    {"S", 6},    {"N", 4},    {"E", 5}, {"A", 4},
    {"a", 5},  {"I", 2},  {"i", 3},        {"C", 3},    {"P", 3},    {"p", 1},    {"D", 2}, {"F", 3},
    {"W", 2},  {"R", 4},  {"T", 3},        {"B", 2},    {"M", 2},    {"K", 1},    {"x", 2}, {".", 4},
    {"+", 1},  {"-", 1},  {"{ESC}", 1},    {"{BS}", 1}, {"{F1}", 1}, {"{UP}", 1}, {" ", 1},
};
// Numbers typed into every field there is.
constexpr WeightedKey DigitsAndEnter[] = {
    {"1", 8}, {"2", 8}, {"3", 6}, {"4", 6},        {"5", 6}, {"6", 5}, {"7", 6},
    {"8", 5}, {"9", 6}, {"0", 8}, {"{ENTER}", 30}, {".", 4}, {"-", 1}, {"{BKSP}", 1},
};
// Leaving and choosing: ESC and the letters of the menus, a few digits to get anywhere; none of
// the letters that confirm a store or a deletion.
constexpr WeightedKey EscapeAndMenuLetters[] = {
    {"{ESC}", 20}, {"Q", 6}, {"q", 3}, {"A", 5}, {"I", 4}, {"E", 4}, {"D", 3}, {"F", 3}, {"W", 3},
    {"R", 4},      {"P", 2}, {"T", 2}, {"B", 2}, {"M", 3}, {"N", 4}, {"K", 1}, {"x", 2}, {"{ENTER}", 5},
    {"1", 2},      {"2", 1}, {"3", 1}, {"4", 1}, {"5", 1}, {"7", 1}, {"9", 1},
};
// Keys no menu asks for, text outside the code page and commas in the name fields.
constexpr WeightedKey FunctionArrowsAndText[] = {
    {"{F1}", 2},   {"{F2}", 2},   {"{F5}", 2},    {"{F10}", 2},  {"{F12}", 1}, {"{UP}", 3},
    {"{DOWN}", 3}, {"{LEFT}", 3}, {"{RIGHT}", 3}, {"{HOME}", 2}, {"{END}", 2}, {"{PGUP}", 2},
    {"{PGDN}", 2}, {"{INS}", 1},  {"{DEL}", 1},   {"{TAB}", 1},  {"é", 3},     {"ß", 2},
    {"€", 2},      {"Ω", 2},      {"日", 1},      {",", 6},      {"\"", 2},    {"{ENTER}", 8},
    {"1", 2},      {"2", 2},      {"3", 1},       {"6", 1},      {"7", 1},
};

std::string RandomScript(std::span<const WeightedKey> keys, uint32_t seed, int count) {
    int total = 0;
    for (const WeightedKey& k : keys) total += k.weight;
    std::mt19937 random(seed);
    std::string script;
    for (int i = 0; i < count; ++i) {
        int pick = static_cast<int>(random() % static_cast<uint32_t>(total));
        for (const WeightedKey& k : keys) {
            if ((pick -= k.weight) < 0) {
                script += k.key;
                break;
            }
        }
    }
    return script;
}

// Only these keys confirm a store ("S", "C") or a deletion ("C").
bool CanStore(std::span<const WeightedKey> keys) {
    for (const WeightedKey& k : keys)
        if (std::string_view("SsCc").find(k.key[0]) != std::string_view::npos && k.key[1] == '\0')
            return true;
    return false;
}

// Feeds the keys one at a time and looks at the screen at every wait for a key: a message of
// the error handler must be one of its classes, and the next screen its resume point.
struct Monkey {
    Program* p = nullptr;
    std::vector<std::string> keys;
    std::size_t next = 0;
    std::vector<std::string> strayErrors;
    const char* expectedResume = nullptr;  // set while the handler's message is shown
    int errorsShown = 0;

    void inspect() {
        static const std::regex printer("ERRORE STAMPANTE  N\\. (\\d+) ");
        static const std::regex file("ERRORE ACCESSO ARCHIVIO N\\. (\\d+) ");
        static const std::set<int> printerNumbers{24, 25, 27, 68};
        static const std::set<int> fileNumbers{53, 64, 70, 71, 72, 75, 76};
        const std::string row = p->con.page.rowText(8);
        if (expectedResume) {
            // The key after the handler's message: the screen of its resume point waits now.
            const std::string grid = p->con.page.gridText();
            if (grid.find(expectedResume) == std::string::npos)
                strayErrors.push_back("no \"" + std::string(expectedResume) + "\" after the message:\n" +
                                      grid);
            expectedResume = nullptr;
        }
        std::smatch m;
        if (std::regex_search(row, m, printer)) {
            if (!printerNumbers.count(std::stoi(m[1]))) strayErrors.push_back(row);
            expectedResume = "MAIN MENU";
        } else if (std::regex_search(row, m, file)) {
            if (!fileNumbers.count(std::stoi(m[1]))) strayErrors.push_back(row);
            expectedResume = "MAIN MENU";
        } else if (row.find("ERRORE INTERNO  GENERICO") != std::string::npos) {
            expectedResume = "1)....DATA BASE INPUT";
        }
        if (expectedResume) ++errorsShown;
    }
    std::string key() {
        inspect();
        if (next >= keys.size()) throw KeysExhausted();
        return keys[next++];
    }
};

std::string MonkeyKey(void* context, bool) {
    return static_cast<Monkey*>(context)->key();
}

// The archive after the run: whole records only; each record that was there is unchanged,
// deleted (name and maker overwritten with "+"), or replaced by a whole woofer record.
void ExpectArchiveWhole(const std::string& before, const std::string& after) {
    ASSERT_EQ(after.size() % WooferRecordSize, 0u);
    ASSERT_GE(after.size(), before.size());
    for (std::size_t at = 0; at < after.size(); at += WooferRecordSize) {
        const std::string record = after.substr(at, WooferRecordSize);
        const long n = static_cast<long>(at / WooferRecordSize) + 1;
        const TransducerParams w = DecodeWooferRecord(record);
        if (at < before.size()) {
            const std::string old = before.substr(at, WooferRecordSize);
            if (record == old || record == DeletedRecord(old)) continue;
        }
        EXPECT_FALSE(w.Name.empty()) << "record " << n;
        EXPECT_LE(BytesToInteger(record.substr(64, 2)), 16) << "record " << n;
        EXPECT_LE(BytesToInteger(record.substr(66, 2)), 16) << "record " << n;
        EXPECT_TRUE(w.Verified == "SI" || w.Verified == "NO") << "record " << n << " " << w.Verified;
    }
}

// Every file under the box directory, with its bytes.
std::map<std::string, std::string> BoxFiles(const std::filesystem::path& driveRoot) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(driveRoot / "HFX" / "SPEAKERS"))
        files[entry.path().filename().string()] = ReadWholeFile(entry.path());
    return files;
}

// Half of the runs start from a designed box, so that graphs, prints, vents and box files are
// reached as often as the intro's ways in.
constexpr const char* DesignedBox = "1R1{ENTER}Ek215{ENTER}7.36{ENTER}S";

void RunMonkeys(std::span<const WeightedKey> keys, std::initializer_list<uint32_t> seeds) {
    const bool canStore = CanStore(keys);
    for (const uint32_t seed : seeds) {
        for (const std::string prefix : {"", DesignedBox}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (prefix.empty() ? "" : " from a designed box"));
            TempDrive drive;
            auto program = std::make_unique<Program>();
            Program& p = *program;
            drive.attach(p);
            WriteArchive(drive.root, SampleWoofers());
            WriteBoxFile(drive.root, "A", StoredReflexBox);
            const std::string before = ReadWholeFile(ArchiveFile(drive.root));
            const std::map<std::string, std::string> boxesBefore = BoxFiles(drive.root);

            Monkey monkey;
            monkey.p = &p;
            p.con.queueKeys(prefix + RandomScript(keys, seed, 5000));
            monkey.keys.assign(p.con.keys.begin(), p.con.keys.end());
            p.con.keys.clear();
            p.con.host.context = &monkey;
            p.con.host.key = MonkeyKey;

            int quits = 0;
            std::string escaped;
            const HeadlessResult result = RunHeadless(p.con, "", {}, [&] {
                for (;;) {
                    try {
                        StartProgram(p);
                    } catch (const KeysExhausted&) {
                        throw;
                    } catch (const NumberedError& e) {
                        escaped = "numbered error " + std::to_string(e.number);
                        return;
                    } catch (const std::exception& e) {
                        escaped = e.what();
                        return;
                    }
                    ++quits;  // the quit path ran: start again, as a user would, with the keys left
                }
            });
            EXPECT_TRUE(result.keysExhausted);
            EXPECT_EQ(escaped, "") << "after key " << monkey.next;
            EXPECT_EQ(monkey.next, monkey.keys.size());
            EXPECT_TRUE(monkey.strayErrors.empty()) << monkey.strayErrors.front();
            const std::string after = ReadWholeFile(ArchiveFile(drive.root));
            if (canStore) {
                ExpectArchiveWhole(before, after);
            } else {
                EXPECT_EQ(after, before);
                EXPECT_EQ(BoxFiles(drive.root), boxesBefore);
            }
            std::cout << "seed " << seed << (prefix.empty() ? "" : " from a designed box") << ": " << quits
                      << " quits, " << monkey.errorsShown << " errors shown\n";
        }
    }
}

TEST(RandomKeys, EndByQuitOrKeysWithKnownErrorsAndAWholeArchive) {
    RunMonkeys(MixedKeys, {20261223u, 7u, 1991u, 42u, 31337u, 5u, 8u, 13u});
}

TEST(RandomKeys, MostlyDigitsAndEnterStoreNothing) {
    RunMonkeys(DigitsAndEnter, {20261223u, 7u, 1991u, 42u});
}

TEST(RandomKeys, MostlyEscapeAndMenuLettersStoreNothing) {
    RunMonkeys(EscapeAndMenuLetters, {20261223u, 7u, 1991u, 42u});
}

TEST(RandomKeys, FunctionAndArrowKeysTextAndCommasStoreNothing) {
    RunMonkeys(FunctionArrowsAndText, {20261223u, 7u, 1991u, 42u});
}

}  // namespace
}  // namespace tvx::e2e

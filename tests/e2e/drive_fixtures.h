#pragma once
// What the whole-program tests put on a drive before a run: a small woofer archive, box files,
// and (as root) read-only or full file systems mounted over the program's directories.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "records/transducer_params.h"

namespace tvx::e2e {

// Four woofers of two makers, plausible enough for every design of the program.
std::vector<TransducerParams> SampleWoofers();

// A box file as the program writes it: a bass reflex of row 5 for SW-250 with one vent,
// stored on 12-21-2024.
constexpr const char* StoredReflexBox =
    " 1            SW-250\r\n30,6.650105,7.779349E-02,.1290357,4.254471E-03,0,\"12-21-2024\"\r\n";

std::filesystem::path ArchiveFile(const std::filesystem::path& driveRoot);
void WriteArchive(const std::filesystem::path& driveRoot, const std::vector<TransducerParams>& woofers);
void WriteBoxFile(const std::filesystem::path& driveRoot, const std::string& name,
                  const std::string& contents);

// A mount that is undone when the object goes. Mounting needs root; Available() says whether
// this process may mount (tests skip otherwise).
class Mount {
public:
    static bool Available();
    // A read-only bind mount of dir over itself.
    static std::unique_ptr<Mount> ReadOnly(const std::filesystem::path& dir);
    // A tmpfs of the given size over dir (its old contents hidden while mounted).
    static std::unique_ptr<Mount> SmallDisk(const std::filesystem::path& dir, long bytes);
    ~Mount();
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

private:
    explicit Mount(std::filesystem::path dir) : dir_(std::move(dir)) {}
    std::filesystem::path dir_;
};

}  // namespace tvx::e2e

#include "tests/e2e/drive_fixtures.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "archive/woofer_record.h"

namespace tvx::e2e {

namespace {

TransducerParams Woofer(const char* maker, const char* name, const char* verified, const char* notes,
                        std::initializer_list<float> values) {
    TransducerParams w;
    w.Maker = maker, w.Name = name, w.Verified = verified, w.Notes = notes;
    float* fields[] = {&w.Fs,   &w.Qm, &w.Qe,   &w.Qt,   &w.Mms, &w.Vas,
                       &w.Znom, &w.Sd, &w.Xmax, &w.Zmax, &w.Re,  &w.Pe};
    int i = 0;
    for (float v : values) *fields[i++] = v;
    return w;
}

}  // namespace

std::vector<TransducerParams> SampleWoofers() {
    //                                                   Fs    Qm   Qe      Qt      Mms     Vas   Znom Sd     Xmax   Zmax Re   Pe
    return {Woofer("Sonora", "SW-250", "SI", "misure 1994",
                   {30, 4, 0.4236f, 0.383f, 0.0484f, 0.1f, 8, 0.035f, 0.005f, 40, 6, 100}),
            Woofer("VOXTON", "VX-8", "NO", "",
                   {40, 5, 0.3763f, 0.35f, 0.02f, 0.05f, 8, 0.022f, 0.004f, 45, 5.8f, 60}),
            Woofer("SONORA", "SW-300", "si", "",
                   {25, 3.5f, 0.51f, 0.445f, 0.07f, 0.2f, 8, 0.05f, 0.006f, 50, 6.2f, 150}),
            Woofer("Nordik", "N-12", "SI", "cono in carta",
                   {22, 6, 0.35f, 0.3307f, 0.09f, 0.25f, 4, 0.055f, 0.008f, 30, 3.2f, 200})};
}

std::filesystem::path ArchiveFile(const std::filesystem::path& driveRoot) {
    return driveRoot / "HFX" / "Woofers" / "Woofers.NEW";
}

void WriteArchive(const std::filesystem::path& driveRoot, const std::vector<TransducerParams>& woofers) {
    std::filesystem::create_directories(ArchiveFile(driveRoot).parent_path());
    std::ofstream out(ArchiveFile(driveRoot), std::ios::binary | std::ios::trunc);
    for (const TransducerParams& w : woofers) out << EncodeWooferRecord(w);
    if (!out) throw std::runtime_error("cannot write the archive");
}

void WriteBoxFile(const std::filesystem::path& driveRoot, const std::string& name,
                  const std::string& contents) {
    const std::filesystem::path dir = driveRoot / "HFX" / "SPEAKERS";
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out) throw std::runtime_error("cannot write the box file " + name);
}

bool Mount::Available() {
    if (geteuid() != 0) return false;
    // A container may deny mounting even to root: try once on a scratch directory.
    static const bool available = [] {
        char pattern[] = "/tmp/tvx_mount_probe_XXXXXX";
        if (!mkdtemp(pattern)) return false;
        const bool ok = ::mount("tvx", pattern, "tmpfs", 0, "size=16k") == 0;
        if (ok) ::umount2(pattern, MNT_DETACH);
        ::rmdir(pattern);
        return ok;
    }();
    return available;
}

std::unique_ptr<Mount> Mount::ReadOnly(const std::filesystem::path& dir) {
    const std::string path = dir.string();
    if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
        throw std::runtime_error("bind mount: " + std::string(std::strerror(errno)));
    std::unique_ptr<Mount> mounted(new Mount(dir));
    if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        throw std::runtime_error("read-only remount: " + std::string(std::strerror(errno)));
    return mounted;
}

std::unique_ptr<Mount> Mount::SmallDisk(const std::filesystem::path& dir, long bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tvx", dir.string().c_str(), "tmpfs", 0, options.c_str()) != 0)
        throw std::runtime_error("tmpfs mount: " + std::string(std::strerror(errno)));
    return std::unique_ptr<Mount>(new Mount(dir));
}

Mount::~Mount() {
    ::umount2(dir_.string().c_str(), MNT_DETACH);
}

}  // namespace tvx::e2e

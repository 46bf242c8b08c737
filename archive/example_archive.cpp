// The example woofers a first start puts into an empty drive, so that the archive browser,
// the box design and the graphs can be tried at once. Makers and models are invented; each
// woofer is physically consistent: Vas, Qt and Zmax follow from the other values by the same
// relations the manual entry checks, so the examples pass its strictest cross-checks.
#include "archive/archive.h"
#include "archive/woofer_record.h"
#include "platform/files/files.h"
#include "platform/numbers/checked_math.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {
struct Example {
    const char* maker;
    const char* name;
    const char* verified;
    const char* notes;
    float Fs, Qm, Qe, Mms, Znom, Sd, Xmax, Re, Pe;
};

constexpr Example Examples[] = {
    {"AURALIS", "AW-200", "SI", "esempio - misure del 12-03-1991", 32, 3.2f, 0.42f, 0.021f, 8, 0.0214f,
     0.005f, 5.8f, 80},
    {"AURALIS", "AW-250 PRO", "SI", "esempio - misure del 02-04-1991", 26, 4.1f, 0.38f, 0.045f, 8, 0.033f,
     0.007f, 6.2f, 150},
    {"BASSWERK", "BW12-SUB", "NO", "esempio - dati del costruttore", 21, 5.5f, 0.35f, 0.095f, 4, 0.05f,
     0.012f, 3.3f, 300},
    {"BASSWERK", "BW8 CLASSIC", "NO", "esempio - dati del costruttore", 38, 2.6f, 0.55f, 0.018f, 8, 0.022f,
     0.004f, 6.4f, 60},
    {"ORFEO AUDIO", "OA-165", "SI", "esempio - misure del 20-05-1991", 45, 2.9f, 0.47f, 0.012f, 4, 0.0133f,
     0.0045f, 3.2f, 50},
    {"NORDTON", "NT-380 F", "NO", "esempio - dati del costruttore", 24, 6.8f, 0.31f, 0.11f, 8, 0.0855f,
     0.009f, 5.4f, 400},
};

TransducerParams ExampleWoofer(const Example& e, const ProgramState& s) {
    TransducerParams w;
    w.Maker = e.maker, w.Name = e.name, w.Verified = e.verified, w.Notes = e.notes;
    w.Fs = e.Fs, w.Qm = e.Qm, w.Qe = e.Qe, w.Mms = e.Mms, w.Znom = e.Znom, w.Sd = e.Sd, w.Xmax = e.Xmax,
    w.Re = e.Re, w.Pe = e.Pe;
    w.Qt = Div(w.Qm * w.Qe, w.Qm + w.Qe);
    // Vas = rho c^2 Sd^2 Cms with Cms = 1 / ((2 pi Fs)^2 Mms)
    w.Vas = EquivalentVolume(s, w.Fs, w.Sd, w.Mms);
    // Qe = Qm Re / (Zmax - Re)
    w.Zmax = w.Re + Div(w.Qm * w.Re, w.Qe);
    return w;
}
}  // namespace

void SeedExampleArchive(Program& p) {
    FileSystem& fs = p.con.files;
    if (fs.exists("\\HFX")) return;
    // Built aside and moved into place: a start that fails half-way (a full disk) leaves no
    // \HFX, so the next start makes the examples again.
    BuildDirectoryAside(fs, "\\HFX", [&](const std::string& tree) {
        fs.makeDirs(tree + "\\SPEAKERS");
        fs.makeDirs(tree + "\\Woofers");
        RandomFile archive(fs, tree + "\\Woofers\\Woofers.NEW", WooferRecordSize);
        long n = 0;
        for (const Example& e : Examples)
            archive.writeRecord(++n, EncodeWooferRecord(ExampleWoofer(e, p.state)));
        archive.close();
    });
}

}  // namespace tvx

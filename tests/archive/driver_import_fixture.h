#pragma once
// A drive for the import, the files a test writes beside it, and the import's report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "archive/driver_import.h"
#include "archive/woofer_record.h"
#include "tests/archive/archive_fixture.h"

namespace tvx {

inline const std::filesystem::path DriverFiles =
    std::filesystem::path(TVX_SOURCE_DIR) / "tests" / "archive" / "driver_files";

struct DriverImport : ::testing::Test {
    std::unique_ptr<Program> program = std::make_unique<Program>();
    Program& p = *program;
    std::string out, err;

    void SetUp() override { p.con.fixedDate = "12-23-2026"; }

    int Import(const std::filesystem::path& file, bool dryRun = false) {
        std::ostringstream o, e;
        const int status = ImportDrivers(p, file.string(), dryRun, o, e);
        out = o.str(), err = e.str();
        return status;
    }
    // The import into a drive whose archive is there and empty: no example records come first.
    int ImportIntoEmptyArchive(const std::filesystem::path& file) {
        p.con.files.makeDirs("\\HFX\\Woofers");
        return Import(file);
    }
    // A file of the test's own beside the drive.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = p.con.files.root() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    long Records() { return static_cast<long>(ArchiveBytes(p).size() / WooferRecordSize); }
    TransducerParams Record(long n) { return DecodeWooferRecord(RecordBytes(p, n)); }
};

}  // namespace tvx

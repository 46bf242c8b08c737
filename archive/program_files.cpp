// Outputs that would land on the program's own data.
#include "archive/program_files.h"

#include "archive/driver_extensions.h"
#include "archive/woofer_archive.h"
#include "platform/files/file_writer.h"
#include "platform/screen/text.h"

namespace tvx {

namespace fs = std::filesystem;

std::string ProgramFileNamed(Program& p, const fs::path& target) {
    FileSystem& files = p.con.files;
    if (files.driveRoot.empty()) return "";  // a private drive no output can name
    const fs::path written = WrittenFile(target);
    if (written.empty()) return "";
    const struct {
        const char* dosPath;
        const char* what;
    } own[] = {{WooferArchivePath, "the drive's woofer archive"},
               {ExtensionFile, "the woofer archive's extension file"},
               {WooferArchiveLockPath, "the woofer archive's lock file"}};
    // Resolving never makes the drive: the check comes before a job decides what it makes.
    const bool readOnly = files.readOnly;
    files.readOnly = true;
    std::string named;
    for (const auto& [dosPath, what] : own) {
        const fs::path file = WrittenFile(files.resolve(dosPath));
        if (file.parent_path() == written.parent_path() &&
            UpperCase(file.filename().string()) == UpperCase(written.filename().string()))
            named = std::string("is ") + what + " " + file.string();
    }
    files.readOnly = readOnly;
    return named;
}

}  // namespace tvx

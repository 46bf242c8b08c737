// Opening, reading and writing the woofer archive file.
#include "archive/woofer_archive.h"

namespace tvx {

namespace {
FileSystem& EnterArchiveDirectory(FileSystem& fs)
{
    fs.changeDir("\\HFX\\Woofers");
    return fs;
}
}  // namespace

WooferArchive::WooferArchive(Program& p)
    : file_(EnterArchiveDirectory(p.con.files), "Woofers.NEW", WooferRecordSize),
      count_(RecordCountOf(file_.lengthBytes()))
{
}

std::string WooferArchive::readImage(long n) { return file_.readRecord(n); }

void WooferArchive::write(long n, const std::string& image) { file_.writeRecord(n, image); }

void WooferArchive::markDeleted(long n) { file_.writeRecord(n, DeletedRecord(file_.readRecord(n))); }

}  // namespace tvx

#pragma once
// The woofer archive \HFX\Woofers\Woofers.NEW and its browser.
#include <string>

#include "core/program.h"

namespace tvx {

// Empty name: browse and choose. A name: find that woofer (error 53 when absent), of `maker`
// when the archive has one of that maker. Sets p.state.archiveAborted (1 = left without a
// woofer in memory).
void ArchiveProcedure(Program& p, const std::string& name, const std::string& maker = "");
// Store the current woofer (replace or append); returns 1 when the store was cancelled.
int StoreRecord(Program& p);
// First start on a drive without \HFX: creates \HFX\SPEAKERS and \HFX\Woofers\Woofers.NEW
// holding a few example woofers. An existing \HFX tree is never touched.
void SeedExampleArchive(Program& p);

}  // namespace tvx

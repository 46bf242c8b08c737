// Storing the woofer just typed in: over a record whose number the user gives, or after the
// last one. Only that record is written, and its line of the extension file: a typed woofer has
// no Le.
#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/woofer_archive.h"
#include "platform/numbers/checked_math.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

namespace tvx {

int StoreRecord(Program& p) {
    Console& con = p.con;
    WooferArchive archive(p);
    const long count = archive.recordCount();
    const std::string image = EncodeWooferRecord(p.woofer);
    long stored = 0;

    for (;;) {
        con.speaker.cue(cue::DialogOpens);
        con.printAt(26, 2, Spaces(78));
        con.printAt(26, 4, "SOSTITUZ./EDITING RECORD...[S]      MEMORIZZAZIONE IN CODA AL FILE...[C] ");
        con.printAt(22, 2, Spaces(78));
        con.printAt(22, 4, "----------------> PER ANNULLARE L'OPERAZIONE ....[INVIO] <----------------");

        const std::string key = UpperCase(con.waitKey());
        if (key == "S") {
            con.speaker.cue(cue::DialogOpens);
            con.printAt(26, 2, Spaces(78));
            con.printAt(26, 14, "DIGITA IL NUMERO ESATTO DEL RECORD  (Max" + IntegerText(count) + ")  ");
            const float n = RoundEven(Val(con.lineInputQuestion(true)));
            if (n < 1 || n > static_cast<float>(count)) {
                con.speaker.cue(cue::Refused);
                continue;
            }
            stored = static_cast<long>(n);
            archive.write(stored, image);
        } else if (key == "C") {
            stored = archive.append(image);
        } else {
            con.speaker.cue(cue::Refused);
            return 1;
        }
        DriverExtension typed;
        typed.source = "typed in " + con.date();
        StoreExtensionLine(p, archive, stored, DecodeWooferRecord(image), typed);
        archive.close();
        return 0;
    }
}

}  // namespace tvx

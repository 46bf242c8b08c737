#pragma once
// The woofer of the worked example of the derived quantities, and small screen readers.
#include <string>

#include "platform/numbered_error.h"
#include "platform/text.h"
#include "shell/program.h"

namespace tvx {

inline void LoadWorkedExample(Program& p)
{
    TransducerParams& w = p.woofer;
    w.Name = "EXAMPLE";
    w.Maker = "MAKER";
    w.Verified = "SI";
    w.Fs = 30, w.Qm = 3, w.Qe = 0.4f, w.Mms = 0.03f, w.Vas = 0.1f, w.Znom = 8, w.Sd = 0.05f,
    w.Xmax = 0.005f, w.Zmax = 40, w.Re = 6, w.Pe = 100;
    w.Ragg = 0;
}

inline std::string TextAt(const Program& p, int row, int col, int length)
{
    return Mid(p.con.page.rowText(row), col, length);
}

inline int CountOf(const std::vector<std::string>& log, const std::string& entry)
{
    int n = 0;
    for (const std::string& e : log) n += e == entry;
    return n;
}

}  // namespace tvx

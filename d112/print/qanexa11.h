#pragma once

// The three pages of annex 1.1, "Anexa nr. 1.1 - Angajator": the employer's identity, sections B
// and C.1, C.2 (page 1), C.3 to C.7, D and E.1 (page 2), E.2, E.3 and F (page 3, with the secondary
// offices). The value labels are named l1 ... as the listing fills them.

#include <anexa11.h>

#include <report.h>
#include <rowsource.h>

namespace zv::d112 {

class TqPagina1 : public zv::report::Report {
public:
    TqPagina1();
    /// Every value label back to a single blank, then the listing's texts.
    void umple(const Anexa11 &a);
};

class TqPagina2 : public zv::report::Report {
public:
    TqPagina2();
    void umple(const Anexa11 &a);
};

class TqPagina3 : public zv::report::Report {
public:
    TqPagina3();
    /// The principal office's amount (QRLabel106) and the secondary offices (detail band QRBand2),
    /// both only when the file has angajatorF1.
    void umple(const Anexa11 &a, const std::vector<SediuSecundar> &sedii);
    zv::report::MemoryRowSource rows;
};

} // namespace zv::d112

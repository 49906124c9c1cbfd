#pragma once

// The buttons of the health window's bottom panel: the five annexes (singly and all together),
// the six declaration files, the contract's three files and its three documents. Each action
// works on the house current in the window's grid and reports a refusal in a message.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Tdm;

namespace zv::report {
class Report;
}

namespace zv::declarations {

class TfSanatate;
class Tqa3a;
class Tqa3b;
class Tqa3c;
class Tqcma1;
class Tqcma2;

struct SanatateServices {
    /// The destination folder; nullopt when the clerk cancels.
    std::function<std::optional<QString>()> alegeDosar;
    /// Shows a prepared report in the preview.
    std::function<void(zv::report::Report &)> arataRaport;
    /// The folders of the dBase templates and of the contract's RTF templates.
    std::function<QString()> dosarSabloane;
    std::function<QString()> dosarSabloaneDocumente;
    /// Where the filled contract documents are written.
    std::function<QString()> dosarDocumente;
};

/// Owns the annex reports and gives the window's buttons their actions.
class ActiuniSanatate {
public:
    ActiuniSanatate(TfSanatate &form, Tdm &dm, SanatateServices services);
    ~ActiuniSanatate();

    void j7Click();  ///< every annex, one after the other
    void j8Click();  ///< annex 2a of the house
    void j9Click();  ///< annex 2b of the house
    void j10Click(); ///< annex 2c
    void j11Click(); ///< sick-leave annex 1
    void j12Click(); ///< sick-leave annex 2
    void j13Click(); ///< the six declaration files
    void JvXPButton1Click(); ///< the contract
    void JvXPButton2Click(); ///< the contract's annex 1
    void JvXPButton3Click(); ///< the contract's annex 2
    void JvXPButton4Click(); ///< the contract's three files

    Tqa3a &qa3a() { return *m_qa3a; }
    Tqa3b &qa3b() { return *m_qa3b; }
    Tqa3c &qa3c() { return *m_qa3c; }
    Tqcma1 &qcma1() { return *m_qcma1; }
    Tqcma2 &qcma2() { return *m_qcma2; }
    zv::report::Report &contract();
    zv::report::Report &anexa1();
    zv::report::Report &anexa2();

private:
    std::optional<qint64> casa() const;
    void arata(zv::report::Report &r);
    void anexaContract(bool aDoua);
    void anexaCasei(bool coasigurati);

    TfSanatate &m_form;
    Tdm &m_dm;
    SanatateServices m_services;
    std::unique_ptr<Tqa3a> m_qa3a;
    std::unique_ptr<Tqa3b> m_qa3b;
    std::unique_ptr<Tqa3c> m_qa3c;
    std::unique_ptr<Tqcma1> m_qcma1;
    std::unique_ptr<Tqcma2> m_qcma2;
    struct Contract;
    std::unique_ptr<Contract> m_contract;
};

} // namespace zv::declarations

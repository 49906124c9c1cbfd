// The employer's amounts of one month computed both ways over the same pay rows: by the transfer
// list (calcul_baze_angajator's bases summed over every section) and by the single declaration's
// employer sections (the declaration's totals of the same rows). A month with two sections, the
// three work groups, sick leave paid by the employer, by the health fund and by the work-accident
// fund, and one high wage that brings both the pension cap and the sick-leave cap into play.
#include "companyfixture.h"

#include <generator.h>
#include <angajator.h>
#include <pgsurse.h>
#include <viramentedb.h>

#include <pgconnection.h>

using namespace zv::budget;
using zv::rtl::Decimal;

namespace {

class SumeAngajator : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        company->setPeriod(3, 2012);
        db().exec(QStringLiteral("insert into %1 (id, denumire, abreviere, sediu) values (1, 'CJ', 'CJ', true)")
                      .arg(t("casesanatate")));
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, salmediu, procentgarantare, "
                                 "procentfambp) values (3, 2012, 22, 700, 2117, 0.25, 0.473)")
                      .arg(t("parametri")));
        const qlonglong productie = addSection(QStringLiteral("A PRODUCTIE"), 1);
        const qlonglong atelier = addSection(QStringLiteral("B ATELIER"), 1);
        angajat(productie, "ALBU", "1800101120011", 3, 1537);
        const qlonglong bucur = angajat(productie, "BUCUR", "1800101120022", 2, 2511);
        const qlonglong cazan = angajat(atelier, "CAZAN", "1800101120033", 1, 1833);
        angajat(atelier, "DOBRE", "1800101120044", 3, 40011);
        // sick leave of the health insurance: 3 days paid by the employer, 2 by the fund
        concediu(bucur, "01", "zilecmu, sumacmu, zilecma, sumacma", "3, 151, 2, 103", 5);
        // a work accident: 2 days borne by the work-accident fund, 1 by the employer
        concediu(cazan, "02", "zilecmr, sumacmr, zilecmru, sumacmru", "2, 127, 1, 61", 3);
    }

    qlonglong angajat(qlonglong sectie, const char *nume, const char *cnp, int grupa, int tarifar)
    {
        const qlonglong id =
            db().scalar(QStringLiteral("insert into %1 (idsectie, nume, prenume, cnp, grupamunca, idcasaasigurari, "
                                       "dataangajarii) values ($1, $2, 'ION', $3, $4, 1, '2010-02-01') returning id")
                            .arg(t("personal")),
                        {sectie, QString::fromLatin1(nume), QString::fromLatin1(cnp), grupa})
                .toLongLong();
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate) values ($1, 3, 2012, $2, 176)")
                      .arg(t("salarizare")),
                  {id, tarifar});
        return id;
    }

    void concediu(qlonglong idpers, const char *cod, const char *coloane, const char *valori, int zile)
    {
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, cod, serie, numar, data_acord, dela, panala, "
                                 "nrzile, %2) values ($1, 3, 2012, $2, 'AB', '123', '2012-03-05', '2012-03-05', "
                                 "'2012-03-09', $3, %3)")
                      .arg(t("concediimedicale"), QString::fromLatin1(coloane), QString::fromLatin1(valori)),
                  {idpers, QString::fromLatin1(cod), zile});
        db().exec(QStringLiteral("update %1 set orelucrate = orelucrate - 8 * $2 where idpers = $1").arg(t("salarizare")),
                  {idpers, zile});
    }

    /// The declaration's employer amounts of the month over the company's pay rows.
    zv::d112::SumeAngajator declaratie(zv::d112::Totaluri &totaluri)
    {
        zv::d112::PgSursaFirma firma(db(), company->schema(), 1);
        zv::d112::PgSursaSchema schema(db(), company->schema());
        zv::d112::Intrare in;
        in.perioada = {3, 2012, zv::core::CifreLege::citeste(db(), company->schema())};
        zv::d112::Generator g(in, firma, {&schema});
        g.citesteValori();
        g.incarcaDocument(zv::d112::Document::parse("<declaratieUnica/>"));
        g.treceSchema(0);
        g.totaluriSectiuneaB();
        totaluri = g.totaluri();
        return zv::d112::sumeAngajator(totaluri, g.valori(), in.perioada);
    }
};

Decimal lei(qint64 x) { return Decimal(static_cast<long long>(x)); }

} // namespace

TEST_F(SumeAngajator, TransferListAndDeclarationAgreeToTheLeu)
{
    const auto sectii = SectiiListate(CitesteSectiiViramente(*company));
    CerereViramente cerere;
    cerere.bife = QList<bool>(sectii.size(), true);
    const auto v = CalculeazaViramente(*company, cerere);
    ASSERT_TRUE(v);
    const StareViramente &s = v->stare;
    zv::d112::Totaluri t;
    const zv::d112::SumeAngajator d = declaratie(t);

    // the month brings every rule into play
    EXPECT_TRUE(s.cas.plafonAplicat);
    EXPECT_TRUE(s.bazaCci < s.bazaSanatate) << "the sick-leave cap lowers the base";
    EXPECT_FALSE(s.sumaCmr.isZero());
    EXPECT_FALSE(s.sumaCmru.isZero());
    EXPECT_FALSE(s.zileCm.isZero());
    for (int g = 0; g < 3; ++g)
        EXPECT_FALSE(s.bazaCas[g].isZero()) << "work group " << g + 1;

    const struct {
        const char *suma;
        Decimal viramente, declaratie;
    } cazuri[] = {
        {"CAS angajator", lei(s.cas.unitate), d.cas_angajator},
        {"CASS angajator", lei(s.cassUnitate), d.cass_angajator},
        {"CASS pe concediile suportate de angajator", lei(s.cassCmru), d.cass_cmru},
        {"CASS pe prestatiile FAMBP", lei(s.cassPrestatiiFambp), d.cass_cmr},
        {"somaj angajator", lei(s.somaj1.unitate + s.somaj2.unitate), d.somaj_angajator - d.somaj_angajator_scutit},
        {"FAMBP", lei(s.fambpUnitate), d.fambp},
        {"CCI pe salarii", lei(s.cciUnitate), d.cci_zovirav},
        {"CCI pe prestatiile FAMBP", lei(s.cciPrestatiiFambp), d.cci_cm},
    };
    for (const auto &c : cazuri) {
        EXPECT_EQ(c.viramente, c.declaratie) << c.suma;
        EXPECT_FALSE(c.viramente.isZero()) << c.suma;
    }
    EXPECT_EQ(s.bazaSomaj1 + s.bazaSomaj2, t.total_baza_somaj);

    // The wage-guarantee fund: one rule in both, the gross pay of the rows marked "plateste Fond
    // Garantare" without any sick-leave indemnity, the employer-borne days included; the month's
    // employer-borne sick pay (212 lei) is in neither base.
    EXPECT_FALSE((s.sumaCmu + s.sumaCmru).isZero());
    EXPECT_EQ(s.bazaGarantare, d.total_baza_garantare);
    EXPECT_EQ(lei(s.fondGarantare), d.fond_garantare);
    EXPECT_EQ(lei(FondGarantare(d.total_baza_garantare, v->parametri.procentGarantare)), d.fond_garantare);
}

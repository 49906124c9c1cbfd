// The company's full name from its legal-form codes.
#include <numefirma.h>

#include <gtest/gtest.h>

using namespace zv::core;

// The name is joined to each form by one blank that stays even when the form is empty, so codes 0
// and 0 give " ALFA " with both blanks. Codes outside the lists, such as 14, 6 or -1, count as no
// form.
TEST(NumeFirmaComplet, PrefixAndSuffixByCodeZeroAndOutOfRangeEmpty)
{
    const struct {
        int prefix, sufix;
        const char *asteptat;
    } cazuri[] = {
        {1, 1, "S.C. ALFA S.R.L."},   {0, 0, " ALFA "},          {13, 5, "Banca ALFA S.C.A."},
        {14, 6, " ALFA "},            {-1, 2, " ALFA S.A."},     {7, 0, "Asociatie locatari ALFA "},
    };
    for (const auto &c : cazuri)
        EXPECT_EQ(NumeFirmaComplet(c.prefix, QStringLiteral("ALFA"), c.sufix), QString::fromLatin1(c.asteptat))
            << c.prefix << "/" << c.sufix;
    // Valid codes run from 1 to the list's size, which makes 14 and 6 above the first ones past
    // the end.
    EXPECT_EQ(PrefixeFirma().size(), 13);
    EXPECT_EQ(SufixeFirma().size(), 5);
    EXPECT_EQ(TextPrefix(0), QString());
}

// A form already in the name is left out, but its blank remains: "ALFA S.R.L." with codes 1 and 1
// ends in a blank. Letter case and trailing blanks don't hide the repetition, while a different
// form, S.A. after S.R.L., is still added without a warning.
TEST(NumeFirmaComplet, AFormTheNameAlreadyHoldsIsWrittenOnceAndTheClerkIsWarned)
{
    const struct {
        int prefix, sufix;
        const char *nume, *complet, *repetate;
    } cazuri[] = {
        {1, 1, "ALFA S.R.L.", "S.C. ALFA S.R.L. ", "S.R.L."},
        {1, 1, "S.C. ALFA S.R.L.", " S.C. ALFA S.R.L. ", "S.C. si S.R.L."},
        {1, 1, "s.c. alfa s.r.l.  ", " s.c. alfa s.r.l.   ", "S.C. si S.R.L."},
        {1, 2, "ALFA S.R.L.", "S.C. ALFA S.R.L. S.A.", ""},
        // a word that only ends like the form is the name's own
        {1, 1, "ALFAS.R.L.", "S.C. ALFAS.R.L. S.R.L.", ""},
        {0, 0, "S.C. ALFA S.R.L.", " S.C. ALFA S.R.L. ", ""},
    };
    for (const auto &c : cazuri) {
        const QString nume = QString::fromLatin1(c.nume);
        EXPECT_EQ(NumeFirmaComplet(c.prefix, nume, c.sufix), QString::fromLatin1(c.complet)) << c.nume;
        const QString avertisment = FormaRepetataInNume(c.prefix, nume, c.sufix);
        // An empty expected text means no warning at all; otherwise just the start of the message
        // is compared.
        if (*c.repetate)
            EXPECT_TRUE(avertisment.startsWith(QStringLiteral("Denumirea firmei contine deja ") + QString::fromLatin1(c.repetate) +
                                               QStringLiteral(", pe care programul o adauga singur")))
                << avertisment.toStdString();
        else
            EXPECT_TRUE(avertisment.isEmpty()) << c.nume;
    }
}

/*
 * Turns two text constants into one SQL script for a company schema: the month list goes into
 * zvt_luni, from which the parameters and the pay rows take their months. Order matters: sections,
 * parameters and employees come first, then pay rows for pairs of employee and month, then the
 * bonuses, deductions, card accounts and sick-leave rows drawn from those pay rows. The pay
 * columns are read from information_schema at run time, so a new integer, numeric or boolean
 * column of salarizare is filled with no edit here. The seed and zvt_luni belong to the session,
 * so the whole script must run on one connection.
 */
#pragma once

// A company filled at random with a fixed seed, for the pay sheet's checks and benchmark: its
// months, sections, parameters, employees and their pay rows, bonuses, deductions, card
// accounts, sick-leave certificates, dependants and leave bases (run on a company schema set as
// the search path; the temporary table zvt_luni keeps the months for the session).

#include <QString>

namespace zv::test {

// The months of the company: each period of the law's figures the view reads (the sick-leave
// pension base, the caps, the deduction's tables, the meal tickets, the minimum base).
inline const char *const luniAleatoare = "(7, 2008), (1, 2009), (12, 2009), (6, 2010), (7, 2010), (3, 2011), (6, 2011), (1, 2012), "
                         "(2, 2013), (10, 2014), (12, 2015), (1, 2016), (1, 2017), (2, 2017), (8, 2017), (1, 2018)";

// The company filled at random (a fixed seed): `angajati` employees, a pay row for nine in ten of them
// each month, every numeric and boolean column of the pay rows random (often null or zero, now
// and then negative), then the usual ones made plausible.
inline const char *const umplereAleatoare = R"(
select setseed(0.31);
create temporary table zvt_luni (luna integer, anul integer);
insert into zvt_luni values %1;
insert into sectii (id, denumire, tip, id_punctlucru) select i, 'SECTIA ' || i, i % 3, 1 + i % 2 from generate_series(1, 6) i;
insert into parametri (luna, anul, zilelucratoare, normamedie, salminim, salmediu, procentcasangajat, procentcassangajat,
                       procentsomajangajat, procentimpozit, deducerepersonala, tipsalarizare, acord, colasalariuldinluna,
                       restplata_pozitiv, impozit_la_cadou, cas_la_cadou, limita_impozit_tichete, tichetbrut, valoareorastop,
                       procentorastop, valoare_minut_acord)
select luna, anul, case when random() < 0.1 then 0 else 20 + (random() * 3)::int end,
       case when random() < 0.2 then null else 160 + (random() * 10)::int end,
       600 + 100 * (anul - 2008), 1700 + 200 * (anul - 2008), 10.5, 5.5, 0.5, 16, case when anul >= 2016 then 300 else 250 end,
       (random() * 3.9)::int, random() < 0.3, random() < 0.3, random() < 0.5, random() < 0.5, random() < 0.5, 150,
       (random() * 9.4)::int, case when random() < 0.3 then round((random() * 20)::numeric, 2) else 0 end,
       75, case when random() < 0.3 then round((random() * 0.5)::numeric, 4) else 0 end
from zvt_luni;
insert into personal (nume, prenume, initiala, idsectie, cnp, marca, ordine, nrcopii, handicapat, pensionar, arefunctiedebaza,
                      efunctionarpublic, platestesomaj, platestecas, platestecass, platesteimpozit, plateste_cci, plateste_fambp,
                      plateste_garantare, orepezi, orenormale, norma_inegala, tarifarlamedie, tipcadru, integrare, grupamunca,
                      indcs, tip_asigurat, tasca, tip_contract, id_functie, functia, cor, id_centru_cost, idcasaasigurari,
                      dataangajarii, dataplecarii)
select 'NUME' || (i % 97), 'PRENUME' || (i % 5), 'X', case when random() < 0.05 then null else 1 + (random() * 6.9)::int end,
       lpad(i::text, 13, '2'), case when random() < 0.2 then null else i::text end,
       case when random() < 0.4 then null else (random() * 20)::int end, (random() * 3)::int,
       random() < 0.1, random() < 0.1, case when random() < 0.05 then null else random() < 0.85 end, random() < 0.2,
       case when random() < 0.05 then null else random() < 0.9 end, case when random() < 0.05 then null else random() < 0.9 end,
       case when random() < 0.05 then null else random() < 0.9 end, case when random() < 0.05 then null else random() < 0.9 end,
       random() < 0.9, random() < 0.9, random() < 0.9,
       case when random() < 0.1 then null else 2 + (random() * 6)::int end, case when random() < 0.2 then null else 8 end,
       random() < 0.15, random() < 0.15, (random() * 4)::int, random() < 0.1, (random() * 3)::int, (random() * 2)::int,
       (random() * 3)::int, (random() * 2)::int, case when random() < 0.1 then null else 1 + (random() * 2)::int end,
       (random() * 5)::int, 'FUNCTIA ' || (i % 7), 100000 + i, (random() * 3)::int, 1,
       date '2005-01-01' + (random() * 4000)::int, case when random() < 0.1 then date '2008-01-01' + (random() * 3650)::int end
from generate_series(1, %2) i;
insert into coasigurati (idpers, nume, esteinintretinere)
select p.id, 'C' || k, random() < 0.8 from personal p cross join generate_series(1, 3) k where random() < 0.3;
insert into bazacalcul (idpers, bazaco1, zco1, bazaco2, zco2, bazaco3, zco3)
select p.id, (random() * 4000)::int, (random() * 22)::int, (random() * 4000)::int, (random() * 22)::int,
       (random() * 4000)::int, case when random() < 0.2 then 0 else (random() * 22)::int end
from personal p cross join generate_series(1, 2) k where random() < 0.6;
do $$
declare
    c record;
    coloane text := '';
    valori text := '';
begin
    for c in select column_name, data_type, numeric_precision, numeric_scale from information_schema.columns
             where table_schema = current_schema() and table_name = 'salarizare'
               and column_name not in ('id', 'idpers', 'luna', 'anul') and data_type in ('integer', 'numeric', 'boolean')
             order by ordinal_position loop
        coloane := coloane || ', ' || quote_ident(c.column_name);
        valori := valori || ', ' || case c.data_type
            when 'boolean' then 'case when random() < 0.1 then null else random() < 0.3 end'
            when 'integer' then 'case when random() < 0.5 then null when random() < 0.4 then 0 else (random() * 20)::int end'
            else format('case when random() < 0.5 then null when random() < 0.4 then 0 else round((random() * %s - %s)::numeric, %s) end',
                        least(3000, 10 ^ (c.numeric_precision - c.numeric_scale) / 2)::int,
                        least(150, 10 ^ (c.numeric_precision - c.numeric_scale) / 20)::int, least(c.numeric_scale, 2))
            end;
    end loop;
    execute format('insert into salarizare (idpers, luna, anul%s) select p.id, l.luna, l.anul%s '
                   'from personal p cross join zvt_luni l where random() < 0.9', coloane, valori);
end
$$;
update salarizare set tarifar = case when random() < 0.05 then null else 700 + (random() * 7000)::int end,
                      orelucrate = case when random() < 0.05 then null else (random() * 184)::int end,
                      normalunii = case when random() < 0.7 then null else 150 + (random() * 30)::int end,
                      procrealizari = case when random() < 0.8 then 0 else round((random() * 150)::numeric, 3) end,
                      sumaacord = case when random() < 0.8 then 0 else (random() * 3000)::int end,
                      sumaco = case when random() < 0.6 then 0 else sumaco end,
                      zileco = case when random() < 0.5 then 0 else (random() * 10)::int end,
                      avans = case when random() < 0.3 then 0 else (random() * 800)::int end,
                      avansco = case when random() < 0.7 then 0 else avansco end,
                      debit_anterior = case when random() < 0.8 then 0 else debit_anterior end;
insert into sporuri (id, denumire, permanent, modcalcul, idbazacalcul, intralaco, labaza2009) values
    (1, 'VECHIME', true, 0, null, true, false), (2, 'CONDITII', false, 0, 1, false, false),
    (3, 'FIX', false, 2, null, false, false), (4, 'NOAPTE', false, 1, null, true, false),
    (5, 'FIDELITATE', true, 0, 2, true, true), (6, 'STABILITATE', false, 3, 2, false, true),
    (7, 'NUMAI', null, null, 0, null, null), (8, 'BAZA SIE', false, 0, 1, false, false);
insert into bazesporuri (id, denumire) values (1, 'TARIFAR+VECHIME'), (2, 'LA BAZA');
insert into bazelasporuri (idbaza, idspor, denumire) values (1, 1, 'VECHIME'), (1, 4, 'NOAPTE'), (1, 8, 'SIE'),
    (2, 1, 'VECHIME'), (2, 3, 'FIX'), (2, 3, 'FIX DIN NOU');
insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore)
select s.idpers, 1 + (random() * 7.9)::int, s.luna, s.anul,
       case when random() < 0.2 then null when random() < 0.2 then 0 else round((random() * 30)::numeric, 2) end,
       case when random() < 0.3 then null else round((random() * 500)::numeric, 2) end,
       case when random() < 0.3 then null else round((random() * 40)::numeric, 2) end
from salarizare s cross join generate_series(1, 4) k where random() < 0.45;
insert into retineri (id, denumire, einprocent, prioritate, seaplicala, edesindicat, dreptnet, dinavans) values
    (1, 'SINDICAT', true, 1, 0, true, false, false), (2, 'SINDICAT NET', true, 1, 3, true, false, false),
    (3, 'CHIRIE', false, 2, 0, false, false, false), (4, 'POPRIRE', true, 3, 3, false, false, false),
    (5, 'DREPT NET', false, 4, 0, false, true, false), (6, 'DIN AVANS', false, 1, 0, false, false, true),
    (7, 'SINDICAT AVANS', true, 1, 1, true, false, true), (8, 'FARA PRIORITATE', true, null, 2, null, null, null),
    (9, 'PENSIE', true, 2, 1, false, false, false);
insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma)
select s.idpers, 1 + (random() * 8.9)::int, s.luna, s.anul, case when random() < 0.1 then null else round((random() * 15)::numeric, 2) end,
       case when random() < 0.1 then null else round((random() * 1500)::numeric, 2) end
from salarizare s cross join generate_series(1, 4) k where random() < 0.4;
insert into conturilabanci (idpers, luna, anul, idbanca, sumalichidare, sumaavans, sumaprima, sumasal13, sumastimulent, avansco)
select s.idpers, s.luna, s.anul, 1, round((random() * 2000)::numeric, 2), round((random() * 300)::numeric, 2),
       case when random() < 0.5 then null else round((random() * 300)::numeric, 2) end, round((random() * 100)::numeric, 2),
       round((random() * 100)::numeric, 2), round((random() * 100)::numeric, 2)
from salarizare s cross join generate_series(1, 2) k where random() < 0.35;
insert into concediimedicale (idpers, luna, anul, cod, zilecmu, sumacmu, zilecma, sumacma, zilecmru, sumacmru, zilecmr, sumacmr, sumacml)
select s.idpers, s.luna, s.anul,
       (array[null, '01', '02', '03', '04', '05', '06', '07', '08', '09', '10', '11', '12', '13', '14', '15'])[1 + (random() * 15)::int],
       (random() * 3)::int, (random() * 300)::int, case when random() < 0.1 then null else (random() * 10)::int end,
       (random() * 900)::int, (random() * 3)::int, (random() * 200)::int, (random() * 5)::int, (random() * 400)::int,
       case when random() < 0.5 then null else (random() * 500)::int end
from salarizare s cross join generate_series(1, 2) k where random() < 0.12;
analyze;
)";

/// The script that fills the company of `angajati` employees.
inline QString companieAleatoare(int angajati)
{
    // The first arg puts the month list at %1, the second the count at %2; the month list holds no
    // percent sign, so the second call cannot hit it. A modulo in the script needs its space: i %
    // 2 is left alone, while i%2 would be read as a place marker. The %s of the inner format() are
    // no markers for QString and reach the server. With 100 employees and 16 months the 0.9 draw
    // gives about 1440 pay rows. A numeric(4,2) column starts with half nulls, a fifth zeros and
    // the rest between -5 and 45 (10^2 / 2 wide, less 10^2 / 20).
    return QString::fromLatin1(umplereAleatoare).arg(QLatin1String(luniAleatoare)).arg(angajati);
}

} // namespace zv::test

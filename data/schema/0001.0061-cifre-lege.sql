-- The law's figures of each month in one table: every figure the law (or a rule of the program)
-- fixes by date, keyed by the first month it holds, each with its legal source. The update
-- script brings the month's parameters to them and the pay rules read them; a new figure of the
-- law is one more row.
--
-- `cifre_lege` (de_la, cod, valoare, sursa): the figure `cod` is `valoare` from the month of
-- `de_la` (its first day) until the next row of the same code; the earliest row of a code also
-- holds for the months before it. Flags are 1 (the rule applies) or 0.
--
-- The rules read a figure through `zv_cifra(cod, anul, luna)`, an immutable function that the
-- table writes itself after every change (a trigger): its body is the table's rows as one case
-- expression, so that a rule of the pay sheet, which asks with a constant code, costs what a date
-- written into it cost before. Only the owner of the companies may change the table (the function
-- is rewritten in the same statement). A code the table does not hold gives null. Emptying the
-- company's tables all at once (a truncate, as a restore does with the triggers off) leaves the
-- figures the rules read as they were.

create table if not exists :schema.cifre_lege (
    de_la date not null check (extract(day from de_la) = 1),
    cod varchar(40) not null,
    valoare numeric not null,
    sursa text not null,
    primary key (cod, de_la)
);

create or replace function :schema.zv_cifre_lege_scrie()
returns void language plpgsql as $f$
declare
    v_corp text;
begin
    select string_agg(format('when %L then case %s else %s::numeric end', c.cod, c.ramuri, c.primul), ' '
                      order by c.cod)
      into v_corp
      from (select l.cod,
                   string_agg(format('when p_anul * 100 + p_luna >= %s then %s::numeric',
                                     to_char(l.de_la, 'YYYYMM'), l.valoare), ' ' order by l.de_la desc) as ramuri,
                   (array_agg(l.valoare order by l.de_la))[1] as primul
              from :schema.cifre_lege l
             group by l.cod) c;
    execute 'create or replace function :schema.zv_cifra(p_cod text, p_anul integer, p_luna integer) '
            'returns numeric language sql immutable parallel safe as '
            || quote_literal(case when v_corp is null then 'select null::numeric'
                                  else 'select case p_cod ' || v_corp || ' end' end);
end
$f$;

create or replace function :schema.zv_cifre_lege_schimbate()
returns trigger language plpgsql as $f$
begin
    perform :schema.zv_cifre_lege_scrie();
    return null;
end
$f$;

drop trigger if exists cifre_lege_schimbate on :schema.cifre_lege;
create trigger cifre_lege_schimbate after insert or update or delete on :schema.cifre_lege
    for each statement execute function :schema.zv_cifre_lege_schimbate();

insert into :schema.cifre_lege (de_la, cod, valoare, sursa) values
    -- The months whose parameters the update script brings to the law (2009-2017; from 2018 the
    -- contributions moved to the employee, a law this table does not hold).
    ('2000-01-01', 'params_lege', 0, 'inainte de 2009: parametrii lunii raman ai firmei'),
    ('2009-01-01', 'params_lege', 1, 'legea anilor 2009-2017, randurile de mai jos'),
    ('2018-01-01', 'params_lege', 0, 'OUG 79/2017: contributiile trec la salariat; legea de dupa 2017 nu este in tabel'),
    -- The national minimum gross wage.
    ('2009-01-01', 'salminim', 600, 'HG 1051/2008'),
    ('2011-01-01', 'salminim', 670, 'HG 1193/2010'),
    ('2012-01-01', 'salminim', 700, 'HG 1225/2011'),
    ('2013-02-01', 'salminim', 750, 'HG 23/2013'),
    ('2013-07-01', 'salminim', 800, 'HG 23/2013'),
    ('2014-01-01', 'salminim', 850, 'HG 871/2013'),
    ('2014-07-01', 'salminim', 900, 'HG 871/2013'),
    ('2015-01-01', 'salminim', 975, 'HG 1091/2014'),
    ('2015-07-01', 'salminim', 1050, 'HG 1091/2014'),
    ('2016-05-01', 'salminim', 1250, 'HG 1017/2015'),
    ('2017-02-01', 'salminim', 1450, 'HG 1/2017'),
    -- The average gross wage of the social-insurance budget law, from the month that law took effect.
    ('2009-01-01', 'salmediu', 1693, 'Legea 19/2009, bugetul asigurarilor sociale de stat pe 2009'),
    ('2010-01-01', 'salmediu', 1836, 'Legea 12/2010, bugetul asigurarilor sociale de stat pe 2010'),
    ('2011-01-01', 'salmediu', 2022, 'Legea 287/2010, bugetul asigurarilor sociale de stat pe 2011'),
    ('2012-01-01', 'salmediu', 2117, 'legea bugetului asigurarilor sociale de stat pe 2012'),
    ('2013-02-01', 'salmediu', 2223, 'legea bugetului asigurarilor sociale de stat pe 2013, in vigoare din februarie 2013 (ianuarie 2013 ramane la 2117)'),
    ('2014-01-01', 'salmediu', 2298, 'Legea 340/2013, bugetul asigurarilor sociale de stat pe 2014'),
    ('2015-01-01', 'salmediu', 2415, 'legea bugetului asigurarilor sociale de stat pe 2015'),
    ('2016-01-01', 'salmediu', 2681, 'legea bugetului asigurarilor sociale de stat pe 2016'),
    ('2017-02-01', 'salmediu', 3131, 'Legea 7/2017, bugetul asigurarilor sociale de stat pe 2017 (publicata in februarie 2017)'),
    -- Pension contribution (CAS): employee, employer in normal, particular and special conditions.
    ('2009-01-01', 'procentcasangajat', 9.5, 'OUG 226/2008'),
    ('2009-02-01', 'procentcasangajat', 10.5, 'Legea 19/2009'),
    ('2009-01-01', 'procentcasangajator', 18.5, 'OUG 226/2008'),
    ('2009-02-01', 'procentcasangajator', 20.8, 'Legea 19/2009'),
    ('2014-10-01', 'procentcasangajator', 15.8, 'Legea 123/2014 (5 puncte mai putin din veniturile lunii octombrie 2014)'),
    ('2009-01-01', 'procentcasgrupa2', 23.5, 'OUG 226/2008'),
    ('2009-02-01', 'procentcasgrupa2', 25.8, 'Legea 19/2009'),
    ('2014-10-01', 'procentcasgrupa2', 20.8, 'Legea 123/2014'),
    ('2009-01-01', 'procentcasgrupa1', 28.5, 'OUG 226/2008'),
    ('2009-02-01', 'procentcasgrupa1', 30.8, 'Legea 19/2009'),
    ('2014-10-01', 'procentcasgrupa1', 25.8, 'Legea 123/2014'),
    -- Health (CASS), unemployment, wage guarantee, leave and allowances (CCI), income tax, deduction.
    ('2009-01-01', 'procentcassangajat', 5.5, 'Legea 95/2006 (5,5 % din iulie 2008)'),
    ('2009-01-01', 'procentcassangajator', 5.2, 'OUG 226/2008 (5,2 % din decembrie 2008)'),
    ('2009-01-01', 'procentsomajangajat', 0.5, 'Legea 76/2002 si legile bugetului asigurarilor pentru somaj'),
    ('2009-01-01', 'procentsomajangajator', 0.5, 'Legea 76/2002 si legile bugetului asigurarilor pentru somaj'),
    ('2009-01-01', 'procentgarantare', 0.25, 'Legea 200/2006'),
    ('2009-01-01', 'procentcci', 0.85, 'OUG 158/2005 art. 4'),
    ('2009-01-01', 'procentimpozit', 16, 'Legea 571/2003 art. 43; din 2016 Legea 227/2015 art. 64'),
    ('2009-01-01', 'deducerepersonala', 250, 'Legea 571/2003 art. 56; OMFP 1016/2005'),
    ('2016-01-01', 'deducerepersonala', 300, 'Legea 227/2015 art. 77; OMFP 52/2016'),
    -- The personal deduction's table: the full deduction up to `deducere_prag_intreg`, none from
    -- `deducere_prag_zero`, degressive between; the amounts added for 1 to 4 or more dependants;
    -- from 2016 the gross is first rounded to the leu.
    ('2009-01-01', 'deducere_prag_intreg', 1000, 'Legea 571/2003 art. 56 alin. (2)-(3)'),
    ('2016-01-01', 'deducere_prag_intreg', 1500, 'Legea 227/2015 art. 77; OMFP 52/2016'),
    ('2009-01-01', 'deducere_prag_zero', 3000, 'Legea 571/2003 art. 56; din 2016 Legea 227/2015 art. 77'),
    ('2009-01-01', 'deducere_dependenti_1', 100, 'Legea 571/2003 art. 56 alin. (2)'),
    ('2009-01-01', 'deducere_dependenti_2', 200, 'Legea 571/2003 art. 56 alin. (2)'),
    ('2009-01-01', 'deducere_dependenti_3', 300, 'Legea 571/2003 art. 56 alin. (2)'),
    ('2009-01-01', 'deducere_dependenti_4', 400, 'Legea 571/2003 art. 56 alin. (2)'),
    ('2016-01-01', 'deducere_dependenti_4', 500, 'Legea 227/2015 art. 77 (800 lei cu 4 sau mai multe persoane in intretinere)'),
    ('2009-01-01', 'deducere_vbl_la_leu', 0, 'OMFP 1016/2005'),
    ('2016-01-01', 'deducere_vbl_la_leu', 1, 'OMFP 52/2016 (venitul brut rotunjit la leu)'),
    -- Caps of the contribution bases, in average wages (0: no cap).
    ('2009-01-01', 'plafon_cas_salarii_medii', 5, 'Legea 19/2000; din 2011 Legea 571/2003 art. 296^4 (plafonul salariatului in 2009-2010 se aplica la fel ca in program)'),
    ('2017-02-01', 'plafon_cas_salarii_medii', 0, 'OUG 3/2017 (plafonul eliminat din veniturile lunii februarie 2017)'),
    ('2009-01-01', 'plafon_cas_angajator_salarii_medii', 0, 'inainte de 2011 baza angajatorului nu era plafonata'),
    ('2011-01-01', 'plafon_cas_angajator_salarii_medii', 5, 'Legea 571/2003 art. 296^5'),
    ('2017-02-01', 'plafon_cas_angajator_salarii_medii', 0, 'OUG 3/2017'),
    ('2009-01-01', 'plafon_cass_salarii_medii', 0, 'Legea 95/2006: baza sanatatii salariatului neplafonata'),
    ('2017-01-01', 'plafon_cass_salarii_medii', 5, 'plafonul de 5 salarii medii al sanatatii salariatului, numai in ianuarie 2017'),
    ('2017-02-01', 'plafon_cass_salarii_medii', 0, 'OUG 3/2017'),
    -- Minimum base of CAS and CASS: the minimum wage for the contract's active days.
    ('2009-01-01', 'baza_minima_salariu_minim', 0, 'fara baza minima'),
    ('2017-08-01', 'baza_minima_salariu_minim', 1, 'OG 4/2017'),
    -- Meal tickets in the taxable income and the deduction's gross.
    ('2009-01-01', 'tichete_impozabile', 0, 'Legea 142/1998: tichetele de masa neimpozabile'),
    ('2010-07-01', 'tichete_impozabile', 1, 'OUG 58/2010 art. I pct. 15'),
    -- Sick leave: months with contributions needed among the 12, decimals of the daily average,
    -- and the pension base of the indemnities (1: 35 % of the average wage for the sick working
    -- days, at most the indemnity; 0: the minimum wage for the health fund's days).
    ('2009-01-01', 'stagiu_cm_luni', 1, 'OUG 158/2005 art. 7 (o luna)'),
    ('2010-07-01', 'stagiu_cm_luni', 6, 'OUG 36/2010 (6 luni in ultimele 12)'),
    ('2009-01-01', 'medie_cm_zecimale', 4, 'regula programului: media zilnica cu 4 zecimale'),
    ('2011-03-01', 'medie_cm_zecimale', 2, 'regula programului: media zilnica cu 2 zecimale din martie 2011'),
    ('2009-01-01', 'cas_cm_35_salariu_mediu', 0, 'regula programului inainte de 2011: salariul minim pentru zilele FNUASS'),
    ('2011-01-01', 'cas_cm_35_salariu_mediu', 1, 'Legea 571/2003 art. 296^4 (OUG 117/2010): 35 % din castigul salarial mediu'),
    -- The employer's bases.
    ('2007-01-01', 'baza_bruta_cu_stimulente', 0, 'regula programului: stimulentele in afara bazei inainte de 2008'),
    ('2008-01-01', 'baza_bruta_cu_stimulente', 1, 'regula programului: stimulentele in baza angajatorului din 2008'),
    ('2007-01-01', 'cci_cu_stimulente', 0, 'regula programului: stimulentele in afara bazei CCI inainte de octombrie 2008'),
    ('2008-10-01', 'cci_cu_stimulente', 1, 'regula programului: stimulentele in baza CCI din octombrie 2008'),
    ('2007-01-01', 'fambp_cu_baza_cas_cm', 0, 'regula programului'),
    ('2008-01-01', 'fambp_cu_baza_cas_cm', 1, 'regula programului: baza FAMBP cu baza CAS a concediilor in 2008-2010'),
    ('2011-01-01', 'fambp_cu_baza_cas_cm', 0, 'regula programului: din 2011 salariul minim pentru zilele de concediu'),
    ('2009-01-01', 'garantare_pensionari', 0, 'Legea 200/2006'),
    ('2009-06-01', 'garantare_pensionari', 1, 'regula programului: pensionarii in baza fondului de garantare din iunie 2009'),
    ('2009-01-01', 'fambp_institutii_fara_indemnizatii', 0, 'Legea 346/2002'),
    ('2011-07-01', 'fambp_institutii_fara_indemnizatii', 1, 'regula programului: institutiile fara indemnizatii FAMBP din iulie 2011'),
    ('2009-01-01', 'marcaje_contributii_contract', 0, 'regula programului: contributiile angajatorului dupa tipul contractului'),
    ('2012-01-01', 'marcaje_contributii_contract', 1, 'regula programului: din 2012 contributiile FAMBP, garantare si CCI dupa marcajele contractului'),
    -- Civil contracts: from 2012 the 10 % tax on the gross less the contributions.
    ('2009-01-01', 'dda_impozit_10_fara_contributii', 0, 'Legea 571/2003 art. 52'),
    ('2012-01-01', 'dda_impozit_10_fara_contributii', 1, 'Legea 571/2003 art. 52, din 2012'),
    -- Technical unemployment exempt from contributions (D112 sections B1, B4, B11).
    ('2009-01-01', 'scutire_somaj_tehnic', 1, 'OUG 28/2009, prelungita de OUG 4/2010 si OUG 6/2011 (data de sfarsit a legii neverificata)'),
    ('2012-07-01', 'scutire_somaj_tehnic', 0, 'kitul de validare D112 din iulie 2012 refuza zilele scutite: "OUG.4 s-a desfiintat"');

-- The pay rules that wrote the law's dates into their texts, reading the table instead; their
-- results are those of the texts they replace.

create or replace function :schema.zv_tichete_impozabile(p_luna integer, p_anul integer, p_numar integer,
        p_tichetbrut numeric)
returns numeric language sql immutable parallel safe as $$
    select case when :schema.zv_cifra('tichete_impozabile', p_anul, p_luna) = 1
                then :schema.zv_r(coalesce(p_numar, 0) * coalesce(p_tichetbrut, 0)) else 0 end
$$;

create or replace function :schema.zv_baza_minima(p_luna integer, p_anul integer, p_salminim numeric,
        p_zilelucratoare integer, p_zile_active integer, p_exceptat boolean)
returns numeric language sql immutable parallel safe as $$
    select case when :schema.zv_cifra('baza_minima_salariu_minim', p_anul, p_luna) = 1 and not coalesce(p_exceptat, false)
                     and coalesce(p_zilelucratoare, 0) > 0
                then :schema.zv_r(coalesce(p_salminim, 0) * greatest(0, least(p_zile_active, p_zilelucratoare))
                                  / p_zilelucratoare)
                else 0 end
$$;

create or replace function :schema.zv_stagiu_cm(p_idpers integer, p_luna integer, p_anul integer, p_cod varchar)
returns boolean language sql stable as $$
    select exists (select 1 from :schema.coduri_cm_fara_stagiu c where c.cod = p_cod)
           or coalesce((select (case when b.zc1 > 0 then 1 else 0 end) + (case when b.zc2 > 0 then 1 else 0 end)
                               + (case when b.zc3 > 0 then 1 else 0 end) + (case when b.zc4 > 0 then 1 else 0 end)
                               + (case when b.zc5 > 0 then 1 else 0 end) + (case when b.zc6 > 0 then 1 else 0 end)
                               + (case when b.zc7 > 0 then 1 else 0 end) + (case when b.zc8 > 0 then 1 else 0 end)
                               + (case when b.zc9 > 0 then 1 else 0 end) + (case when b.zc10 > 0 then 1 else 0 end)
                               + (case when b.zc11 > 0 then 1 else 0 end) + (case when b.zc12 > 0 then 1 else 0 end)
                        from :schema.bazacalcul b where b.idpers = p_idpers order by b.id limit 1), 0)
              >= :schema.zv_cifra('stagiu_cm_luni', p_anul, p_luna)
$$;

create or replace function :schema.zv_mediecocm(p_idpers integer, p_luna integer, p_anul integer)
returns table (mediecm numeric, bazacm numeric, zilecm numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
declare
    v_fara_imprumut boolean;
    v_salminim numeric;
begin
    select coalesce(pr.medie_cm_fara_imprumut, false), coalesce(pr.salminim, 0) into v_fara_imprumut, v_salminim
    from :schema.parametri pr where pr.luna = p_luna and pr.anul = p_anul;
    return query
        with b as (select * from :schema.bazacalcul where idpers = p_idpers order by id limit 1),
             sloturi as (
                 select k.k, k.luna, k.anul, coalesce(k.baza, 0) as baza, coalesce(k.zc, 0) as zc
                 from b cross join lateral (values
                     (1, b.luna1, b.anul1, b.bazacm1, b.zc1), (2, b.luna2, b.anul2, b.bazacm2, b.zc2),
                     (3, b.luna3, b.anul3, b.bazacm3, b.zc3), (4, b.luna4, b.anul4, b.bazacm4, b.zc4),
                     (5, b.luna5, b.anul5, b.bazacm5, b.zc5), (6, b.luna6, b.anul6, b.bazacm6, b.zc6),
                     (7, b.luna7, b.anul7, b.bazacm7, b.zc7), (8, b.luna8, b.anul8, b.bazacm8, b.zc8),
                     (9, b.luna9, b.anul9, b.bazacm9, b.zc9), (10, b.luna10, b.anul10, b.bazacm10, b.zc10),
                     (11, b.luna11, b.anul11, b.bazacm11, b.zc11), (12, b.luna12, b.anul12, b.bazacm12, b.zc12))
                     k (k, luna, anul, baza, zc)),
             alese as (
                 select s.*, row_number() over (order by s.k) as rang
                 from sloturi s
                 where s.zc > 0 and (not coalesce(v_fara_imprumut, false) or s.k <= 6)),
             plafonate as (
                 select a.zc, case when coalesce(nullif(pm.salminim, 0), v_salminim, 0) > 0
                                   then least(a.baza, 12 * coalesce(nullif(pm.salminim, 0), v_salminim))
                                   else a.baza end as baza
                 from alese a
                 left join :schema.parametri pm on pm.luna = a.luna and pm.anul = a.anul
                 where a.rang <= 6)
        select case when coalesce(sum(p.zc), 0) = 0 then 0::numeric
                    else round(sum(p.baza) / sum(p.zc), :schema.zv_cifra('medie_cm_zecimale', p_anul, p_luna)::integer) end,
               :schema.zv_r(coalesce(sum(p.baza), 0)),
               coalesce(sum(p.zc), 0)::numeric
        from plafonate p;
end
$$;

create or replace function :schema.zv_baza_cas(p_luna integer, p_anul integer, p_baza_salariu numeric,
        p_baza_minima numeric, p_plusbazacas numeric, p_salmediu numeric)
returns numeric language sql immutable parallel safe as $$
    select case when :schema.zv_cifra('plafon_cas_salarii_medii', p_anul, p_luna) > 0 and p_salmediu > 0
                then least(greatest(p_baza_salariu, p_baza_minima) + p_plusbazacas,
                           :schema.zv_cifra('plafon_cas_salarii_medii', p_anul, p_luna) * p_salmediu)
                else greatest(p_baza_salariu, p_baza_minima) + p_plusbazacas end
$$;

create or replace function :schema.zv_baza_cass(p_luna integer, p_anul integer, p_baza_salariu numeric,
        p_baza_minima numeric, p_salmediu numeric)
returns numeric language sql immutable parallel safe as $$
    select case when :schema.zv_cifra('plafon_cass_salarii_medii', p_anul, p_luna) > 0 and p_salmediu > 0
                then least(greatest(p_baza_salariu, p_baza_minima), :schema.zv_cifra('plafon_cass_salarii_medii', p_anul, p_luna) * p_salmediu)
                else greatest(p_baza_salariu, p_baza_minima) end
$$;

-- The gross the deduction is read at (from 2016 rounded to the leu) and the full deduction of
-- the base with the dependants; the deduction's table changes with the year, so its figures are
-- those of January of the year.
create or replace function :schema.zv_deducere_vbl(p_anul integer, p_vbl numeric)
returns numeric language sql immutable parallel safe as $$
    select case when :schema.zv_cifra('deducere_vbl_la_leu', p_anul, 1) = 1 then floor(coalesce(p_vbl, 0) + 0.5)
                else coalesce(p_vbl, 0) end
$$;

create or replace function :schema.zv_deducere_intreaga(p_anul integer, p_dependenti integer, p_baza numeric)
returns numeric language sql immutable parallel safe as $$
    select coalesce(p_baza, 0) + case least(greatest(coalesce(p_dependenti, 0), 0), 4) when 0 then 0
               when 1 then :schema.zv_cifra('deducere_dependenti_1', p_anul, 1)
               when 2 then :schema.zv_cifra('deducere_dependenti_2', p_anul, 1)
               when 3 then :schema.zv_cifra('deducere_dependenti_3', p_anul, 1)
               else :schema.zv_cifra('deducere_dependenti_4', p_anul, 1) end
$$;

-- The full deduction up to the first threshold, none from the second, degressive between and
-- raised to a multiple of 10 lei.
create or replace function :schema.zv_deducere(p_anul integer, p_vbl numeric, p_dependenti integer, p_baza numeric)
returns numeric language sql immutable parallel safe as $$
    select case when :schema.zv_deducere_vbl(p_anul, p_vbl) <= :schema.zv_cifra('deducere_prag_intreg', p_anul, 1)
                then :schema.zv_deducere_intreaga(p_anul, p_dependenti, p_baza)
                when :schema.zv_deducere_vbl(p_anul, p_vbl) < :schema.zv_cifra('deducere_prag_zero', p_anul, 1)
                then ceil(:schema.zv_deducere_intreaga(p_anul, p_dependenti, p_baza)
                          * (:schema.zv_cifra('deducere_prag_zero', p_anul, 1) - :schema.zv_deducere_vbl(p_anul, p_vbl))
                          / ((:schema.zv_cifra('deducere_prag_zero', p_anul, 1)
                              - :schema.zv_cifra('deducere_prag_intreg', p_anul, 1)) * 10)) * 10
                else 0 end
$$;

create or replace function :schema.calcul_stat_dda(p_luna integer, p_anul integer)
returns table (idpers integer, tip integer, idsectie integer, nume varchar, prenume varchar, cnp varchar,
               dataangajarii date, platestesomaj boolean, idcasaasigurari integer, idbanca integer,
               cont varchar, zile integer, venit numeric, somaj numeric, cas numeric, cass numeric,
               deducere numeric, impozit numeric, salnet numeric, suma_card numeric, restplata numeric,
               platestesanatate boolean, platestepensie boolean, baza numeric, baza_sanatate numeric,
               sumadeducere numeric)
language sql stable
set jit = off set enable_memoize = off as $$
    select d.id, d.tip, d.idsectie, d.nume, d.prenume, d.cnp, d.dataangajarii, coalesce(d.platestesomaj, false),
           d.idcasaasigurari, d.idbanca, d.cont::varchar, coalesce(s.zile, 0), g.venit, c.so, c.ca, c.sa, b.ded,
           t.im, g.venit - c.so - c.ca - c.sa - t.im, coalesce(s.suma_card, 0), g.venit - c.so - c.ca - c.sa - t.im,
           coalesce(d.platestesanatate, false), coalesce(d.platestepensie, false), b.baza, b.baza_sanatate, b.ded
    from :schema.dda d
    join :schema.sdda s on s.idpers = d.id and s.luna = p_luna and s.anul = p_anul
    left join :schema.parametri pr on pr.luna = p_luna and pr.anul = p_anul
    cross join lateral (select coalesce(s.venit, 0) as venit offset 0) g
    cross join lateral (
        select x.ded, x.baza,
               case coalesce(d.plafon_sanatate, 0)::integer
                    when 1 then least(x.baza, :schema.zv_r(pr.salminim))
                    when 2 then least(x.baza, :schema.zv_r(coalesce(pr.salminim, 0) / 3))
                    else x.baza end as baza_sanatate
        from (select :schema.zv_r(coalesce(d.deducere, 0) * g.venit / 100) as ded,
                     least(g.venit - :schema.zv_r(coalesce(d.deducere, 0) * g.venit / 100),
                           5 * :schema.zv_r(pr.salmediu)) as baza) x
        offset 0) b
    cross join lateral (
        select :schema.zv_contributie_dda(d.platestesomaj, b.baza, pr.procentsomajangajat) as so,
               :schema.zv_contributie_dda(d.platestepensie, b.baza, pr.procentcasangajat) as ca,
               :schema.zv_contributie_dda(d.platestesanatate, b.baza_sanatate, pr.procentcassangajat) as sa
        offset 0) c
    cross join lateral (
        select :schema.zv_r(trunc(coalesce(d.procentimpozit, 0))
                            * case when :schema.zv_cifra('dda_impozit_10_fara_contributii', p_anul, p_luna) = 1 and trunc(coalesce(d.procentimpozit, 0)) = 10
                                   then g.venit - c.so - c.ca - c.sa else g.venit end / 100) as im
        offset 0) t
    order by d.nume, d.prenume, d.id
$$;

create or replace function :schema.zv_baze_angajator(
        p_luna integer, p_anul integer, p_tipsectie integer, p_grupamunca integer, p_tip_asigurat integer,
        p_tasca integer, p_tip_contract integer, p_pensionar boolean, p_efunctionarpublic boolean,
        p_platestesomaj boolean, p_platestecas boolean, p_platestecass boolean, p_plateste_cci boolean,
        p_plateste_fambp boolean, p_plateste_garantare boolean, p_zilecmbfunass integer, p_zile_cml integer,
        p_salbrut numeric, p_suma_cmu numeric, p_suma_cma numeric, p_suma_cmr numeric, p_suma_cmru numeric,
        p_suma_cml numeric, p_suma_st numeric, p_ajutorunitate numeric, p_diferentediurna numeric,
        p_participarelaprofit numeric, p_prima8 numeric, p_plusbazacas numeric, p_baza_somaj numeric,
        p_stimulente numeric, p_scutireog6 numeric, p_cadou_contributii numeric)
returns table (colaborator boolean, grupa integer, baza_bruta numeric, asigurat_cas boolean, baza_cas numeric,
               plusbazacas numeric, baza_cas_fnuass numeric, baza_fambp numeric, grupa_somaj integer,
               baza_somaj numeric, baza_somaj_scutita numeric, baza_garantare numeric, baza_sanatate numeric,
               baza_cci numeric, asigurat_cci boolean, prestatii_cci numeric, indemnizatii_fambp numeric,
               baza_itm numeric, plafon_cas numeric, plafon_cci numeric)
language sql stable as $$
    select b.colaborator, b.grupa, b.baza_bruta, v.platestecas,
           case when v.platestecas then v.ajutorunitate + b.baza_bruta - v.suma_cmu - v.suma_cmru + b.tichet_cadou
                                        - v.scutireog6 else 0 end,
           case when v.platestecas then v.plusbazacas else 0 end,
           -- the part of the sick-leave pension base for the days paid by the health fund
           case when not v.platestecas or b.colaborator or b.zilelucratoare <= 0 then 0
                when :schema.zv_cifra('cas_cm_35_salariu_mediu', v.anul, v.luna) = 1
                then least(v.suma_cma + v.suma_cml, :schema.zv_r(0.35 * b.salmediu * (v.zilecmbfunass + v.zile_cml)
                                                                 / b.zilelucratoare))
                else least(v.suma_cma + v.suma_cml, :schema.zv_r(b.salminim * (v.zilecmbfunass + v.zile_cml)
                                                                 / b.zilelucratoare)) end,
           case when not v.platestecas then 0
                when :schema.zv_cifra('marcaje_contributii_contract', v.anul, v.luna) = 1 then case when v.plateste_fambp then b.fambp else 0 end
                when v.tipsectie = 2 and :schema.zv_cifra('fambp_institutii_fara_indemnizatii', v.anul, v.luna) = 1 and b.indemnizatiifarafambp then 0
                else b.fambp + case when :schema.zv_cifra('fambp_cu_baza_cas_cm', v.anul, v.luna) = 1 then v.plusbazacas else 0 end end,
           b.grupa_somaj,
           case when v.platestesomaj then v.baza_somaj else 0 end,
           case when v.platestesomaj and v.tasca = 2 then v.baza_somaj else 0 end,
           case when :schema.zv_fara_fond_garantare(pr.tipsalarizare) then 0
                when :schema.zv_cifra('marcaje_contributii_contract', v.anul, v.luna) = 1 then case when v.plateste_garantare then b.garantare else 0 end
                else case when b.grupa_somaj = 1 and v.tipsectie <> 2 then v.baza_somaj else 0 end
                     + case when not v.platestesomaj and v.pensionar and :schema.zv_cifra('garantare_pensionari', v.anul, v.luna) = 1
                                 and v.tipsectie <> 2 and coalesce(v.tip_asigurat, 0) <> 4
                            then b.garantare else 0 end end,
           case when v.platestecass then b.baza_bruta else 0 end,
           case when b.in_cci then b.baza_bruta - case when :schema.zv_cifra('marcaje_contributii_contract', v.anul, v.luna) = 0 and b.contributii_la_diurna
                                                      then v.diferentediurna else 0 end
                                    - case when :schema.zv_cifra('cci_cu_stimulente', v.anul, v.luna) = 0 then v.stimulente else 0 end
                else 0 end,
           b.in_cci and v.suma_cma + b.baza_bruta + v.suma_cmr + v.suma_cml > 0,
           v.suma_cma + v.suma_cml,
           v.suma_cmr,
           case when b.colaborator then 0 else v.suma_st + b.baza_bruta end,
           case when :schema.zv_cifra('plafon_cas_angajator_salarii_medii', v.anul, v.luna) > 0 and b.salmediu > 0
                then :schema.zv_cifra('plafon_cas_angajator_salarii_medii', v.anul, v.luna) * :schema.zv_r(b.salmediu) end,
           12 * :schema.zv_r(b.salminim)
    from (select
          p_luna as luna, p_anul as anul, p_tipsectie as tipsectie, p_grupamunca as grupamunca,
          p_tip_asigurat as tip_asigurat, p_tasca as tasca, p_tip_contract as tip_contract,
          p_pensionar as pensionar, p_efunctionarpublic as efunctionarpublic,
          p_platestesomaj as platestesomaj, p_platestecas as platestecas, p_platestecass as platestecass,
          p_plateste_cci as plateste_cci, p_plateste_fambp as plateste_fambp,
          p_plateste_garantare as plateste_garantare, p_zilecmbfunass as zilecmbfunass,
          p_zile_cml as zile_cml, p_salbrut as salbrut, p_suma_cmu as suma_cmu, p_suma_cma as suma_cma,
          p_suma_cmr as suma_cmr, p_suma_cmru as suma_cmru, p_suma_cml as suma_cml, p_suma_st as suma_st,
          p_ajutorunitate as ajutorunitate, p_diferentediurna as diferentediurna,
          p_participarelaprofit as participarelaprofit, p_prima8 as prima8, p_plusbazacas as plusbazacas,
          p_baza_somaj as baza_somaj, p_stimulente as stimulente, p_scutireog6 as scutireog6,
          p_cadou_contributii as cadou_contributii) v
    left join :schema.parametri pr on pr.luna = v.luna and pr.anul = v.anul
    cross join lateral (
        select v.tipsectie in (2, 3, 4) as colaborator,
                     case v.grupamunca when 1 then 1 when 2 then 2 else 3 end as grupa,
                     v.salbrut - v.suma_cma - v.suma_cmr - v.suma_cml
                         - case when coalesce(pr.participare, false) then 0 else v.participarelaprofit end
                         + case when :schema.zv_cifra('baza_bruta_cu_stimulente', v.anul, v.luna) = 1 then v.stimulente else 0 end as baza_bruta,
                     v.cadou_contributii as tichet_cadou,
                     coalesce(pr.salmediu, 0) as salmediu, coalesce(pr.salminim, 0) as salminim,
                     coalesce(pr.zilelucratoare, 0) as zilelucratoare,
                     coalesce(pr.indemnizatiifarafambp, false) as indemnizatiifarafambp,
                     coalesce(pr.contributii_la_diurna, false) as contributii_la_diurna,
                     case when v.platestesomaj
                          then case when not v.efunctionarpublic and coalesce(pr.procentgarantare, 0) <> 0 then 1
                                    else 2 end end as grupa_somaj,
                     v.salbrut + v.ajutorunitate - v.suma_cml - v.suma_cma - v.suma_cmr - v.suma_cmu - v.suma_cmru
                         + v.stimulente - v.prima8
                         - case when coalesce(pr.participare, false) then 0 else v.participarelaprofit end as garantare,
                     case when :schema.zv_cifra('marcaje_contributii_contract', v.anul, v.luna) = 1 then v.plateste_cci
                          else v.platestecass
                               and not (coalesce(pr.ccifaracolaboratori, false) and v.tipsectie = 3)
                               and v.tip_contract <> 5 and coalesce(v.tip_asigurat, 0) <> 4 end as in_cci
        offset 0) b0
    cross join lateral (
        select b0.*, v.ajutorunitate + b0.baza_bruta - v.suma_cmu - v.suma_cmru + b0.tichet_cadou as fambp
        offset 0) b
$$;

create or replace view :schema.stat_salarii as
select
    -- identity
    d.idpers, d.idsal, d.luna, d.anul, d.idsectie, d.denumire, d.tipsectie, d.id_punctlucru, d.idcasaasigurari,
    d.nume, d.prenume, d.initiala, d.marca, d.ordine, d.functia, d.id_functie, d.cnp, d.cor,
    d.dataangajarii, d.dataplecarii, d.tipcadru, d.integrare, d.grupamunca, d.indcs, d.tip_asigurat, d.tasca,
    d.pensionar, d.efunctionarpublic, d.handicapat, d.arefunctiedebaza,
    d.platestesomaj, d.platestecas, d.platestecass, d.platesteimpozit, d.plateste_cci, d.plateste_fambp,
    d.plateste_garantare, d.orenormale, d.orepezi, d.norma,
    -- hours and days
    d.orelucrate, d.orelucrate_regie, d.orenemotivate, d.oreinvoire, d.ore_invoire_retribuite, d.orenoapte,
    d.orestopproductie, d.ziledelegatie, d.oresup1, d.oresup2, d.oresd, d.orel329, d.zileco, d.zileconeefectuat,
    y.zilecmu, y.zilecmbfunass, d.zilecmfambp, d.zilecmriscu, y.zile_cml, d.zilecfs, d.zlp, d.zilenel,
    d.zilecmneplatit, d.zilecmfarasomaj, d.zile_st, d.zile_crestere_copil, d.startco, d.sfarsitco,
    d.oreplora, d.orecumul, d.oregarda1, d.oregarda2, d.oremasterat, d.oremasterat as oremaster, d.orepsiho,
    d.min_acord, d.min_pauza, d.min_regie,
    -- pay elements
    d.tarifar, d.tarifar::bigint::text as tarifarut, d.baza2009, y.salbaza, y.seflucrat, y.salbazalucrat,
    d.sporuri1, d.sporuri2, d.sumaoresuplim, d.sumanoapte, d.sumaoresd, d.sumastopproducetie, d.sumaacord,
    d.suma_min_acord, d.suma_min_pauza, d.suma_min_regie, y.sumaco, d.surplus_co, d.bazaco, d.suma_zlp,
    y.suma_cmu, y.suma_cma, y.suma_cmr, y.suma_cmru, y.suma_cml, d.suma_ingrijire_copil,
    d.primabruta, d.primaneta, d.primaneimpozabila, d.primavacanta, d.primavacantaacordata,
    d.salariul13, d.salariul13net, d.drepturibrute, d.diferente, d.diferentediurna, d.participarelaprofit,
    d.ajutordeces, d.ajutorunitate, d.sumaplora, d.sumacumul, d.sumagarda1, d.sumagarda2,
    d.sumacercetare, d.sumacercetareacordata, d.sumamasterat, d.sumamasterat as sumamaster, d.sumapsiho,
    d.venituriproprii, d.sumacursuri, d.sumacursuriacordata, d.indprofconsultanti, d.profesorconsultant,
    d.valoarecuponpensie, d.prima8, d.prima10, d.bonus, d.gratuitati, d.activitatiproprii,
    d.majorare_15, d.suma_majorare_15, d.penalizari_procent, d.penalizari_suma, d.cs_st, d.suma_st,
    d.numartichete, d.valoare_tichete, d.suma_tichete_compensate, d.tichete_cadou, d.tichete_cadou_salariati,
    d.pensiiocupationale as pensieocupationala,
    -- gross, contributions, tax, net
    y.salbrut, y.plusbazacas, y.baza_somaj, y.baza_cas, y.baza_cass, y.somaj, y.cas, y.cass,
    d.cassperantd, d.cassperantv, y.venitnet, d.nrdependenti, y.deducere, y.sindicat_deductibil,
    y.venitdebaza, d.debit_impozit, y.impozit, y.salnet,
    -- bonuses and incentives paid apart
    d.prima_somaj, d.prima_cas, d.prima_sanatate, d.prima_impozit,
    d.stimulente, d.stimulente_somaj, d.stimulente_cas, d.stimulente_sanatate, d.stimulente_impozit,
    d.stimulente_nete,
    -- advances, deductions, cards, amount paid
    d.avans, d.zi_avans, d.avansco, d.cardlichidare, d.cardavans, d.cardavansco, d.cardprime,
    d.cardsalariul13, d.cardstimulente, y.retineri, y.drnete, d.debit_anterior,
    case when d.restplata_pozitiv and y.rest < 0 then 0 else y.rest end as restplata,
    case when d.restplata_pozitiv and y.rest < 0 then -y.rest else 0 end as debit_urmator,
    -- read by the declarations, the transfers and the card payments
    y.baza_cass as baza_sanatate, d.scutireog6, d.orenorma,
    case when d.norma > 0 then least(d.norma, :schema.zv_r(d.orelucrate + d.ore_invoire_retribuite
                                                           + (d.zileco + d.zlp) * coalesce(d.orepezi, 0)))
         else :schema.zv_r(d.orelucrate + d.ore_invoire_retribuite + (d.zileco + d.zlp) * coalesce(d.orepezi, 0))
    end::integer as norma_somaj,
    d.tip_contract, d.id_centru_cost,
    case when d.restplata_pozitiv and y.rest < 0 then 0 else y.rest end as restplata_cu_card,
    y.tichete_impozabile, y.cadou_impozabil, y.cadou_contributii, y.baza_minima, y.baza_fara_sindicat
from (
    select s.id as idsal, s.idpers, s.luna, s.anul,
           p.idsectie, sec.denumire, coalesce(sec.tip, 0) as tipsectie, sec.id_punctlucru, p.idcasaasigurari,
           p.nume, p.prenume, p.initiala, p.marca, p.ordine, p.functia, p.id_functie, p.cnp, p.cor,
           p.dataangajarii, p.dataplecarii, p.tipcadru, coalesce(p.integrare, false) as integrare,
           p.grupamunca, p.indcs, p.tip_asigurat, p.tasca,
           coalesce(p.pensionar, false) as pensionar, coalesce(p.efunctionarpublic, false) as efunctionarpublic,
           coalesce(p.handicapat, false) as handicapat, coalesce(p.arefunctiedebaza, false) as arefunctiedebaza,
           coalesce(p.platestesomaj, false) as platestesomaj, coalesce(p.platestecas, false) as platestecas,
           coalesce(p.platestecass, false) as platestecass, coalesce(p.platesteimpozit, false) as platesteimpozit,
           coalesce(p.plateste_cci, false) as plateste_cci, coalesce(p.plateste_fambp, false) as plateste_fambp,
           coalesce(p.plateste_garantare, false) as plateste_garantare,
           p.orenormale, p.orepezi, n.norma,
           -- the month's parameters (0 when the month has no row)
           coalesce(pr.tipsalarizare, 0) as tipsalarizare, coalesce(pr.zilelucratoare, 0) as p_zilelucratoare,
           coalesce(pr.salminim, 0) as p_salminim, coalesce(pr.salmediu, 0) as p_salmediu,
           coalesce(pr.procentcasangajat, 0) as p_casangajat, coalesce(pr.procentcassangajat, 0) as p_cassangajat,
           coalesce(pr.procentsomajangajat, 0) as p_somajangajat, coalesce(pr.procentimpozit, 0) as p_impozit,
           coalesce(pr.deducerepersonala, 0) as p_deducere, coalesce(pr.acord, false) as optiune_acord,
           coalesce(pr.colasalariuldinluna, false) as colasalariuldinluna,
           coalesce(pr.restplata_pozitiv, false) as restplata_pozitiv,
           -- hours and days
           coalesce(s.orelucrate, 0) as orelucrate, coalesce(s.orelucrate_regie, 0) as orelucrate_regie,
           coalesce(s.orenemotivate, 0) as orenemotivate, coalesce(s.oreinvoire, 0) as oreinvoire,
           coalesce(s.ore_invoire_retribuite, 0) as ore_invoire_retribuite, coalesce(s.orenoapte, 0) as orenoapte,
           coalesce(s.orestopproductie, 0) as orestopproductie, coalesce(s.ziledelegatie, 0) as ziledelegatie,
           coalesce(s.oresup1, 0) as oresup1, coalesce(s.oresup2, 0) as oresup2, coalesce(s.oresd, 0) as oresd,
           coalesce(s.orel329, 0) as orel329, coalesce(s.zileco, 0) as zileco,
           coalesce(s.zileconeefectuat, 0) as zileconeefectuat,
           case when cm.n > 0 then cm.zilecmu else coalesce(s.zilecmu, 0) end as zilecmu,
           case when cm.n > 0 then cm.zilecmbfunass else coalesce(s.zilecmbfunass, 0) end as zilecmbfunass,
           case when cm.n > 0 then cm.zilecmfambp else coalesce(s.zilecmfambp, 0) end as zilecmfambp,
           case when cm.n > 0 then cm.zilecmriscu else coalesce(s.zilecmriscu, 0) end as zilecmriscu,
           case when cm.n > 0 then cm.zile_cml else coalesce(s.zile_cml, 0) end as zile_cml,
           coalesce(s.zilecfs, 0) as zilecfs, coalesce(s.zlp, 0) as zlp, coalesce(s.zilenel, 0) as zilenel,
           coalesce(s.zilecmneplatit, 0) as zilecmneplatit, coalesce(s.zilecmfarasomaj, 0) as zilecmfarasomaj,
           coalesce(s.zile_st, 0) as zile_st, coalesce(s.zile_crestere_copil, 0) as zile_crestere_copil,
           s.startco, s.sfarsitco,
           coalesce(s.oreplora, 0) as oreplora, coalesce(s.orecumul, 0) as orecumul,
           coalesce(s.oregarda1, 0) as oregarda1, coalesce(s.oregarda2, 0) as oregarda2,
           coalesce(s.oremasterat, 0) as oremasterat, coalesce(s.orepsiho, 0) as orepsiho,
           coalesce(s.min_acord, 0) as min_acord, coalesce(s.min_pauza, 0) as min_pauza,
           coalesce(s.min_regie, 0) as min_regie, coalesce(s.procrealizari, 0) as procrealizari,
           -- pay elements
           coalesce(s.tarifar, 0) as tarifar, :schema.zv_r(s.tarifar) as tarifar_r, coalesce(s.baza2009, 0) as baza2009,
           case when n.norma > 0
                then :schema.zv_r(coalesce(s.tarifar, 0) * (coalesce(s.orelucrate, 0)
                                   + coalesce(s.ore_invoire_retribuite, 0)) / n.norma)
                else 0 end as seflucrat,
           coalesce(sp.sporuri1, 0) as sporuri1, coalesce(sp.sporuri2, 0) as sporuri2,
           coalesce(sp.spor_permanent, 0) as spor_permanent,
           :schema.zv_r(coalesce(sp.spor_permanent_intreg, 0)) as spor_permanent_intreg,
           coalesce(sp.spor_co_intreg, 0) as spor_co_intreg,
           coalesce(s.sumaoresuplimentare, 0) as sumaoresuplim, coalesce(s.sumanoapte, 0) as sumanoapte,
           coalesce(s.sumaoresd, 0) as sumaoresd,
           case when coalesce(s.sumastopproducetie, 0) <> 0 then s.sumastopproducetie
                when coalesce(pr.valoareorastop, 0) > 0
                then :schema.zv_r(coalesce(s.orestopproductie, 0) * pr.valoareorastop)
                when n.norma > 0
                then :schema.zv_r(coalesce(s.orestopproductie, 0) * coalesce(s.tarifar, 0) / n.norma
                                  * coalesce(pr.procentorastop, 0) / 100)
                else 0 end as sumastopproducetie,
           coalesce(s.sumaacord, 0) as sumaacord,
           case when coalesce(s.suma_min_acord, 0) <> 0 then s.suma_min_acord
                else :schema.zv_r(coalesce(s.min_acord, 0) * coalesce(pr.valoare_minut_acord, 0)) end as suma_min_acord,
           case when n.norma > 0 then :schema.zv_r(coalesce(s.min_pauza, 0) * coalesce(s.tarifar, 0) / (n.norma * 60))
                else 0 end as suma_min_pauza,
           case when coalesce(s.suma_min_regie, 0) <> 0 then s.suma_min_regie
                when n.norma > 0 then :schema.zv_r(coalesce(s.min_regie, 0) * coalesce(s.tarifar, 0) / (n.norma * 60))
                else 0 end as suma_min_regie,
           coalesce(s.sumaco, 0) as sumaco_rand, coalesce(s.surplus_co, 0) as surplus_co,
           coalesce(s.bazaco, 0) as bazaco,
           coalesce(bc.co_baza, 0) as co_baza, coalesce(bc.co_zile, 0) as co_zile,
           case when coalesce(pr.zilelucratoare, 0) > 0
                then :schema.zv_r(coalesce(s.tarifar, 0) * coalesce(s.zlp, 0) / pr.zilelucratoare)
                else 0 end as suma_zlp,
           case when cm.n > 0 then cm.suma_cmu else coalesce(s.suma_cmu, 0) end as suma_cmu,
           case when cm.n > 0 then cm.suma_cma else coalesce(s.suma_cma, 0) end as suma_cma,
           case when cm.n > 0 then cm.suma_cmr else coalesce(s.suma_cmr, 0) end as suma_cmr,
           case when cm.n > 0 then cm.suma_cmru else coalesce(s.suma_cmru, 0) end as suma_cmru,
           case when cm.n > 0 then cm.suma_cml else coalesce(s.suma_cml, 0) end as suma_cml,
           coalesce(cm.suma_ingrijire_copil, 0) as suma_ingrijire_copil,
           coalesce(s.primabruta, 0) as primabruta, coalesce(s.primaneta, 0) as primaneta,
           coalesce(s.primaneimpozabila, 0) as primaneimpozabila, coalesce(s.primavacanta, 0) as primavacanta,
           coalesce(s.primavacantaacordata, 0) as primavacantaacordata, coalesce(s.salariul13, 0) as salariul13,
           coalesce(s.salariul13net, 0) as salariul13net, coalesce(s.drepturibrute, 0) as drepturibrute,
           coalesce(s.diferente, 0) as diferente, coalesce(s.diferentediurna, 0) as diferentediurna,
           coalesce(s.participarelaprofit, 0) as participarelaprofit, coalesce(s.ajutordeces, 0) as ajutordeces,
           coalesce(s.ajutorunitate, 0) as ajutorunitate, coalesce(s.sumaplora, 0) as sumaplora,
           coalesce(s.sumacumul, 0) as sumacumul, coalesce(s.sumagarda1, 0) as sumagarda1,
           coalesce(s.sumagarda2, 0) as sumagarda2, coalesce(s.sumacercetare, 0) as sumacercetare,
           coalesce(s.sumacercetareacordata, 0) as sumacercetareacordata,
           coalesce(s.sumamasterat, 0) as sumamasterat, coalesce(s.sumapsiho, 0) as sumapsiho,
           coalesce(s.venituriproprii, 0) as venituriproprii, coalesce(s.sumacursuri, 0) as sumacursuri,
           coalesce(s.sumacursuriacordata, 0) as sumacursuriacordata,
           coalesce(s.indprofconsultanti, 0) as indprofconsultanti,
           coalesce(s.profesorconsultant, false) as profesorconsultant,
           coalesce(s.valoarecuponpensie, 0) as valoarecuponpensie, coalesce(s.prima8, 0) as prima8,
           coalesce(s.prima10, 0) as prima10, coalesce(s.bonus, 0) as bonus, coalesce(s.gratuitati, 0) as gratuitati,
           coalesce(s.activitatiproprii, 0) as activitatiproprii,
           coalesce(s.majorare_15, 0) as majorare_15, coalesce(s.suma_majorare_15, 0) as suma_majorare_15,
           coalesce(s.penalizari_procent, 0) as penalizari_procent, coalesce(s.penalizari_suma, 0) as penalizari_suma,
           coalesce(s.cs_st, false) as cs_st, coalesce(s.suma_st, 0) as suma_st,
           coalesce(s.numartichete, 0) as numartichete,
           :schema.zv_r(coalesce(s.numartichete, 0) * coalesce(pr.tichetbrut, 0)) as valoare_tichete,
           :schema.zv_tichete_impozabile(s.luna, s.anul, coalesce(s.numartichete, 0) + coalesce(s.nrtichete_avans, 0),
                                         pr.tichetbrut) as tichete_impozabile,
           case when coalesce(pr.impozit_la_cadou, false)
                then :schema.zv_cadou_peste_limita(s.tichete_cadou, s.tichete_cadou_salariati, pr.limita_impozit_tichete,
                                                   p.nrcopii) else 0 end as cadou_impozabil,
           case when coalesce(pr.cas_la_cadou, false)
                then :schema.zv_cadou_peste_limita(s.tichete_cadou, s.tichete_cadou_salariati, pr.limita_impozit_tichete,
                                                   p.nrcopii) else 0 end as cadou_contributii,
           coalesce(s.imp_st, false) as imp_st,
           :schema.zv_baza_minima(s.luna, s.anul, pr.salminim, pr.zilelucratoare,
                                  coalesce(pr.zilelucratoare, 0) - coalesce(s.zilenel, 0) - coalesce(s.zilecfs, 0)
                                  - coalesce(s.zilecmneplatit, 0) - coalesce(s.zile_crestere_copil, 0)
                                  - coalesce(s.zile_st, 0)
                                  - case when cm.n > 0 then cm.zilecmu + cm.zilecmbfunass + cm.zilecmfambp
                                                            + cm.zilecmriscu + cm.zile_cml
                                         else coalesce(s.zilecmu, 0) + coalesce(s.zilecmbfunass, 0)
                                              + coalesce(s.zilecmfambp, 0) + coalesce(s.zilecmriscu, 0)
                                              + coalesce(s.zile_cml, 0) end,
                                  coalesce(p.pensionar, false) or coalesce(p.handicapat, false)
                                  or not coalesce(p.arefunctiedebaza, false)) as baza_minima,
           coalesce(s.suma_tichete_compensate, 0) as suma_tichete_compensate,
           coalesce(s.tichete_cadou, 0) as tichete_cadou, coalesce(s.tichete_cadou_salariati, 0) as tichete_cadou_salariati,
           coalesce(s.pensiiocupationale, 0) as pensiiocupationale,
           coalesce(s.cassperantd, 0) as cassperantd, coalesce(s.cassperantv, 0) as cassperantv,
           coalesce(dep.n, 0)::integer as nrdependenti, coalesce(s.debit_impozit, 0) as debit_impozit,
           coalesce(s.prima_somaj, 0) as prima_somaj, coalesce(s.prima_cas, 0) as prima_cas,
           coalesce(s.prima_sanatate, 0) as prima_sanatate, coalesce(s.prima_impozit, 0) as prima_impozit,
           coalesce(s.stimulente, 0) as stimulente, coalesce(s.stimulente_somaj, 0) as stimulente_somaj,
           coalesce(s.stimulente_cas, 0) as stimulente_cas, coalesce(s.stimulente_sanatate, 0) as stimulente_sanatate,
           coalesce(s.stimulente_impozit, 0) as stimulente_impozit, coalesce(s.stimulente_nete, 0) as stimulente_nete,
           coalesce(s.avans, 0) as avans, coalesce(s.zi_avans, 0) as zi_avans, coalesce(s.avansco, 0) as avansco,
           coalesce(cb.sumalichidare, 0) as cardlichidare,
           case when cb.n > 0 then cb.sumaavans else coalesce(s.cardavans, 0) end as cardavans,
           case when cb.n > 0 then cb.avansco else coalesce(s.cardavansco, 0) end as cardavansco,
           coalesce(cb.sumaprima, 0) as cardprime, coalesce(cb.sumasal13, 0) as cardsalariul13,
           coalesce(cb.sumastimulent, 0) as cardstimulente,
           coalesce(s.debit_anterior, 0) as debit_anterior,
           coalesce(s.scutireog6, 0) as scutireog6, coalesce(p.orenormale, 8) as orenorma,
           coalesce(p.tip_contract, 1) as tip_contract, p.id_centru_cost,
           coalesce(rt.n_sindicat, 0) as n_sindicat, rt.cu_plata as retineri_cu_plata,
           rt.din_avans as retineri_din_avans
    from :schema.salarizare s
    join :schema.personal p on p.id = s.idpers
    left join :schema.sectii sec on sec.id = p.idsectie
    left join :schema.parametri pr on pr.luna = s.luna and pr.anul = s.anul
    cross join lateral (
        select :schema.zv_norma(p.norma_inegala, s.normalunii, p.tarifarlamedie, pr.normamedie, pr.zilelucratoare,
                                p.orepezi) as norma) n
    left join (
        select z.idpers, z.luna, z.anul,
               sum(z.sumastat) filter (where not z.labaza2009) as sporuri1,
               sum(z.sumastat) filter (where z.labaza2009) as sporuri2,
               sum(z.sumastat) filter (where z.permanent) as spor_permanent,
               sum(z.sumaintreaga) filter (where z.permanent) as spor_permanent_intreg,
               sum(z.sumaintreaga) filter (where z.intralaco) as spor_co_intreg
        from :schema.zv_sporuri_luna z
        group by z.idpers, z.luna, z.anul) sp on sp.idpers = s.idpers and sp.luna = s.luna and sp.anul = s.anul
    left join (
        select c.idpers, c.luna, c.anul, count(*) as n,
               coalesce(sum(c.zilecmu), 0)::integer as zilecmu, coalesce(sum(c.sumacmu), 0) as suma_cmu,
               coalesce(sum(c.zilecma) filter (where c.cod is distinct from '08'), 0)::integer as zilecmbfunass,
               coalesce(sum(c.sumacma) filter (where c.cod is distinct from '08'), 0) as suma_cma,
               coalesce(sum(c.zilecma) filter (where c.cod = '08'), 0)::integer as zile_cml,
               coalesce(sum(case when coalesce(c.sumacml, 0) <> 0 then c.sumacml else c.sumacma end)
                        filter (where c.cod = '08'), 0) as suma_cml,
               coalesce(sum(c.zilecmr), 0)::integer as zilecmfambp, coalesce(sum(c.sumacmr), 0) as suma_cmr,
               coalesce(sum(c.zilecmru), 0)::integer as zilecmriscu, coalesce(sum(c.sumacmru), 0) as suma_cmru,
               coalesce(sum(c.sumacma) filter (where c.cod = '09'), 0) as suma_ingrijire_copil
        from :schema.concediimedicale c
        group by c.idpers, c.luna, c.anul) cm on cm.idpers = s.idpers and cm.luna = s.luna and cm.anul = s.anul
    left join (
        select co.idpers, count(*) as n
        from :schema.coasigurati co
        where co.esteinintretinere
        group by co.idpers) dep on dep.idpers = s.idpers
    left join (
        select cl.idpers, cl.luna, cl.anul, count(*) as n, :schema.zv_r(sum(cl.sumalichidare)) as sumalichidare,
               :schema.zv_r(sum(cl.sumaavans)) as sumaavans, :schema.zv_r(sum(cl.avansco)) as avansco,
               :schema.zv_r(sum(cl.sumaprima)) as sumaprima, :schema.zv_r(sum(cl.sumasal13)) as sumasal13,
               :schema.zv_r(sum(cl.sumastimulent)) as sumastimulent
        from :schema.conturilabanci cl
        group by cl.idpers, cl.luna, cl.anul) cb on cb.idpers = s.idpers and cb.luna = s.luna and cb.anul = s.anul
    left join (
        select distinct on (b.idpers) b.idpers,
               coalesce(b.bazaco1, 0) + coalesce(b.bazaco2, 0) + coalesce(b.bazaco3, 0) as co_baza,
               coalesce(b.zco1, 0) + coalesce(b.zco2, 0) + coalesce(b.zco3, 0) as co_zile
        from :schema.bazacalcul b
        order by b.idpers, b.id) bc on bc.idpers = s.idpers
    left join (
        select ps.idpers, ps.luna, ps.anul,
               count(*) filter (where r.edesindicat and not coalesce(r.dreptnet, false)) as n_sindicat,
               array_agg(cast(row(r.einprocent, ps.procent, ps.suma, r.seaplicala, coalesce(r.dreptnet, false),
                                  coalesce(r.edesindicat, false)) as :schema.zv_retinere_rand)
                         order by coalesce(r.prioritate, 0), ps.id)
                   filter (where not coalesce(r.dinavans, false)) as cu_plata,
               array_agg(cast(row(r.einprocent, ps.procent, ps.suma, r.seaplicala, coalesce(r.dreptnet, false),
                                  coalesce(r.edesindicat, false)) as :schema.zv_retinere_rand)
                         order by coalesce(r.prioritate, 0), ps.id)
                   filter (where coalesce(r.dinavans, false)) as din_avans
        from :schema.persoaneretineri ps
        join :schema.retineri r on r.id = ps.idretinere
        group by ps.idpers, ps.luna, ps.anul) rt on rt.idpers = s.idpers and rt.luna = s.luna and rt.anul = s.anul
) d
cross join lateral (
    -- the steps of the computation, each from the ones before it
    select m.seflucrat, m.suma_cmu, m.suma_cma, m.suma_cmr, m.suma_cmru, m.suma_cml, m.tichete_impozabile,
           m.cadou_impozabil, m.cadou_contributii, m.baza_minima, m.zilecmu, m.zilecmbfunass, m.zile_cml,
           e.salbaza, e.salbazalucrat, e.sumaco, e.plusbazacas, f.salbrut, g.baza_somaj, g.baza_cas, g.baza_cass,
           k.somaj, k.cas, k.cass, u.venitnet, u.deducere, w.baza_fara_sindicat, q.sindicat_deductibil,
           v.venitdebaza, a.impozit, b.salnet, q.retineri, q.drnete, t.rest
    from (
        -- the pay row's values that the steps below use more than once, computed once
        select d.seflucrat, d.suma_cmu, d.suma_cma, d.suma_cmr, d.suma_cmru, d.suma_cml, d.tichete_impozabile,
               d.cadou_impozabil, d.cadou_contributii, d.baza_minima, d.zilecmu, d.zilecmbfunass, d.zile_cml
        offset 0) m
    cross join lateral (
        select
            d.tarifar_r + d.spor_permanent_intreg as salbaza,
            m.seflucrat + d.spor_permanent as salbazalucrat,
            case when d.sumaco_rand = 0 and d.zileco > 0 and d.p_zilelucratoare > 0
                 then case when d.colasalariuldinluna or d.co_zile = 0
                           then :schema.zv_r((d.tarifar + d.spor_co_intreg) * d.zileco
                                             / d.p_zilelucratoare)
                           else greatest(:schema.zv_r(d.co_baza / d.co_zile * d.zileco),
                                         :schema.zv_r((d.tarifar + d.spor_co_intreg)
                                                      * d.zileco / d.p_zilelucratoare))
                      end
                 else d.sumaco_rand end as sumaco,
            -- The sick-leave CAS base: from 2011 the indemnities of OUG 158/2005,
            -- at most 35 % of the average wage for the sick working days; before,
            -- the minimum wage for the days paid by the health fund.
            case when d.p_zilelucratoare <= 0 then 0
                 when :schema.zv_cifra('cas_cm_35_salariu_mediu', d.anul, d.luna) = 1
                 then least(m.suma_cmu + m.suma_cma + m.suma_cml,
                            :schema.zv_r(0.35 * d.p_salmediu
                                         * (m.zilecmu + m.zilecmbfunass + m.zile_cml)
                                         / d.p_zilelucratoare))
                 else least(m.suma_cmu + m.suma_cma + m.suma_cml,
                            :schema.zv_r(d.p_salminim * (m.zilecmbfunass + m.zile_cml)
                                         / d.p_zilelucratoare)) end as plusbazacas,
            (d.procrealizari > 0 and d.tipsalarizare <> 2)
                or (d.optiune_acord and d.sumaacord > 0) as inlocuit_de_realizari
        offset 0) e
    cross join lateral (
        select
            -- The gross pay of the month.
            (case when e.inlocuit_de_realizari then 0 else m.seflucrat end)
            + d.sporuri1 + d.sporuri2 + d.sumaoresuplim + d.sumanoapte + d.sumaoresd
            + d.sumastopproducetie + d.sumaacord + d.suma_min_acord + d.suma_min_pauza
            + d.suma_min_regie + e.sumaco + d.surplus_co + d.suma_zlp
            + m.suma_cmu + m.suma_cma + m.suma_cmr + m.suma_cmru + m.suma_cml
            + d.primabruta + d.primavacanta + d.salariul13 + d.drepturibrute
            + d.diferente + d.participarelaprofit + d.ajutorunitate + d.sumaplora
            + d.sumacumul + d.sumagarda1 + d.sumagarda2 + d.sumacercetare + d.prima8
            + d.bonus + d.suma_majorare_15 + d.suma_st + d.suma_tichete_compensate
            - d.penalizari_suma as salbrut
        offset 0) f0
    cross join lateral (
        select
            f0.salbrut,
            m.suma_cmu + m.suma_cma + m.suma_cmr + m.suma_cmru + m.suma_cml as cm_total,
            case when d.cs_st then 0 else d.suma_st end as st_fara_contributii,
            -- the salary part of the contribution bases
            greatest(0, f0.salbrut - (m.suma_cmu + m.suma_cma + m.suma_cmr + m.suma_cmru
                                       + m.suma_cml)
                        - case when d.cs_st then 0 else d.suma_st end)
            + m.cadou_contributii as baza_salariu
        offset 0) f
    cross join lateral (
        select
            -- Contribution bases: the gross less the sick-leave indemnities (and
            -- less technical-unemployment pay without contributions); the CAS base
            -- adds the sick-leave CAS base and is capped at 5 average wages up to
            -- January 2017, the CASS base only in January 2017.
            -- From August 2017 the CAS and CASS bases are at least the minimum
            -- wage for the contract's active days (baza_minima).
            f.baza_salariu as baza_somaj,
            -- the gross of the personal deduction
            f.salbrut + m.tichete_impozabile + m.cadou_impozabil as vbl,
            :schema.zv_baza_cas(d.luna, d.anul, f.baza_salariu, m.baza_minima,
                                e.plusbazacas, d.p_salmediu) as baza_cas,
            :schema.zv_baza_cass(d.luna, d.anul, f.baza_salariu, m.baza_minima,
                                 d.p_salmediu) as baza_cass
        offset 0) g
    cross join lateral (
        select
            :schema.zv_contributie(d.platestecas, g.baza_cas, d.p_casangajat) as cas,
            :schema.zv_contributie(d.platestecass, g.baza_cass, d.p_cassangajat) as cass,
            :schema.zv_contributie(d.platestesomaj and not d.pensionar, g.baza_somaj,
                                   d.p_somajangajat) as somaj
        offset 0) k
    cross join lateral (
        select
            f.salbrut - k.cas - k.cass - k.somaj as venitnet,
            :schema.zv_deducere_luna(d.arefunctiedebaza, d.anul, g.vbl, d.nrdependenti,
                                     d.p_deducere,
                                     f.salbrut - k.cas - k.cass - k.somaj + m.tichete_impozabile
                                     + m.cadou_impozabil) as deducere
        offset 0) u
    cross join lateral (
        select
            -- the taxable base before the union dues
            u.venitnet + m.tichete_impozabile + m.cadou_impozabil + d.gratuitati - u.deducere
            - :schema.zv_st_neimpozabil(d.imp_st, d.suma_st, d.cs_st,
                  case when d.platestecas then d.p_casangajat else 0 end
                  + case when d.platestecass then d.p_cassangajat else 0 end
                  + case when d.platestesomaj and not d.pensionar then d.p_somajangajat
                         else 0 end) as baza_fara_sindicat
        offset 0) w
    cross join lateral (
        -- the union dues withheld in the month, which lower the tax they depend on, and the
        -- deductions and net rights withheld from the net they leave
        select (z.sume).sindicat as sindicat_deductibil, (z.sume).retineri, (z.sume).drnete
        from (select case when d.retineri_cu_plata is null and d.retineri_din_avans is null
                          then cast(row(0, 0, 0) as :schema.zv_retineri_sume)
                          else :schema.zv_retineri_luna(d.retineri_cu_plata, d.retineri_din_avans, d.n_sindicat > 0,
                                                        w.baza_fara_sindicat, u.venitnet, d.platesteimpozit,
                                                        d.p_impozit, d.debit_impozit, d.avans, d.avansco,
                                                        d.tarifar, e.salbaza, f.salbrut) end as sume
              offset 0) z
        offset 0) q
    cross join lateral (
        select
            greatest(0, w.baza_fara_sindicat - q.sindicat_deductibil) as venitdebaza
        offset 0) v
    cross join lateral (
        select
            :schema.zv_impozit(d.platesteimpozit, v.venitdebaza, d.p_impozit, d.debit_impozit) as impozit
        offset 0) a
    cross join lateral (
        select
            u.venitnet - a.impozit as salnet
        offset 0) b
    cross join lateral (
        select b.salnet - d.avans - d.avansco - q.retineri + q.drnete - d.primaneta - d.primavacantaacordata
               - d.salariul13net - d.sumacercetareacordata - d.sumacursuriacordata - d.debit_anterior as rest
        offset 0) t
    offset 0) y;


-- The 13th salary. One row per employee and month of payment: the year it is due for (an), the
-- base kind it was computed on (ind: 0 the base salary, 1 the grade salary, 2 the gross income,
-- 3 the base salary for the time worked), the year's monthly bases added up (baza) over the
-- months counted (luni), the percent and the gross amount. validare_dud13 fills the rows of a
-- month of payment from the year's pay rows; calcul_stat_dud13 charges the contributions and tax
-- of the amount paid apart from the month's pay; calcul_centralizator_dud13 sums them by section.
create table :schema.dud13 (
    id serial primary key,
    idpers integer not null,
    an integer not null,
    luna integer not null,
    anul integer not null,
    ind integer not null default 0,
    baza numeric(15,2) not null default 0,
    luni integer not null default 0,
    procent numeric(7,2) not null default 0,
    suma_bruta numeric(15,0) not null default 0,
    unique (anul, luna, idpers)
);
create index on :schema.dud13 (an);

-- The monthly base of one stored pay row, as the kind orders it (any other kind reads as 3).
create or replace function :schema.zv_baza_dud13(p_ind integer, p_salbaza numeric, p_tarifar numeric,
        p_salbrut numeric, p_salbazalucrat numeric)
returns numeric language sql immutable parallel safe as $$
    select coalesce(case p_ind when 0 then p_salbaza when 1 then p_tarifar when 2 then p_salbrut
                               else p_salbazalucrat end, 0)
$$;

-- Computes the 13th salary of year p_an paid in month p_luna of year p_anul: the month's rows are
-- replaced by one row per employee still employed on the first day of that month whose pay rows
-- of p_an add up to a base above 0; gross = percent x the bases added up / 12, rounded half up.
-- Returns the rows written, by name; nothing (and nothing written) when an argument is missing.
create or replace function :schema.validare_dud13(p_an integer, p_procent numeric, p_luna integer, p_anul integer,
        p_ind integer)
returns table (idpers integer, marca varchar, nume varchar, prenume varchar, idsectie integer, an integer,
               ind integer, baza numeric, luni integer, procent numeric, suma_bruta numeric)
language plpgsql volatile
set jit = off as $$
#variable_conflict use_column
begin
    -- Without a year or a month of payment there is nothing to compute.
    if p_luna is null or p_anul is null or p_an is null then
        return;
    end if;
    if p_luna < 1 or p_luna > 12 then
        raise exception 'Luna de plata a salariului 13 nu este valida';
    end if;
    delete from :schema.dud13 d where d.luna = p_luna and d.anul = p_anul;
    insert into :schema.dud13 (idpers, an, luna, anul, ind, baza, luni, procent, suma_bruta)
    select b.idpers, p_an, p_luna, p_anul, coalesce(p_ind, 0), b.baza, b.luni, coalesce(p_procent, 0),
           :schema.zv_r(coalesce(p_procent, 0) * b.baza / 1200)
    from (
        select v.idpers, sum(:schema.zv_baza_dud13(p_ind, v.salbaza, v.tarifar, v.salbrut, v.salbazalucrat)) as baza,
               count(*)::integer as luni
        from :schema.stat_salarii v
        where v.anul = p_an and v.luna between 1 and 12
        group by v.idpers) b
    join :schema.personal p on p.id = b.idpers
    where b.baza > 0
      and (p.dataplecarii is null or p.dataplecarii >= make_date(p_anul, p_luna, 1));
    return query
        select d.idpers, p.marca, p.nume, p.prenume, p.idsectie, d.an, d.ind, d.baza, d.luni, d.procent,
               d.suma_bruta
        from :schema.dud13 d
        join :schema.personal p on p.id = d.idpers
        where d.luna = p_luna and d.anul = p_anul
        order by p.nume, p.prenume, d.idpers;
end
$$;

-- The 13th-salary rows of year p_an for the module's grid: of one section (0 for all) and one
-- base kind (p_index below 0 for any), by section and name.
create or replace function :schema.calcul_date_dud13(p_an integer, p_index integer, p_sectia integer)
returns table (id integer, idpers integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               idsectie integer, denumire varchar, an integer, luna integer, anul integer, ind integer,
               baza numeric, luni integer, procent numeric, suma_bruta numeric)
language sql stable as $$
    select d.id, d.idpers, p.marca, p.nume, p.prenume, p.functia, p.idsectie, s.denumire, d.an, d.luna, d.anul,
           d.ind, d.baza, d.luni, d.procent, d.suma_bruta
    from :schema.dud13 d
    join :schema.personal p on p.id = d.idpers
    left join :schema.sectii s on s.id = p.idsectie
    where d.an = p_an
      and (coalesce(p_index, -1) < 0 or d.ind = p_index)
      and (coalesce(p_sectia, 0) = 0 or p.idsectie = p_sectia)
    order by s.denumire, p.nume, p.prenume, d.idpers
$$;

-- The 13th salary paid in month p_luna of year p_anul, per employee of section p_idsectie (0 for
-- all): the gross, the employee's contributions and tax of an amount paid apart from the month's
-- pay (zv_venit_separat against the month's pay sheet row; an employee without one is charged as
-- on a month with no other income), the card part (sumasal13 of the month's card accounts), the
-- net (rest) and the net less the card part (rest_fara_card). The payer flags are the
-- personnel file's.
create or replace function :schema.calcul_stat_dud13(p_idsectie integer, p_luna integer, p_anul integer)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               denumire varchar, efunctionarpublic boolean, grupamunca integer, suma_bruta numeric,
               somaj numeric, pensii numeric, sanatate numeric, impozit numeric, card numeric, rest numeric,
               rest_fara_card numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select y.idpers, y.idsectie, y.marca, y.nume, y.prenume, y.functia, y.denumire, y.efunctionarpublic,
               y.grupamunca, y.suma_bruta, y.so, y.ca, y.sa, y.im, y.card,
               y.suma_bruta - y.so - y.ca - y.sa - y.im,
               y.suma_bruta - y.so - y.ca - y.sa - y.im - y.card
        from (
            select d.idpers, p.idsectie, p.marca, p.nume, p.prenume, p.functia, sec.denumire,
                   coalesce(p.efunctionarpublic, false) as efunctionarpublic, coalesce(p.grupamunca, 3) as grupamunca,
                   d.suma_bruta, coalesce(c.card, 0) as card,
                   coalesce(s.somaj, 0) as so, coalesce(s.cas, 0) as ca, coalesce(s.cass, 0) as sa,
                   coalesce(s.impozit, 0) as im
            from :schema.dud13 d
            join :schema.personal p on p.id = d.idpers
            left join :schema.sectii sec on sec.id = p.idsectie
            left join :schema.stat_salarii v on v.idpers = d.idpers and v.luna = d.luna and v.anul = d.anul
            left join (
                select cl.idpers, :schema.zv_r(sum(cl.sumasal13)) as card
                from :schema.conturilabanci cl
                where cl.luna = p_luna and cl.anul = p_anul
                group by cl.idpers) c on c.idpers = d.idpers
            left join (
                select co.idpers, count(*)::integer as n
                from :schema.coasigurati co
                where co.esteinintretinere
                group by co.idpers) dep on dep.idpers = d.idpers
            left join lateral :schema.zv_venit_separat(d.luna, d.anul, d.suma_bruta, coalesce(v.baza_somaj, 0),
                    coalesce(v.baza_minima, 0), coalesce(v.plusbazacas, 0),
                    coalesce(p.platestecas, true), coalesce(p.platestecass, true),
                    coalesce(p.platestesomaj, true) and not coalesce(p.pensionar, false),
                    coalesce(v.cas, 0), coalesce(v.cass, 0), coalesce(v.somaj, 0), coalesce(v.salbrut, 0),
                    coalesce(v.tichete_impozabile + v.cadou_impozabil, 0),
                    coalesce(p.arefunctiedebaza, true), coalesce(v.nrdependenti, dep.n, 0),
                    coalesce(v.deducere, 0), coalesce(v.venitnet, 0), coalesce(v.baza_fara_sindicat, 0),
                    coalesce(v.sindicat_deductibil, 0), coalesce(p.platesteimpozit, true),
                    coalesce(v.debit_impozit, 0), coalesce(v.impozit, 0)) s on d.suma_bruta <> 0
            where d.luna = p_luna and d.anul = p_anul
              and (coalesce(p_idsectie, 0) = 0 or p.idsectie = p_idsectie)
        ) y
        order by y.nume, y.prenume, y.idpers;
end
$$;

-- The 13th salary of the month by section, with the gross bases the employer's contributions are
-- charged on: employment contracts and civil servants (efunctionarpublic), work groups 1 to 3
-- (grupamunca; any other group counts as 3).
create or replace function :schema.calcul_centralizator_dud13(p_luna integer, p_anul integer)
returns table (idsectie integer, nume varchar, numar bigint, suma_bruta numeric, somaj numeric, pensii numeric,
               sanatate numeric, impozit numeric, card numeric, rest numeric, rest_fara_card numeric,
               brut_contracte numeric, brut_functionari numeric, brut_grupa1 numeric, brut_grupa2 numeric,
               brut_grupa3 numeric)
language sql stable as $$
    select x.idsectie, max(x.denumire)::varchar, count(*), sum(x.suma_bruta), sum(x.somaj), sum(x.pensii),
           sum(x.sanatate), sum(x.impozit), sum(x.card), sum(x.rest), sum(x.rest_fara_card),
           coalesce(sum(x.suma_bruta) filter (where not x.efunctionarpublic), 0),
           coalesce(sum(x.suma_bruta) filter (where x.efunctionarpublic), 0),
           coalesce(sum(x.suma_bruta) filter (where x.grupamunca = 1), 0),
           coalesce(sum(x.suma_bruta) filter (where x.grupamunca = 2), 0),
           coalesce(sum(x.suma_bruta) filter (where x.grupamunca not in (1, 2)), 0)
    from :schema.calcul_stat_dud13(0, p_luna, p_anul) x
    group by x.idsectie
    order by max(x.denumire), x.idsectie
$$;

-- validare_dud13: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0037-salariul13.sql, line 34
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

-- zv_stat_medicale: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 841
-- The sick-leave pay sheet: the employees with sick-leave pay in the month, the amounts by payer,
-- and the contributions and tax that fall on them (the CAS of the sick-leave CAS base; the tax in
-- proportion to the sick-leave share of the gross). p_asigurari: only the leave paid by the funds.
create or replace function :schema.zv_stat_medicale(p_luna integer, p_anul integer, p_asigurari boolean)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               salbrut numeric, somaj numeric, cas numeric, cass numeric, impozit numeric, suma_cma numeric,
               suma_cml numeric, suma_cmr numeric, suma_cmru numeric, suma_cmu numeric,
               suma_ingrijire_copil numeric, zilecmbfunass integer, zilecmfambp integer, zilecmriscu integer,
               zilecmu integer, zile_cml integer)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select v.idpers, v.idsectie, v.marca, v.nume, v.prenume, v.functia, x.cm, 0::numeric,
               case when v.baza_cas > 0 then :schema.zv_r(v.cas * least(v.plusbazacas, v.baza_cas) / v.baza_cas
                                                          * x.oug / nullif(v.suma_cmu + v.suma_cma + v.suma_cml, 0))
                    else 0 end,
               0::numeric,
               case when v.salbrut <> 0 then :schema.zv_r(v.impozit * x.cm / v.salbrut) else 0 end,
               v.suma_cma, v.suma_cml, v.suma_cmr,
               case when p_asigurari then 0 else v.suma_cmru end,
               case when p_asigurari then 0 else v.suma_cmu end,
               v.suma_ingrijire_copil, v.zilecmbfunass, v.zilecmfambp,
               case when p_asigurari then 0 else v.zilecmriscu end,
               case when p_asigurari then 0 else v.zilecmu end, v.zile_cml
        from :schema.stat_salarii v
        cross join lateral (
            select case when p_asigurari then v.suma_cma + v.suma_cml + v.suma_cmr
                        else v.suma_cmu + v.suma_cmru + v.suma_cma + v.suma_cml + v.suma_cmr end as cm,
                   case when p_asigurari then v.suma_cma + v.suma_cml
                        else v.suma_cmu + v.suma_cma + v.suma_cml end as oug) x
        where v.luna = p_luna and v.anul = p_anul and x.cm > 0
        order by v.nume, v.prenume, v.idpers;
end
$$;

-- calcul_stat_medicale: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 875
create or replace function :schema.calcul_stat_medicale(p_luna integer, p_anul integer)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               salbrut numeric, somaj numeric, cas numeric, cass numeric, impozit numeric, suma_cma numeric,
               suma_cml numeric, suma_cmr numeric, suma_cmru numeric, suma_cmu numeric,
               suma_ingrijire_copil numeric, zilecmbfunass integer, zilecmfambp integer, zilecmriscu integer,
               zilecmu integer, zile_cml integer)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query select * from :schema.zv_stat_medicale(p_luna, p_anul, false);
end
$$;
